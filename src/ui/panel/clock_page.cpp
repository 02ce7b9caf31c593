/*
 * Builds the clock page's controls and turns each change the operator makes into a clock-settings
 * command on the session. fill() reloads every control from the selected clock window under the
 * Updating guard, and every handler checks updating() first, so the signals fill() raises push
 * nothing. Type radios, part checks, colour picks and alignment rebuild the whole layout through
 * panel::generateClock from the window's stored settings plus choices(). The date and time style
 * lists and the weekday style list use their own panel helpers, and font and size each change one
 * field. Every handler goes through window(), so nothing is pushed unless a clock window is
 * selected, and through push(), which ends the gesture except for the mergeable size steps.
 */
#include "ui/panel/clock_page.h"

#include "editor/commands/content_commands.h"
#include "ui/form_builder.h"
#include "ui/panel/panel_names.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledsmith {

using Level = Selection::Level;
using panel::Alignment;

namespace {

// Makes a named drop-down holding the given items. Filling an empty QComboBox makes its first item
// current, so the index starts at 0, not -1.
QComboBox* listOf(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// Makes a checkbox with no visible text, so its accessible name is all that tells what it
// switches. It starts checked, so a fresh page shows all three parts switched on.
QCheckBox* unlabelledCheck(const QString& name, const QString& accessible, QWidget* parent) {
    auto* check = new QCheckBox(parent);
    check->setObjectName(name);
    check->setChecked(true);
    check->setAccessibleName(accessible);
    return check;
}

} // namespace

// The groups are built before any connection because the member pointers are only set inside the
// make functions. Radios and checks are wired through clicked, which setChecked() does not emit,
// so fill() does not rerun the generator through them. The list signals do fire during fill(); the
// updating() check stops them there.
ClockPage::ClockPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::clockPage);
    QGroupBox* typeGroup = makeTypeGroup();
    QGroupBox* parts = makePartsGroup();
    QGroupBox* fontGroup = makeFontGroup();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(parts);
    layout->addWidget(fontGroup);
    layout->addStretch();

    for (QRadioButton* r : {m_timeSingleRadio, m_timeMultiRadio, m_timeCustomRadio})
        connect(r, &QRadioButton::clicked, this, &ClockPage::runGenerator);
    for (QCheckBox* c : {m_dateCheck, m_weekCheck, m_timeCheck})
        connect(c, &QCheckBox::clicked, this, &ClockPage::runGenerator);
    connect(m_dateBox, &QComboBox::currentIndexChanged, this, &ClockPage::onDateStyle);
    connect(m_weekBox, &QComboBox::currentIndexChanged, this, &ClockPage::onWeekStyle);
    connect(m_timeBox, &QComboBox::currentIndexChanged, this, &ClockPage::onTimeStyle);
    for (ColourList* c : {m_dateColorBox, m_weekColorBox, m_timeColorBox})
        connect(c, &QComboBox::currentIndexChanged, this, &ClockPage::runGenerator);
    connect(m_fontBox, &QComboBox::currentIndexChanged, this, &ClockPage::onFont);
    connect(m_sizeEdit, &QSpinBox::valueChanged, this, &ClockPage::onSize);
    // Closes the gesture that onSize() leaves open with its mergeable pushes, so a run of spin
    // steps ends when the edit is finished.
    connect(m_sizeEdit, &QAbstractSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    // The button id is the alignment value given in makeFontGroup(): 0, 1 or 2 in left, centre,
    // right order.
    connect(m_alignment, &QButtonGroup::idClicked, this, &ClockPage::onAlignment);
}

// Single line, several lines or the operator's own: one above the other.
QGroupBox* ClockPage::makeTypeGroup() {
    auto* typeGroup = new QGroupBox(tr("显示方式"), this);
    // Single line starts checked, so one of the three types is always set and choices() never
    // reads an empty group.
    m_timeSingleRadio = named(names::clockSingle, new QRadioButton(tr("单行"), typeGroup));
    m_timeSingleRadio->setChecked(true);
    m_timeMultiRadio = named(names::clockMulti, new QRadioButton(tr("多行"), typeGroup));
    m_timeCustomRadio = named(names::clockCustom, new QRadioButton(tr("自定义"), typeGroup));
    auto* typeLayout = new QVBoxLayout(typeGroup);
    for (QRadioButton* r : {m_timeSingleRadio, m_timeMultiRadio, m_timeCustomRadio})
        typeLayout->addWidget(r);
    typeLayout->addStretch();
    return typeGroup;
}

// Date, week day and time: each switched on by its box, with its style and colour beside it.
QGroupBox* ClockPage::makePartsGroup() {
    auto* parts = new QGroupBox(tr("显示内容"), this);
    m_dateCheck = unlabelledCheck(names::dateCheck, tr("日期"), parts);
    m_weekCheck = unlabelledCheck(names::weekCheck, tr("星期"), parts);
    m_timeCheck = unlabelledCheck(names::timeCheck, tr("时间"), parts);
    m_dateBox = listOf(names::dateStyle, panel::dateStyleNames(), parts);
    m_weekBox = listOf(names::weekStyle, panel::weekStyleNames(), parts);
    m_timeBox = listOf(names::timeStyle, panel::timeStyleNames(), parts);
    m_dateColorBox = new ColourList(names::dateColour, parts);
    m_weekColorBox = new ColourList(names::weekColour, parts);
    m_timeColorBox = new ColourList(names::timeColour, parts);
    auto* partLayout = new QGridLayout(parts);
    // Parallel arrays: row i of the grid holds the check, style list and colour list of part i.
    QCheckBox* checks[3] = {m_dateCheck, m_weekCheck, m_timeCheck};
    QComboBox* styles[3] = {m_dateBox, m_weekBox, m_timeBox};
    ColourList* colours[3] = {m_dateColorBox, m_weekColorBox, m_timeColorBox};
    const QString captions[3] = {tr("日期"), tr("星期"), tr("时间")};
    for (int i = 0; i < 3; ++i) {
        partLayout->addWidget(checks[i], i, 0);
        // The style and colour lists get the part's caption plus "格式" or "颜色" as their accessible
        // names, because the grid row has no visible label.
        styles[i]->setAccessibleName(captions[i] + tr("格式"));
        styles[i]->setAccessibleDescription(captions[i] + tr("格式"));
        colours[i]->setAccessibleName(captions[i] + tr("颜色"));
        colours[i]->setAccessibleDescription(captions[i] + tr("颜色"));
        partLayout->addWidget(styles[i], i, 1);
        partLayout->addWidget(colours[i], i, 2);
    }
    return parts;
}

// The font, its size and the alignment buttons under them.
QGroupBox* ClockPage::makeFontGroup() {
    auto* fontGroup = new QGroupBox(tr("字体"), this);
    m_fontBox = named(names::clockFont, new QComboBox(fontGroup));
    // Lists every font family on this system. The placeholder shows whenever the index is -1,
    // which is the state fill() leaves for a font not found here.
    m_fontBox->addItems(QFontDatabase::families());
    m_fontBox->setPlaceholderText(tr("无"));
    m_fontBox->setCurrentIndex(-1);
    // Bounded by the same kClockFontSize range that onSize() clamps to.
    m_sizeEdit = new RangeSpinBox(names::clockSize, panel::kClockFontSize, fontGroup);
    m_alignment = new QButtonGroup(this);
    auto* alignRow = new QHBoxLayout;
    const QString alignNames[3] = {names::alignLeft, names::alignCentre, names::alignRight};
    const QString alignTexts[3] = {tr("左对齐"), tr("居中"), tr("右对齐")};
    const char* alignIcons[3] = {"format-justify-left", "format-justify-center", "format-justify-right"};
    for (int i = 0; i < 3; ++i) {
        auto* b = named(alignNames[i], new QToolButton(fontGroup));
        b->setCheckable(true);
        b->setText(alignTexts[i]);
        b->setToolTip(alignTexts[i]);
        b->setAccessibleName(alignTexts[i]);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(alignIcons[i])));
        // Icon-only when the theme provides the icon and text-only otherwise, so a button is never
        // left blank.
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        // The id is the button's position, and fill() and onAlignment() treat that id as the
        // Alignment value.
        m_alignment->addButton(b, i);
        alignRow->addWidget(b);
    }
    alignRow->addStretch();
    FieldLine fields(FieldLine::Spare::InFields);
    fields.add(buddyLabel(tr("字体"), m_fontBox, fontGroup), m_fontBox)
        .nextRow()
        .add(buddyLabel(tr("字号"), m_sizeEdit, fontGroup), m_sizeEdit);
    // The alignment row goes below the font row and the size row, at grid row 2, spanning both the
    // label column and the field column.
    fields.layout()->addLayout(alignRow, 2, 0, 1, 2);
    fontGroup->setLayout(fields.layout());
    return fontGroup;
}

// Refills the three colour lists for the screen's colour mode. The guard keeps the index changes
// this causes from running the generator.
void ClockPage::setColourMode(int screen_color) {
    const Updating guard(*this);
    for (ColourList* c : {m_dateColorBox, m_weekColorBox, m_timeColorBox})
        c->fill(screen_color);
}

// Returns the selected window only if it is a clock window, and optionally reports its address.
// Every handler relies on a null result to do nothing.
panel_struct* ClockPage::window(ModelAddress* address) {
    const Selection::Node n = node();
    if (n.level != Level::Window)
        return nullptr;
    panel_struct* w = ModelAddress::of(n).windowIn(m_session.root());
    if (!w || w->panel_type != PanelClock)
        return nullptr;
    if (address)
        *address = ModelAddress::of(n);
    return w;
}

// Takes the colour mode from the play list and falls back to 2 when there is none.
int ClockPage::screenColour() {
    const play_list_struct* pl = m_session.playList();
    return pl ? pl->screen_color : 2;
}

// The colour lists are refilled before any index is shown, so the colour indices stored in the
// settings are looked up in lists that match the current screen.
void ClockPage::fill(Selection::Node) {
    setColourMode(screenColour());
    const panel_struct* w = window();
    if (!w)
        return;
    const ClockSettings s = ClockSettings::load(*w);
    const panel::ClockChoices c = panel::clockChoices(s);
    (c.type == 0 ? m_timeSingleRadio : c.type == 1 ? m_timeMultiRadio : m_timeCustomRadio)->setChecked(true);
    const Alignment a = panel::clockAlignment(s.font_para);
    // Exclusivity is switched off so every button can be unchecked when the stored alignment
    // matches none of them. An exclusive group would keep one button checked.
    m_alignment->setExclusive(false);
    for (QAbstractButton* b : m_alignment->buttons())
        b->setChecked(m_alignment->id(b) == int(a));
    m_alignment->setExclusive(true);
    m_dateCheck->setChecked(c.date);
    m_weekCheck->setChecked(c.week);
    m_timeCheck->setChecked(c.time);
    showIndex(m_dateBox, c.dateStyle);
    showIndex(m_weekBox, c.weekStyle);
    showIndex(m_timeBox, c.timeStyle);
    showIndex(m_dateColorBox, c.dateColour);
    showIndex(m_weekColorBox, c.weekColour);
    showIndex(m_timeColorBox, c.timeColour);
    // No selection ("无") when the window's font is not one of this system's.
    showIndex(m_fontBox, m_fontBox->findText(s.font_name.text()));
    m_sizeEdit->showValue(s.font_size);
}

panel::ClockChoices ClockPage::choices() const {
    panel::ClockChoices c;
    // Encodes the type as 0 single, 1 multi and 2 custom, the same order fill() reads it back in.
    c.type = m_timeSingleRadio->isChecked() ? 0 : m_timeMultiRadio->isChecked() ? 1 : 2;
    c.date = m_dateCheck->isChecked();
    c.week = m_weekCheck->isChecked();
    c.time = m_timeCheck->isChecked();
    // A list with no current item (-1) counts as its first entry.
    c.dateStyle = std::max(0, m_dateBox->currentIndex());
    c.weekStyle = std::max(0, m_weekBox->currentIndex());
    c.timeStyle = std::max(0, m_timeBox->currentIndex());
    c.dateColour = std::max(0, m_dateColorBox->currentIndex());
    c.weekColour = std::max(0, m_weekColorBox->currentIndex());
    c.timeColour = std::max(0, m_timeColorBox->currentIndex());
    return c;
}

// Pushes nothing if the selection is no longer a clock window. A normal change ends its gesture at
// once. A mergeable one (size steps) leaves the gesture open until the spin box's editingFinished
// closes it.
void ClockPage::push(const ClockSettings& s, bool mergeable) {
    ModelAddress address;
    if (!window(&address))
        return;
    auto* c = new ClockSettingsCommand(m_session, address, s);
    c->setMergeable(mergeable);
    m_session.push(c);
    if (!mergeable)
        m_session.endGesture();
}

// Rebuilds the clock from the stored settings and the current state of every control.
void ClockPage::runGenerator() {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    push(panel::generateClock(ClockSettings::load(*w), choices(), screenColour()));
}

// An index of -1 comes from a cleared list, not from a choice, so it is ignored.
void ClockPage::onDateStyle(int index) {
    const panel_struct* w = window();
    if (updating() || !w || index < 0)
        return;
    push(panel::clockWithDateStyle(ClockSettings::load(*w), choices(), index, screenColour()));
}

void ClockPage::onWeekStyle(int index) {
    const panel_struct* w = window();
    if (updating() || !w || index < 0)
        return;
    // Only the stored settings and the new weekday style are passed here. The other choices and
    // the colour mode are not read.
    push(panel::clockWithWeekStyle(ClockSettings::load(*w), index));
}

void ClockPage::onTimeStyle(int index) {
    const panel_struct* w = window();
    if (updating() || !w || index < 0)
        return;
    push(panel::clockWithTimeStyle(ClockSettings::load(*w), choices(), index, screenColour()));
}

void ClockPage::onFont(int index) {
    const panel_struct* w = window();
    if (updating() || !w || index < 0)
        return;
    ClockSettings s = ClockSettings::load(*w);
    // Stores the family name as it appears in the list.
    s.font_name = m_fontBox->itemText(index);
    push(s);
}

void ClockPage::onSize(int value) {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    ClockSettings s = ClockSettings::load(*w);
    // Clamps the value to kClockFontSize before narrowing it to uint8_t.
    s.font_size = uint8_t(panel::kClockFontSize.clamp(value));
    push(s, true);
}

void ClockPage::onAlignment(int id) {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    ClockSettings s = ClockSettings::load(*w);
    // Writes the alignment into font_para first, then regenerates the layout from the changed
    // settings.
    s.font_para = panel::withAlignment(s.font_para, Alignment(id));
    push(panel::generateClock(s, choices(), screenColour()));
}

} // namespace ledsmith
