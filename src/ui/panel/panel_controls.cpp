/*
 * Builds the panel's shared controls so that loading never looks like an edit: showValue and
 * showIndex block signals while they set a value. RangeSpinBox lets Ctrl+Z and Ctrl+Y go past it,
 * accepts any run of digits while typing, and clamps the value only when the edit ends. ColourList
 * rebuilds its swatches only when the colour mode changes. BorderPatternList draws each item from
 * a single-colour border picture. enableGroup walks the whole child tree.
 */
#include "ui/panel/panel_controls.h"

#include "model/border_pictures.h"
#include "model/palette.h"
#include "render/fonts.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

namespace ledsmith {

RangeSpinBox::RangeSpinBox(const QString& name, panel::Range range, QWidget* parent) : QSpinBox(parent) {
    setObjectName(name);
    setRange(range.min, range.max);
    setValue(range.initial);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

bool RangeSpinBox::event(QEvent* e) {
    // Every typed value is already a step on the editor's stack: Ctrl+Z and Ctrl+Y go there, not to
    // the field's own text history, which knows nothing of the model.
    if (e->type() == QEvent::ShortcutOverride) {
        // Ignoring ShortcutOverride tells Qt the field does not want the key, so the shortcut
        // system may run the application's undo or redo. Returning true keeps QSpinBox::event from
        // accepting the key for its own text.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
            e->ignore();
            return true;
        }
    }
    return QSpinBox::event(e);
}

void RangeSpinBox::showValue(int value) {
    const QSignalBlocker block(this);
    setValue(value);
}

// Empty input is Intermediate so the field can be cleared while typing. A non-digit, including a
// minus sign, is refused. More than 9 digits is refused, which keeps toInt within int. A value out
// of range stays Intermediate, so with a range of 1..999 the text "5000" is kept and fixup turns
// it into 999 when the edit ends.
QValidator::State RangeSpinBox::validate(QString& text, int& pos) const {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QValidator::Intermediate;
    for (QChar c : t)
        if (!c.isDigit())
            return QValidator::Invalid;
    if (t.size() > 9)
        return QValidator::Invalid;
    const int v = t.toInt();
    if (v < minimum() || v > maximum())
        return QValidator::Intermediate;
    return QSpinBox::validate(text, pos);
}

void RangeSpinBox::fixup(QString& text) const {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Text that is not a number, such as an empty field, shows the current value again instead of
    // a clamped one.
    text = QString::number(ok ? std::clamp(v, minimum(), maximum()) : value());
}

ColourList::ColourList(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setIconSize(QSize(28, 12));
}

void ColourList::fill(int screen_color) {
    // Wraps any int into 0..2, negatives included: -1 gives ((-1 % 3) + 3) % 3 = 2, and 5 gives 2.
    const int mode = ((screen_color % 3) + 3) % 3;
    // The same mode leaves the list and its selection untouched. Because m_mode starts at -1, the
    // first call always builds the list.
    if (mode == m_mode)
        return;
    m_mode = mode;
    const QSignalBlocker block(this);
    const int index = currentIndex();
    clear();
    const QStringList names = panel::colourNames(mode);
    for (int i = 0; i < names.size(); ++i) {
        // The swatch is the palette's colour, outlined in black.
        QImage swatch(iconSize(), QImage::Format_RGB32);
        swatch.fill(Qt::white);
        QPainter p(&swatch);
        p.setPen(Qt::black);
        p.setBrush(bgrColor(paletteColor(mode, i)));
        p.drawRect(swatch.rect().adjusted(1, 1, -2, -2));
        p.end();
        addItem(QIcon(QPixmap::fromImage(swatch)), names[i]);
    }
    // The old selection survives the rebuild only while it is still below the new count; otherwise
    // nothing is shown selected.
    setCurrentIndex(index < count() ? index : -1);
}

BorderPatternList::BorderPatternList(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setIconSize(QSize(64, 8));
    const QStringList texts = panel::borderPatternTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const BorderPicture& pic = singleColourBorderPicture(i);
        // The thickness is read from the item's text and held to 1..8. For "3", rows 0..2 of the
        // picture are drawn at image rows 2..4, since (8 - 3) / 2 = 2, which centres them in the
        // 8-pixel-high icon.
        const int t = panel::Range{1, 8, 1}.clamp(texts[i].toInt());
        QImage image(64, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int r = 0; r < t; ++r)
            for (int c = 0; c < 64; ++c)
                image.setPixel(c, r + (8 - t) / 2,
                               (pic[r][c] & 0xFF) ? qRgb(int(pic[r][c] & 0xFF), 0, 0) : qRgb(0, 0, 0));
        addItem(QIcon(QPixmap::fromImage(image)), texts[i]);
    }
}

void showIndex(QComboBox* box, int index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void enableGroup(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    // Every descendant gets the same state, so a child that was disabled on its own is enabled
    // again. Callers that need some children to differ set those children after this call.
    for (QObject* child : control->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            enableGroup(w, enabled);
}

} // namespace ledsmith
