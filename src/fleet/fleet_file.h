// The fleet file: a TOML list of signs, each a name, a port and a project.
//
//   [[sign]]
//   name = "lobby"                  # unique, letters, digits, '-' and '_'
//   port = "/dev/ttyUSB0"
//   project = "lobby.led"           # relative to the fleet file
//   vars = "lobby.vars"             # optional: the values of its fields, relative to the fleet file
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace ledsmith {

struct FleetSign {
    QString name;
    QString port;
    QString project; // absolute path
    int line = 0;    // of its [[sign]] header
    QString vars;    // absolute path of its values file; empty: none
};

// What is wrong with a fleet file and where: line and column from 1 (0: the whole file), and the key
// ("sign[2].port", empty when the fault is not under a key).
struct FleetProblem {
    int line = 0;
    int column = 0;
    QString key;
    QString text;
    // "fleet.toml:7:1: sign[2].name: ..." as the command line prints it.
    QString describe(const QString& file) const;
};

struct Fleet {
    QString path; // the fleet file
    std::vector<FleetSign> signs;
};

// Larger fleet files are refused before they are read: a thousand signs take far less.
constexpr qint64 MaxFleetFileBytes = qint64(1) << 20;

// Parses the text of a fleet file; project paths are taken relative to baseDir. With checkProjects
// every project must be an existing file. False with the first problem found.
bool parseFleet(const QByteArray& text, const QString& baseDir, bool checkProjects, Fleet& out, FleetProblem& problem);

// Reads and parses the file, projects relative to its folder and checked.
bool readFleetFile(const QString& path, Fleet& out, FleetProblem& problem);

} // namespace ledsmith
