// The package ("prg" + k + ".prz"): the program file with every record pointing at its data by
// offset, followed by the data files in record order. The form the card receives.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ledsmith {

class Reporter;

struct PackResult {
    bool ok = false;  // every data file found and the package written completely
    QString path;     // the package
    int64_t size = 0; // its size, 0 when it could not be written
    int records = 0;
    QStringList missing; // data files that could not be opened (their records carry size 0)
};

// The package path of a program file: its extension replaced by ".prz".
QString packagePath(const QString& prg_path);

// Packs the program file and the data files its records name into the package next to it, any
// number of records. A data file that cannot be opened is reported ("无法打开 " + path); its
// record gets size 0 so that every offset matches the data actually appended.
PackResult PackProgram(const QString& prg_path, Reporter* reporter = nullptr);

} // namespace ledsmith
