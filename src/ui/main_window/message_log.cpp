#include "ui/main_window/message_log.h"
#include "ui/object_names.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ledsmith {

MessageLog::MessageLog(QWidget* parent) : QWidget(parent) {
    setObjectName(names::messageLog::window);
    setWindowTitle(tr("提示信息"));
    m_text = new QTextEdit(this);
    m_text->setObjectName(names::messageLog::text);
    m_text->setReadOnly(true);
    // A long entry wraps under its time stamp instead of running out of view.
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = m_text->font();
    f.setFamilies({QStringLiteral("Tahoma"), f.family()});
    m_text->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);

    m_clear = new QAction(tr("清除(&C)"), this);
    m_clear->setObjectName(names::messageLog::clearMenu);
    connect(m_clear, &QAction::triggered, this, &MessageLog::clear);
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(m_clear);
        menu.exec(m_text->viewport()->mapToGlobal(pos));
    });
    resize(313, 436);
}

void MessageLog::showEvent(QShowEvent* e) {
    // Measured when the log is first shown, not at start-up: it starts out of view, and measuring
    // loads its font.
    if (m_text->minimumWidth() == 0) {
        // Never squeezed narrower than a whole time stamp and a few characters of text, whatever
        // the window's size and the locale's date and time formats.
        const QFontMetrics fm(m_text->font());
        const int stamp = fm.horizontalAdvance(entryText(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QString()));
        m_text->setMinimumWidth(stamp + 8 * fm.averageCharWidth() + 2 * m_text->frameWidth() +
                                m_text->verticalScrollBar()->sizeHint().width() +
                                int(2 * m_text->document()->documentMargin()));
    }
    QWidget::showEvent(e);
}

QColor MessageLog::displayColor(LogColor color) {
    // Pure yellow on a white page cannot be read; warnings keep their hue, darker.
    if (color == LogColor::Yellow)
        return QColor(0xB0, 0x8A, 0x00);
    const uint32_t v = uint32_t(color);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString MessageLog::entryText(const QDateTime& when, const QString& text) {
    const QLocale locale = QLocale::system();
    // The long time format may end in a time-zone name, which says nothing on one machine.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t')).remove(QLatin1Char('T'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat) + QStringLiteral("  ") + text;
}

void MessageLog::addLine(LogColor color, const QString& text) {
    if (m_lines > kMaxLines)
        clear();
    QTextCursor cursor(m_text->document());
    cursor.movePosition(QTextCursor::End);
    if (m_lines > 0)
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(displayColor(color));
    cursor.insertText(entryText(QDateTime::currentDateTime(), text), format);
    ++m_lines;
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void MessageLog::clear() {
    m_text->clear();
    m_lines = 0;
}

QStringList MessageLog::lines() const {
    QStringList out;
    if (m_lines == 0)
        return out;
    for (QTextBlock b = m_text->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

} // namespace ledsmith
