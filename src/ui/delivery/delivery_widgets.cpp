/*
 * Widgets and helpers shared by the delivery windows: a read-only log that appends time-stamped
 * coloured lines and can empty itself past a line limit, and an editable combo box of serial
 * ports. It also has helpers that fill a check list of program packages, keep each package's path
 * under a custom item role, and set every check at once from toggleAllChecked's result.
 */
#include "ui/delivery/delivery_widgets.h"

#include "controller_files/screen_generation.h"
#include "usb/usb_save.h"

#include <QListWidget>

#include "ui/main_window/message_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace ledsmith {

CardLog::CardLog(const QString& name, int maxLines, QWidget* parent) : QTextEdit(parent), m_maxLines(maxLines) {
    setObjectName(name);
    setReadOnly(true);
    setAccessibleName(QCoreApplication::translate("DeliveryWidgets", "日志"));
    setLineWrapMode(QTextEdit::NoWrap);
}

// The limit is checked before the new line is added. With maxLines 100, a log holding 101 lines is
// cleared and the new line becomes its first.
void CardLog::addLog(const QString& text, LogColor color) {
    if (m_maxLines > 0 && document()->blockCount() > m_maxLines)
        clear();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // A new block is started only when text already exists, so the log never begins with a blank
    // line.
    if (!document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(MessageLog::displayColor(color));
    cursor.insertText(MessageLog::entryText(QDateTime::currentDateTime(), text), format);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CardLog::addPlain(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, QTextCharFormat());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// An empty document gives an empty list rather than a list holding one empty string.
QStringList CardLog::lines() const {
    return document()->isEmpty() ? QStringList() : toPlainText().split(u'\n');
}

PortBox::PortBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A network port is typed in like a device: the seam opens either.
    lineEdit()->setPlaceholderText(tr("ttyUSB0、/dev/pts/3 或 tcp://主机:端口"));
}

void PortBox::fill(const QStringList& systemPorts, const QString& current) {
    clear();
    addItems(systemPorts);
    // A saved port that the system does not list is still offered and selected. With no saved
    // port, the first listed port is selected.
    if (!current.isEmpty() && !systemPorts.contains(current))
        addItem(current);
    if (!current.isEmpty())
        setCurrentText(current);
    else if (count() > 0)
        setCurrentIndex(0);
}

namespace {
// The path is kept under its own role so it does not interfere with the displayed text.
constexpr int kPathRole = Qt::UserRole + 1;
} // namespace

void fillPackageList(QListWidget* list, const std::vector<ProgramPackage>& programs) {
    list->clear();
    for (const ProgramPackage& p : programs) {
        auto* item = new QListWidgetItem(p.line, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(p.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kPathRole, p.przPath);
    }
}

QString packagePathAt(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item ? item->data(kPathRole).toString() : QString();
}

// The current check states are collected, passed to toggleAllChecked, and then written back in the
// same row order.
void toggleAllPackages(QListWidget* list) {
    std::vector<bool> checks;
    for (int i = 0; i < list->count(); ++i)
        checks.push_back(list->item(i)->checkState() == Qt::Checked);
    toggleAllChecked(checks);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

} // namespace ledsmith
