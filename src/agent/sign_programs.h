// A sign's project as the agent keeps it: loaded once, compiled again with each set of values into
// the packages for the card's slots. The one place where values meet the project's texts.
#pragma once

#include "agent/agent_values.h"
#include "model/editing.h"
#include "model/field_values.h"
#include "model/records.h"
#include "model/reporter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ledsmith {

// Keeps the last problem and error lines (nothing here asks a question).
class KeepingReporter : public NeverAsks {
public:
    QStringList problems;
    void log(LogColor color, const QString& text) override;
    void message(const QString& text, const QString& title = {}) override;
};

struct SlotPackage {
    int slot = 0;      // from 0: program k goes to slot k - 1
    QString line;      // the transfer list's text
    QString path;      // the package file
    QByteArray digest; // SHA-256 of its bytes
};

class SignPrograms {
public:
    SignPrograms();
    ~SignPrograms();
    // Reads the project as the editor does, and the values the sign starts with (valuesFile, may be
    // empty); false with the reason.
    bool load(const QString& projectPath, const QString& valuesFile, const ControllerDefaults& defaults,
              QString* error);
    play_list_struct& playList() const;
    // The fields the project's texts use, each once.
    QStringList fieldNames() const;
    // Every value the texts are filled with: PROJECT.vars, under the sign's values file, under
    // `values`. False with the reason when a field the project uses has none.
    bool effectiveValues(const AgentValues& values, AgentValues& out, QString* error);
    // Every program compiled with `values` into workDir/prgK; false with the reason when any
    // program could not be made (a field without a value included).
    bool compile(const AgentValues& values, const QString& workDir, std::vector<SlotPackage>& out, QString* error);

private:
    bool attach(const AgentValues& values, QString* error);
    AgentValues currentValues() const;

    QString m_project;
    FieldValues m_base;
    KeepingReporter m_reporter;
    std::unique_ptr<screen_list_struct> m_root;
};

} // namespace ledsmith
