// The message log "提示信息": one coloured, time-stamped line per entry (wrapped when it is longer
// than the log is wide, never narrower than a time stamp). It empties itself when a line arrives
// while it holds more than 500, and its context menu offers "清除".
#pragma once

#include "model/reporter.h"

#include <QWidget>

class QAction;
class QTextEdit;

namespace ledsmith {

class MessageLog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 500;

    explicit MessageLog(QWidget* parent = nullptr);

    void addLine(LogColor color, const QString& text);
    void clear();
    int lineCount() const { return m_lines; }
    QStringList lines() const;
    QTextEdit* textArea() const { return m_text; }
    QAction* clearAction() const { return m_clear; }

    // The colour a log colour is shown in.
    static QColor displayColor(LogColor color);
    // "date time  text" with the system's short date and long time.
    static QString entryText(const QDateTime& when, const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTextEdit* m_text;
    QAction* m_clear;
    int m_lines = 0;
};

} // namespace ledsmith
