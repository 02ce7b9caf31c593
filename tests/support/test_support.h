#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

namespace ledsmith::test {

// The build's folder of deployment data (led.ctl, zx/, sample/).
QString dataDir();
// The source tree's root (fixtures live under tests/).
QString sourceDir();
QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);
// Every distinct pixel value of an image (antialiasing shows as extra greys).
QSet<QRgb> coloursOf(const QImage& img);

} // namespace ledsmith::test
