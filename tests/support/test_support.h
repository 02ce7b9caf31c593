#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

#include <initializer_list>

namespace ledsmith::test {

// The build's folder of deployment data (led.ctl, zx/, sample/).
QString dataDir();
// The source tree's root (fixtures live under tests/).
QString sourceDir();
QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);
// Bytes written as numbers, for comparing file layouts: bytes({0x67, 'u', 0}).
QByteArray bytes(std::initializer_list<int> values);
// Copies a folder tree (the sample project and its documents) into place.
void copyTree(const QString& from, const QString& to);
// Every distinct pixel value of an image (antialiasing shows as extra greys).
QSet<QRgb> coloursOf(const QImage& img);

} // namespace ledsmith::test
