#include "ui/document/format_bar.h"

#include "editor/content_rules.h"
#include "model/palette.h"
#include "ui/document/left_modifiers.h"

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

const QString kDefaultFont = QStringLiteral("宋体");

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
    fontLabel = new QLabel(QCoreApplication::translate("FormatBar", "字体"), parent);
    cbb_font_name = new QComboBox(parent);
    cbb_font_name->setObjectName(QStringLiteral("cbb_font_name"));
    cbb_font_name->addItems(fontFamilies());
    cbb_font_name->setCurrentText(kDefaultFont);
    cbb_font_name->setAccessibleDescription(QCoreApplication::translate("FormatBar", "字体"));
    cbb_font_name->setMinimumContentsLength(8);
    cbb_font_name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontLabel->setBuddy(cbb_font_name);

    sizeLabel = new QLabel(QCoreApplication::translate("FormatBar", "字号"), parent);
    edt_font_size = new QLineEdit(QStringLiteral("12"), parent);
    edt_font_size->setObjectName(QStringLiteral("edt_font_size"));
    edt_font_size->setAccessibleName(QCoreApplication::translate("FormatBar", "字号"));
    edt_font_size->setFixedWidth(36);
    sizeLabel->setBuddy(edt_font_size);
    ud_font_size_up = new QToolButton(parent);
    ud_font_size_up->setObjectName(QStringLiteral("ud_font_size_up"));
    ud_font_size_up->setArrowType(Qt::UpArrow);
    ud_font_size_up->setAccessibleName(QCoreApplication::translate("FormatBar", "增大字号"));
    ud_font_size_up->setToolTip(QCoreApplication::translate("FormatBar", "增大字号"));
    ud_font_size_down = new QToolButton(parent);
    ud_font_size_down->setObjectName(QStringLiteral("ud_font_size_down"));
    ud_font_size_down->setArrowType(Qt::DownArrow);
    ud_font_size_down->setAccessibleName(QCoreApplication::translate("FormatBar", "减小字号"));
    ud_font_size_down->setToolTip(QCoreApplication::translate("FormatBar", "减小字号"));

    colourLabel = new QLabel(QCoreApplication::translate("FormatBar", "颜色"), parent);
    cbb_color = new QComboBox(parent);
    cbb_color->setObjectName(QStringLiteral("cbb_color"));
    cbb_color->setAccessibleDescription(QCoreApplication::translate("FormatBar", "颜色"));
    colourLabel->setBuddy(cbb_color);
    setColourMode(ColorThree);

    btn_b = styleButton(parent, prefix + QStringLiteral("b"), QStringLiteral("B"),
                        QCoreApplication::translate("FormatBar", "粗体"), [](QFont& f) { f.setBold(true); });
    btn_i = styleButton(parent, prefix + QStringLiteral("i"), QStringLiteral("I"),
                        QCoreApplication::translate("FormatBar", "斜体"), [](QFont& f) { f.setItalic(true); });
    btn_u = styleButton(parent, prefix + QStringLiteral("u"), QStringLiteral("U"),
                        QCoreApplication::translate("FormatBar", "下划线"), [](QFont& f) { f.setUnderline(true); });

    connect(cbb_font_name, &QComboBox::activated, this, [this](int i) { setFontName(cbb_font_name->itemText(i)); });
    connect(edt_font_size, &QLineEdit::textEdited, this, &FormatBar::sizeTyped);
    connect(ud_font_size_up, &QToolButton::clicked, this, [this] { stepSize(1); });
    connect(ud_font_size_down, &QToolButton::clicked, this, [this] { stepSize(-1); });
    connect(cbb_color, &QComboBox::activated, this, [this](int i) {
        setColourItem(i);
        m_edit.setFocus();
    });
    connect(btn_b, &QToolButton::clicked, this, [this](bool on) {
        setBold(on);
        m_edit.setFocus();
    });
    connect(btn_i, &QToolButton::clicked, this, [this](bool on) {
        setItalic(on);
        m_edit.setFocus();
    });
    connect(btn_u, &QToolButton::clicked, this, [this](bool on) {
        setUnderline(on);
        m_edit.setFocus();
    });
    connect(edt_font_size, &QLineEdit::returnPressed, this, [this] { m_edit.setFocus(); });
}

void FormatBar::setColourMode(int colorMode) {
    m_mode = colorMode;
    const QSignalBlocker block(cbb_color);
    cbb_color->clear();
    const QStringList names = colourNames(colorMode);
    for (int i = 0; i < names.size(); ++i)
        cbb_color->addItem(swatch(colourFromBgr(paletteColor(colorMode, i))), names[i]);
    cbb_color->setCurrentIndex(0);
}

void FormatBar::merge(const QTextCharFormat& f) {
    m_edit.mergeCurrentCharFormat(f);
    Q_EMIT formatted();
}

void FormatBar::sync() {
    const QTextCharFormat f = m_edit.currentCharFormat();
    const QFont font = f.font();
    {
        const QSignalBlocker b1(btn_b), b2(btn_i), b3(btn_u), b4(edt_font_size), b5(cbb_font_name);
        btn_b->setChecked(font.bold());
        btn_i->setChecked(font.italic());
        btn_u->setChecked(font.underline());
        if (font.pointSizeF() > 0)
            edt_font_size->setText(QString::number(int(std::lround(font.pointSizeF()))));
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? font.family() : families.first();
        if (const int i = cbb_font_name->findText(family); i >= 0)
            cbb_font_name->setCurrentIndex(i);
    }
    const ColourSnap snap = snapColour(cbb_color->count(), textColour(f));
    if (snap.item < 0)
        return;
    {
        const QSignalBlocker block(cbb_color);
        cbb_color->setCurrentIndex(snap.item);
    }
    if (!snap.recolour)
        return;
    QTextCursor c = m_edit.textCursor();
    if (!c.hasSelection() && c.position() > c.block().position()) {
        // The caret shows the run before it: that run is recoloured, not only what comes next.
        const int at = c.position() - 1;
        for (auto it = c.block().begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() <= at && at < frag.position() + frag.length()) {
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
    setColourItem(0);
}

void FormatBar::setFontName(const QString& family) {
    // A typed name that is not a list item changes nothing.
    if (cbb_font_name->findText(family) < 0)
        return;
    QTextCharFormat f;
    f.setFontFamilies({family});
    merge(f);
}

void FormatBar::sizeTyped(const QString& text) {
    const std::optional<int> size = typedFontSize(text);
    if (!size)
        return;
    if (QString::number(*size) != text.trimmed()) {
        const QSignalBlocker block(edt_font_size);
        edt_font_size->setText(QString::number(*size));
    }
    QTextCharFormat f;
    f.setFontPointSize(*size);
    merge(f);
}

void FormatBar::stepSize(int delta) {
    // The up-down runs 8..96.
    const int now = typedFontSize(edt_font_size->text()).value_or(12);
    const int next = std::clamp(now + delta, 8, kMaxTypedFontSize);
    edt_font_size->setText(QString::number(next));
    sizeTyped(QString::number(next));
}

void FormatBar::setColourItem(int item) {
    if (item < 0 || item >= cbb_color->count())
        return;
    {
        const QSignalBlocker block(cbb_color);
        cbb_color->setCurrentIndex(item);
    }
    QTextCharFormat f;
    f.setForeground(colourFromBgr(paletteColor(m_mode, item)));
    merge(f);
}

void FormatBar::setBold(bool on) {
    btn_b->setChecked(on);
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    merge(f);
}

void FormatBar::setItalic(bool on) {
    btn_i->setChecked(on);
    QTextCharFormat f;
    f.setFontItalic(on);
    merge(f);
}

void FormatBar::setUnderline(bool on) {
    btn_u->setChecked(on);
    QTextCharFormat f;
    f.setFontUnderline(on);
    merge(f);
}

bool FormatBar::wheel(QWheelEvent* e, bool colourStep) {
    const LeftModifiers& keys = LeftModifiers::instance();
    if (!(e->modifiers() & Qt::ControlModifier) || !keys.leftCtrl())
        return false;
    const QPoint delta = e->angleDelta();
    const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
    if (notches == 0)
        return true;
    const QTextCharFormat now = m_edit.currentCharFormat();
    QTextCharFormat f;
    if (colourStep && (e->modifiers() & Qt::AltModifier) && keys.leftAlt()) {
        f.setForeground(colourFromBgr(nextWheelColour(textColour(now))));
    } else {
        // No limit here, as in the card software; sizes stay positive.
        const double size = now.fontPointSize() > 0 ? now.fontPointSize() : now.font().pointSizeF();
        f.setFontPointSize(std::max(1.0, size + notches));
    }
    merge(f);
    sync();
    return true;
}

} // namespace ledsmith
