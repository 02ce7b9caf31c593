// Decoded controller files for people and machines: a readable dump, a JSON object, and the
// frames, glyphs, layers and border pattern as pictures.
#pragma once

#include "controller_files/decoder.h"

#include <QImage>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace ledsmith {

QString dumpDecoded(const DecodedFile& file);
QJsonObject decodedToJson(const DecodedFile& file);

struct NamedImage {
    QString name; // file name without folder, ".png"
    QImage image;
};
// Every picture a file carries, named after `stem` (record j of a program: stem + "_rJ").
std::vector<NamedImage> decodedImages(const DecodedFile& file, const QString& stem);

} // namespace ledsmith
