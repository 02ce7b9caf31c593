// Pieces the delivery windows share: the card log with its time-stamped coloured lines, and the
// port box that lists the system's serial ports and takes a typed device path.
#pragma once

#include "ui/buddy_label.h"

#include "model/reporter.h"

#include <vector>

#include <QComboBox>
#include <QTextEdit>

class QLabel;
class QListWidget;

namespace ledsmith {
struct ProgramPackage;
}

namespace ledsmith {

class CardLog : public QTextEdit {
    Q_OBJECT
public:
    // maxLines > 0: the log empties itself when a line arrives while it holds more.
    explicit CardLog(const QString& name, int maxLines = 0, QWidget* parent = nullptr);
    // `AddLog`: date and time, two blanks, the text, in the colour; scrolls to the end.
    void addLog(const QString& text, LogColor color);
    // A line as it is, without time stamp or colour (card details, status lines).
    void addPlain(const QString& text);
    QStringList lines() const;

private:
    int m_maxLines;
};

// An editable list of the system's serial ports; a typed name ("ttyUSB0") or path ("/dev/pts/3")
// counts as much as a listed one.
class PortBox : public QComboBox {
    Q_OBJECT
public:
    explicit PortBox(const QString& name, QWidget* parent = nullptr);
    // The system's ports, with `current` added when it is not among them, and selected.
    void fill(const QStringList& systemPorts, const QString& current);
    QString port() const { return currentText().trimmed(); }
};

// The check list of generated programs that the transfer and the USB windows share: one line per
// package with its size, checked as generated, the package's path behind it.
void fillPackageList(QListWidget* list, const std::vector<ProgramPackage>& programs);
QString packagePathAt(const QListWidget* list, int row);
// Double click: every line checked when one was not, else every line cleared.
void toggleAllPackages(QListWidget* list);

} // namespace ledsmith
