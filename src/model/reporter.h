// Where every refusal, log line, message box, question and password prompt of the core goes.
// The editor shows windows and boxes, the command line prints and answers from its flags, tests record.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ledsmith {

// Log colours, 0x00BBGGRR.
enum class LogColor : uint32_t { Black = 0x000000, Red = 0x0000FF, Blue = 0xFF0000, Yellow = 0x00FFFF };

// Input box modes (bit values).
enum InputMode : int { InputPlain = 0, InputPassword = 1, InputAddress = 2 };

class Reporter {
public:
    virtual ~Reporter() = default;
    // A time-stamped line in the message log.
    virtual void log(LogColor color, const QString& text) = 0;
    // A message box with an OK button.
    virtual void message(const QString& text, const QString& title = {}) = 0;
    // An OK/Cancel question; true for OK.
    virtual bool confirm(const QString& text, const QString& title) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& text, const QString& title) = 0;
    // The input box: value carries the initial text in and the entered text out; true when confirmed.
    virtual bool input(const QString& title, const QString& prompt, int mode, QString& value) = 0;
};

// Work that never asks (a compile, a card's thread, an unattended sign): every question is
// answered no, and only where lines and messages go is left to say.
class NeverAsks : public Reporter {
public:
    bool confirm(const QString&, const QString&) override { return false; }
    bool question(const QString&, const QString&) override { return false; }
    bool input(const QString&, const QString&, int, QString&) override { return false; }
};

// Boxes and questions go to another reporter; a window that keeps its own log says only where lines go.
class BoxesTo : public Reporter {
public:
    explicit BoxesTo(Reporter& boxes) : m_boxes(boxes) {}
    void message(const QString& text, const QString& title = {}) override { m_boxes.message(text, title); }
    bool confirm(const QString& text, const QString& title) override { return m_boxes.confirm(text, title); }
    bool question(const QString& text, const QString& title) override { return m_boxes.question(text, title); }
    bool input(const QString& title, const QString& prompt, int mode, QString& value) override {
        return m_boxes.input(title, prompt, mode, value);
    }

private:
    Reporter& m_boxes;
};

// Records everything and answers questions with preset replies: tests and batch use.
class RecordingReporter : public Reporter {
public:
    struct Line {
        LogColor color;
        QString text;
    };
    std::vector<Line> lines;
    QStringList messages;
    QStringList questions;
    bool confirmReply = true;
    bool questionReply = true;
    bool inputAccepted = false;
    QString inputReply;

    void log(LogColor color, const QString& text) override { lines.push_back({color, text}); }
    void message(const QString& text, const QString& = {}) override { messages << text; }
    bool confirm(const QString& text, const QString&) override {
        questions << text;
        return confirmReply;
    }
    bool question(const QString& text, const QString&) override {
        questions << text;
        return questionReply;
    }
    bool input(const QString&, const QString& prompt, int, QString& value) override {
        questions << prompt;
        if (inputAccepted)
            value = inputReply;
        return inputAccepted;
    }

    QStringList logTexts() const {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out;
    }
    bool logged(LogColor c, const QString& text) const {
        for (const auto& l : lines)
            if (l.color == c && l.text == text)
                return true;
        return false;
    }
    void clear() {
        lines.clear();
        messages.clear();
        questions.clear();
    }
};

} // namespace ledsmith
