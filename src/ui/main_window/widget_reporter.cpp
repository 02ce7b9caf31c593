/*
 * Implements the Reporter calls with message boxes and the input box, and sends every modal box
 * through run(), which uses the injected runner when one is set and exec() otherwise. In
 * unattended mode no box opens: message prints to stderr, while confirm, question and input answer
 * false and leave value untouched. log also prints to stderr when no message log is attached or
 * the one attached has been destroyed, since m_log is a QPointer.
 */
#include "ui/main_window/widget_reporter.h"

#include "ui/main_window/input_box.h"
#include "ui/main_window/message_log.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace ledsmith {

namespace {
QString defaultTitle() {
    return QCoreApplication::translate("WidgetReporter", "提示");
}

// Returns true only when the yes button was the one clicked; closing the box, or a runner that
// clicks nothing, counts as no. Yes is the default button, so Enter answers it.
bool ask(const QString& text, const QString& title, QMessageBox::StandardButton yes, QMessageBox::StandardButton no,
         const QString& yesText, const QString& noText, QWidget* parent, const std::function<void(QDialog&)>& run) {
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? defaultTitle() : title, text, yes | no, parent);
    box.button(yes)->setText(yesText);
    box.button(no)->setText(noText);
    box.setDefaultButton(yes);
    run(box);
    return box.clickedButton() == box.button(yes);
}
} // namespace

void WidgetReporter::run(QDialog& dialog) {
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
}

void WidgetReporter::log(LogColor color, const QString& text) {
    if (m_log)
        m_log->addLine(color, text);
    else
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void WidgetReporter::message(const QString& text, const QString& title) {
    if (m_unattended) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return;
    }
    QMessageBox box(QMessageBox::Information, title.isEmpty() ? defaultTitle() : title, text, QMessageBox::Ok,
                    m_parent);
    // The OK text is set explicitly, so the button shows the translated word rather than the
    // platform's standard label.
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("WidgetReporter", "确定"));
    run(box);
}

bool WidgetReporter::confirm(const QString& text, const QString& title) {
    if (m_unattended)
        return false;
    return ask(text, title, QMessageBox::Ok, QMessageBox::Cancel, QCoreApplication::translate("WidgetReporter", "确定"),
               QCoreApplication::translate("WidgetReporter", "取消"), m_parent, [this](QDialog& d) { run(d); });
}

bool WidgetReporter::question(const QString& text, const QString& title) {
    if (m_unattended)
        return false;
    return ask(text, title, QMessageBox::Yes, QMessageBox::No, QCoreApplication::translate("WidgetReporter", "是"),
               QCoreApplication::translate("WidgetReporter", "否"), m_parent, [this](QDialog& d) { run(d); });
}

bool WidgetReporter::input(const QString& title, const QString& prompt, int mode, QString& value) {
    if (m_unattended)
        return false;
    InputBox box(title, prompt, mode, value, m_parent);
    run(box);
    // value changes only on acceptance, so a cancelled box leaves the caller's text as it was.
    if (box.result() != QDialog::Accepted)
        return false;
    value = box.text();
    return true;
}

} // namespace ledsmith
