// The editor's Reporter: log lines go to the message log, messages and questions to message
// boxes, prompts to the input box. Every box runs through one dialog runner, so the widget tests
// can read and answer it without a nested event loop.
#pragma once

#include "model/reporter.h"
#include "ui/main_window/message_log.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace ledsmith {

class WidgetReporter : public Reporter {
public:
    // Shows the dialog and returns when the operator has answered it.
    using DialogRunner = std::function<void(QDialog&)>;

    explicit WidgetReporter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setLog(MessageLog* log) { m_log = log; }
    void setParent(QWidget* parent) { m_parent = parent; }
    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
    // Without a desktop to answer (a signal-driven shutdown), boxes are printed instead.
    void setUnattended(bool on) { m_unattended = on; }

    void log(LogColor color, const QString& text) override;
    void message(const QString& text, const QString& title = {}) override;
    bool confirm(const QString& text, const QString& title) override;
    bool question(const QString& text, const QString& title) override;
    bool input(const QString& title, const QString& prompt, int mode, QString& value) override;

    // Runs a modal dialog of the editor (the about window too) through the runner.
    void run(QDialog& dialog);

private:
    QPointer<QWidget> m_parent;
    QPointer<MessageLog> m_log;
    DialogRunner m_runner;
    bool m_unattended = false;
};

} // namespace ledsmith
