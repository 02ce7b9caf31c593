// A fleet at work: the same operation on every sign, several signs at once, each on a thread of
// its own with its own link, its own model and its own work folder.
#pragma once

#include "fleet/fleet_file.h"
#include "model/editing.h"
#include "model/field_values.h"
#include "serial/link_result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ledsmith {

enum class FleetAction { Send, Status, SetTime, Brightness };

struct FleetOptions {
    FleetAction action = FleetAction::Send;
    int jobs = 8;                // signs at work at the same time
    bool clear = false;          // send: clear every slot first
    bool fast = false;           // the link's fast mode
    QString workDir;             // each sign compiles into workDir/NAME/prgK
    ControllerDefaults defaults; // from led.ctl: the screen a project is loaded into
    FieldValues values;          // --var/--vars: over each sign's vars file and PROJECT.vars
};

// Where one sign has got to; reported from the sign's own thread.
struct SignProgress {
    enum Phase { Waiting, Compiling, Working, Done, Failed };
    Phase phase = Waiting;
    int line = 0; // send: the program being sent (from 1) and the number of programs
    int lines = 0;
    int percent = -1; // of that program; -1: not started
    QString error;    // Failed: why
};

struct SignOutcome {
    bool ok = false;
    LinkResult link = LinkResult::Done;
    // Why the sign failed, in words that stay the same in every language (scripts read them).
    QString error;
    // The messages and red log lines of the operation, as the operator reads them.
    QStringList messages;
    int offered = 0;    // send: programs meant for the card
    int sent = 0;       // ... and acknowledged to the end of their slot
    QStringList status; // status: the card's lines
    double seconds = 0;
};

// Loads the sign's project and fills its fields (PROJECT.vars under options.values) without sending:
// false with why when a field has no value or the values cannot be read. A project that cannot be
// read passes: its sign fails alone when the fleet runs.
bool checkSignFields(const FleetSign& sign, const FleetOptions& options, QString* why);

// Runs one sign from start to end on the calling thread.
SignOutcome runSign(const FleetSign& sign, const FleetOptions& options,
                    const std::function<void(const SignProgress&)>& progress = {});

// Runs every sign, at most options.jobs at a time; outcomes in the order of the signs. progress is
// called from the signs' threads, for sign index i.
std::vector<SignOutcome> runFleet(const std::vector<FleetSign>& signs, const FleetOptions& options,
                                  const std::function<void(int i, const SignProgress&)>& progress = {});

} // namespace ledsmith
