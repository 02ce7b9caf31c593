/*
 * Implements formatting controls that act on one QTextEdit. Each command builds a QTextCharFormat
 * holding only the property it changes and hands it to merge, which applies it to the edit and
 * emits formatted so the owner can react. sync works the other way: it reads the caret's format
 * back into the controls under signal blockers, so showing a state does not apply it again. It
 * also snaps the text colour onto the colour list and recolours text when the snap asks for it.
 * wheel turns a left-Ctrl wheel gesture, as reported by LeftModifiers, into a size or colour step
 * and then calls sync.
 */
#include "ui/document/format_bar.h"

#include "editor/content_rules.h"
#include "model/palette.h"
#include "ui/document/left_modifiers.h"
#include "ui/object_names.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace ledsmith {

namespace {

// fontFamilies puts this family first when the system lacks it, so setCurrentText in the
// constructor and findText in sync can still find it.
const QString kDefaultFont = QStringLiteral("宋体");

// Builds a checkable toggle whose letter is drawn in the style it applies; the captureless lambdas
// at the call sites convert to the `style` function pointer.
QToolButton* styleButton(QWidget* parent, const QString& name, const QString& glyph, const QString& accessible,
                         void (*style)(QFont&)) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setText(glyph);
    QFont f = b->font();
    style(f);
    b->setFont(f);
    b->setToolTip(accessible);
    b->setAccessibleName(accessible);
    return b;
}

// The outline reaches 27,11 so that the rectangle's one-pixel border ends on the last row and
// column of the 28 by 12 pixmap.
QIcon swatch(const QColor& c) {
    QPixmap p(28, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::darkGray);
    painter.setBrush(c);
    painter.drawRect(0, 0, 27, 11);
    return QIcon(p);
}

// The colour text is shown in: its own, or the editor's red where it carries none.
uint32_t textColour(const QTextCharFormat& f) {
    // Text without its own foreground brush is shown in the editor's red, so it is reported as
    // kRed.
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
        return kRed;
    return bgrFromColour(f.foreground().color());
}

} // namespace

QStringList FormatBar::fontFamilies() {
    QStringList families = QFontDatabase::families();
    if (!families.contains(kDefaultFont))
        families.prepend(kDefaultFont);
    return families;
}

FormatBar::FormatBar(QTextEdit& edit, const QString& prefix, QWidget* parent) : QObject(parent), m_edit(edit) {
    // The watcher must see the Ctrl key go down, which happens before the first wheel turn.
    LeftModifiers::instance();
    // The controls are only parented to `parent` and not laid out; FormatBar is a QObject, so the
    // owner places the widgets.
    fontLabel = new QLabel(tr("字体"), parent);
    fontNameBox = new QComboBox(parent);
    fontNameBox->setObjectName(names::document::fontName);
    fontNameBox->addItems(fontFamilies());
    fontNameBox->setCurrentText(kDefaultFont);
    fontNameBox->setAccessibleName(tr("字体"));
    fontNameBox->setAccessibleDescription(tr("字体"));
    fontNameBox->setMinimumContentsLength(8);
    fontNameBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontLabel->setBuddy(fontNameBox);

    sizeLabel = new QLabel(tr("字号"), parent);
    fontSizeEdit = new QLineEdit(QStringLiteral("12"), parent);
    fontSizeEdit->setObjectName(names::document::fontSize);
    fontSizeEdit->setAccessibleName(tr("字号"));
    fontSizeEdit->setFixedWidth(36);
    sizeLabel->setBuddy(fontSizeEdit);
    largerButton = new QToolButton(parent);
    largerButton->setObjectName(names::document::fontLarger);
    largerButton->setArrowType(Qt::UpArrow);
    largerButton->setAccessibleName(tr("增大字号"));
    largerButton->setToolTip(tr("增大字号"));
    smallerButton = new QToolButton(parent);
    smallerButton->setObjectName(names::document::fontSmaller);
    smallerButton->setArrowType(Qt::DownArrow);
    smallerButton->setAccessibleName(tr("减小字号"));
    smallerButton->setToolTip(tr("减小字号"));

    colourLabel = new QLabel(tr("颜色"), parent);
    colourBox = new QComboBox(parent);
    colourBox->setObjectName(names::document::colour);
    colourBox->setAccessibleName(tr("颜色"));
    colourBox->setAccessibleDescription(tr("颜色"));
    colourLabel->setBuddy(colourBox);
    // The list starts with ColorThree colours; an owner with another screen mode calls
    // setColourMode again.
    setColourMode(ColorThree);

    boldButton = styleButton(parent, prefix + QStringLiteral("b"), QStringLiteral("B"), tr("粗体"),
                             [](QFont& f) { f.setBold(true); });
    italicButton = styleButton(parent, prefix + QStringLiteral("i"), QStringLiteral("I"), tr("斜体"),
                               [](QFont& f) { f.setItalic(true); });
    underlineButton = styleButton(parent, prefix + QStringLiteral("u"), QStringLiteral("U"), tr("下划线"),
                                  [](QFont& f) { f.setUnderline(true); });

    // activated fires only on the operator's choice, so the setCurrentIndex calls in sync and
    // setColourMode never re-apply a format.
    connect(fontNameBox, &QComboBox::activated, this, [this](int i) { setFontName(fontNameBox->itemText(i)); });
    // textEdited fires only on typing, not on setText, so sync and stepSize can rewrite the field
    // without a loop.
    connect(fontSizeEdit, &QLineEdit::textEdited, this, &FormatBar::sizeTyped);
    connect(largerButton, &QToolButton::clicked, this, [this] { stepSize(1); });
    connect(smallerButton, &QToolButton::clicked, this, [this] { stepSize(-1); });
    connect(colourBox, &QComboBox::activated, this, [this](int i) {
        setColourItem(i);
        m_edit.setFocus();
    });
    connect(boldButton, &QToolButton::clicked, this, [this](bool on) {
        setBold(on);
        m_edit.setFocus();
    });
    connect(italicButton, &QToolButton::clicked, this, [this](bool on) {
        setItalic(on);
        m_edit.setFocus();
    });
    connect(underlineButton, &QToolButton::clicked, this, [this](bool on) {
        setUnderline(on);
        m_edit.setFocus();
    });
    connect(fontSizeEdit, &QLineEdit::returnPressed, this, [this] { m_edit.setFocus(); });
}

void FormatBar::setColourMode(int colorMode) {
    m_mode = colorMode;
    // The blocker keeps clearing and refilling the list from sending index signals to other
    // listeners.
    const QSignalBlocker block(colourBox);
    colourBox->clear();
    const QStringList names = colourNames(colorMode);
    for (int i = 0; i < names.size(); ++i)
        colourBox->addItem(swatch(colourFromBgr(paletteColor(colorMode, i))), names[i]);
    // Item 0 is only selected here; existing text is not recoloured until the next sync or
    // command.
    colourBox->setCurrentIndex(0);
}

void FormatBar::merge(const QTextCharFormat& f) {
    // Only the properties set in `f` change; every other property of the affected text keeps its
    // value.
    m_edit.mergeCurrentCharFormat(f);
    Q_EMIT formatted();
}

void FormatBar::sync() {
    const QTextCharFormat f = m_edit.currentCharFormat();
    const QFont font = f.font();
    {
        const QSignalBlocker b1(boldButton), b2(italicButton), b3(underlineButton), b4(fontSizeEdit), b5(fontNameBox);
        boldButton->setChecked(font.bold());
        italicButton->setChecked(font.italic());
        underlineButton->setChecked(font.underline());
        // pointSizeF is not positive when the size is held in pixels; the field then keeps its
        // last text.
        if (font.pointSizeF() > 0)
            fontSizeEdit->setText(QString::number(int(std::lround(font.pointSizeF()))));
        const QStringList families = f.fontFamilies().toStringList();
        // setFontName stores the family in the fontFamilies property, so that is read first;
        // font().family() covers formats that lack it.
        const QString family = families.isEmpty() ? font.family() : families.first();
        if (const int i = fontNameBox->findText(family); i >= 0)
            fontNameBox->setCurrentIndex(i);
    }
    // A negative item leaves the box untouched and skips any recolouring.
    const ColourSnap snap = snapColour(colourBox->count(), textColour(f));
    if (snap.item < 0)
        return;
    {
        const QSignalBlocker block(colourBox);
        colourBox->setCurrentIndex(snap.item);
    }
    if (!snap.recolour)
        return;
    QTextCursor c = m_edit.textCursor();
    // At the start of a block no run precedes the caret, so only setColourItem(0) below changes
    // the format for the next typing.
    if (!c.hasSelection() && c.position() > c.block().position()) {
        // The caret shows the run before it: that run is recoloured, not only what comes next.
        const int at = c.position() - 1;
        for (auto it = c.block().begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() <= at && at < frag.position() + frag.length()) {
                // A separate cursor leaves the operator's caret and selection where they were;
                // formatted is emitted once, by setColourItem below.
                QTextCursor run(m_edit.document());
                run.setPosition(frag.position());
                run.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                QTextCharFormat red;
                red.setForeground(colourFromBgr(paletteColor(m_mode, 0)));
                run.mergeCharFormat(red);
                break;
            }
        }
    }
    // With a selection this merges the first colour into the whole selection; either way it
    // selects item 0 and emits formatted.
    setColourItem(0);
}

void FormatBar::setFontName(const QString& family) {
    // A typed name that is not a list item changes nothing.
    if (fontNameBox->findText(family) < 0)
        return;
    QTextCharFormat f;
    f.setFontFamilies({family});
    merge(f);
}

void FormatBar::sizeTyped(const QString& text) {
    // Text that typedFontSize rejects changes nothing, and the field keeps what was typed.
    const std::optional<int> size = typedFontSize(text);
    if (!size)
        return;
    // When the accepted size is spelled differently from the typed text, the field is rewritten to
    // the number's own spelling before the size is applied.
    if (QString::number(*size) != text.trimmed()) {
        const QSignalBlocker block(fontSizeEdit);
        fontSizeEdit->setText(QString::number(*size));
    }
    QTextCharFormat f;
    f.setFontPointSize(*size);
    merge(f);
}

void FormatBar::stepSize(int delta) {
    // The up-down runs 8..96.
    const int now = typedFontSize(fontSizeEdit->text()).value_or(12);
    const int next = std::clamp(now + delta, 8, kMaxTypedFontSize);
    fontSizeEdit->setText(QString::number(next));
    // setText does not emit textEdited, so the size is applied by calling sizeTyped directly.
    sizeTyped(QString::number(next));
}

void FormatBar::setColourItem(int item) {
    // An index outside the list, such as -1, is ignored and leaves the format unchanged.
    if (item < 0 || item >= colourBox->count())
        return;
    {
        const QSignalBlocker block(colourBox);
        colourBox->setCurrentIndex(item);
    }
    QTextCharFormat f;
    f.setForeground(colourFromBgr(paletteColor(m_mode, item)));
    merge(f);
}

void FormatBar::setBold(bool on) {
    boldButton->setChecked(on);
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    merge(f);
}

void FormatBar::setItalic(bool on) {
    italicButton->setChecked(on);
    QTextCharFormat f;
    f.setFontItalic(on);
    merge(f);
}

void FormatBar::setUnderline(bool on) {
    underlineButton->setChecked(on);
    QTextCharFormat f;
    f.setFontUnderline(on);
    merge(f);
}

bool FormatBar::wheel(QWheelEvent* e, bool colourStep) {
    const LeftModifiers& keys = LeftModifiers::instance();
    // Both checks are needed: Qt's flag says some Ctrl key is held, and the watcher says it is the
    // left one. Returning false leaves the event to the caller's normal scrolling.
    if (!(e->modifiers() & Qt::ControlModifier) || !keys.leftCtrl())
        return false;
    const QPoint delta = e->angleDelta();
    // angleDelta counts 120 per wheel notch; the vertical axis is used first and the horizontal
    // axis covers tilting. Integer division truncates, so -240 gives -2 and a fine-grained 60
    // gives 0, which is consumed without a change.
    const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
    if (notches == 0)
        return true;
    const QTextCharFormat now = m_edit.currentCharFormat();
    QTextCharFormat f;
    if (colourStep && (e->modifiers() & Qt::AltModifier) && keys.leftAlt()) {
        // The step starts from the current shown colour, which is red when the text carries none.
        f.setForeground(colourFromBgr(nextWheelColour(textColour(now))));
    } else {
        // No limit here, as in the card software; sizes stay positive.
        const double size = now.fontPointSize() > 0 ? now.fontPointSize() : now.font().pointSizeF();
        f.setFontPointSize(std::max(1.0, size + notches));
    }
    merge(f);
    // sync shows the new size or colour in the controls and may snap a colour the screen cannot
    // show.
    sync();
    return true;
}

} // namespace ledsmith
