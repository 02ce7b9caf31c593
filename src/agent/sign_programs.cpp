/*
 * Keeps one loaded project and rebuilds its programs on request. load reads the base values file
 * and the project. effectiveValues and compile both go through attach, which layers received
 * values over the base ones and attaches them to the play list. compile then generates every
 * program into a work folder and hashes each checked package. A process-wide mutex serialises
 * these steps across all instances, and load must succeed before the other methods, which
 * dereference the loaded project.
 */
#include "agent/sign_programs.h"

#include "controller_files/generation_context.h"
#include "controller_files/screen_generation.h"
#include "model/field_values.h"
#include "project/project_reader.h"
#include "render/text_fields.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <mutex>

namespace ledsmith {

namespace {

// Compiling draws on the text layout and the font tables: one sign at a time.
std::mutex& compileMutex() {
    static std::mutex m;
    return m;
}

} // namespace

void KeepingReporter::log(LogColor color, const QString& text) {
    // Only red log lines are kept as problems; message() keeps every line.
    if (color == LogColor::Red)
        problems << text;
}

void KeepingReporter::message(const QString& text, const QString&) {
    problems << text;
}

SignPrograms::SignPrograms() = default;
SignPrograms::~SignPrograms() = default;

bool SignPrograms::load(const QString& projectPath, const QString& valuesFile, const ControllerDefaults& defaults,
                        QString* error) {
    std::lock_guard lock(compileMutex());
    m_project = projectPath;
    if (!valuesFile.isEmpty() && !FieldValues::readFile(valuesFile, m_base, error))
        return false;
    m_root = readProjectAlone(projectPath, defaults, m_reporter, error);
    return m_root != nullptr;
}

play_list_struct& SignPrograms::playList() const {
    return *m_root->playList();
}

QStringList SignPrograms::fieldNames() const {
    QStringList names;
    for (const WindowFields& w : fieldUses(playList()))
        for (const QString& n : w.names)
            if (!names.contains(n))
                names << n;
    return names;
}

bool SignPrograms::effectiveValues(const AgentValues& values, AgentValues& out, QString* error) {
    std::lock_guard lock(compileMutex());
    // The comma expression copies the attached values only when attach succeeded.
    return attach(values, error) && (out = currentValues(), true);
}

AgentValues SignPrograms::currentValues() const {
    AgentValues out;
    if (const auto& v = playList().field_values)
        for (const auto& [name, value] : v->all())
            out[name] = value;
    return out;
}

bool SignPrograms::attach(const AgentValues& values, QString* error) {
    // Starts from a copy of m_base, so m_base itself never takes received values.
    FieldValues given = m_base;
    FieldValues received;
    for (const auto& [name, value] : values)
        if (!received.set(name, value, error))
            return false;
    given.overlay(received);
    return attachFieldValues(playList(), m_project, given, error);
}

bool SignPrograms::compile(const AgentValues& values, const QString& workDir, std::vector<SlotPackage>& out,
                           QString* error) {
    out.clear();
    std::lock_guard lock(compileMutex());
    // Cleared on each call, so an error quotes only this compile's problems.
    m_reporter.problems.clear();
    if (!attach(values, error))
        return false;
    // The work folder is emptied first, so no package from an earlier compile can be read and
    // hashed.
    QDir(workDir).removeRecursively();
    QDir().mkpath(workDir);
    play_list_struct& pl = playList();
    const ScreenGenerationResult generated = generateScreen(pl, workDir, GenerationContext::withRenderers(&m_reporter));
    if (generated.programs.empty()) {
        *error = m_reporter.problems.isEmpty() ? QStringLiteral("the project has no program")
                                               : m_reporter.problems.join(u' ');
        return false;
    }
    for (size_t i = 0; i < generated.programs.size(); ++i) {
        const ProgramPackage& p = generated.programs[i];
        if (!p.ok) {
            *error = QStringLiteral("program %1 could not be compiled").arg(p.number);
            if (!m_reporter.problems.isEmpty())
                *error += QStringLiteral(": ") + m_reporter.problems.join(u' ');
            return false;
        }
        // Unchecked programs are compiled but not delivered; slot stays the index i, so the slots
        // can have gaps.
        if (!p.checked)
            continue;
        QFile f(p.przPath);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(p.przPath);
            return false;
        }
        out.push_back({int(i), p.line, p.przPath, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)});
    }
    return true;
}

} // namespace ledsmith
