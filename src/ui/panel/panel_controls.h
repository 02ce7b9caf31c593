// Small controls the attribute panel's pages share: a number field held to its range, the colour
// and border-pattern lists, buddy labels and the EnableGroup rule.
#pragma once

#include "ui/buddy_label.h"

#include "editor/panel_rules.h"

#include <QComboBox>
#include <QSpinBox>

class QLabel;

namespace ledsmith {

// A number field with its up-down. Any digits may be typed; a value beyond the range is held to
// the range when the edit ends and shown so, instead of the keystroke being refused unseen.
class RangeSpinBox : public QSpinBox {
    Q_OBJECT
public:
    RangeSpinBox(const QString& name, panel::Range range, QWidget* parent = nullptr);
    // Shows a value without telling anyone (loading under the page's updating guard).
    void showValue(int value);

protected:
    bool event(QEvent* e) override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};

// A list of the screen's colours (names with a swatch), refilled when the colour mode changes.
class ColourList : public QComboBox {
    Q_OBJECT
public:
    explicit ColourList(const QString& name, QWidget* parent = nullptr);
    void fill(int screen_color);
    int colourMode() const { return m_mode; }

private:
    int m_mode = -1;
};

// The single-colour border patterns: each item shows its picture (rows 0 .. t-1) and thickness.
class BorderPatternList : public QComboBox {
    Q_OBJECT
public:
    explicit BorderPatternList(const QString& name, QWidget* parent = nullptr);
};

// Shows an index without telling anyone; out of the list shows nothing selected.
void showIndex(QComboBox* box, int index);
// EnableGroup: the control and, recursively, every child control.
void enableGroup(QWidget* control, bool enabled);

} // namespace ledsmith
