/*
 * Builds the program page, which has a play-mode group (count, seconds or always), two hidden
 * schedule groups and a border group, and turns each operator change into a command on the
 * session. fill reads the selected program through program() while the base class's updating flag
 * is set. Every handler returns early while that flag is set or when no program is selected, so
 * loading never pushes a command. Number fields push mergeable commands on each value change and
 * close the gesture on editingFinished, so one typed value becomes one undo step. Lists, radios
 * and the check box push and end the gesture at once: pattern, colour and on/off changes go
 * through BorderCommand, effect and speed through BorderMotionCommand.
 */
#include "ui/panel/program_page.h"

#include "editor/commands/program_commands.h"
#include "model/border.h"
#include "ui/form_builder.h"
#include "ui/panel/panel_names.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ledsmith {

using Level = Selection::Level;
using panel::PlayChoice;

namespace {

// A hidden schedule group: a check box and two pickers, kept for projects that may one day use it.
template <class Picker> QGroupBox* scheduleGroup(const QString& name, const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* check = new QCheckBox(caption, group);
    // The group name loses its first four characters: "grp_play_period" gives the check box
    // "chk_play_period".
    check->setObjectName(QStringLiteral("chk_") + name.mid(4));
    auto* from = new Picker(group);
    auto* to = new Picker(group);
    from->setAccessibleName(caption + QCoreApplication::translate("ledsmith::ProgramPage", " 开始"));
    to->setAccessibleName(caption + QCoreApplication::translate("ledsmith::ProgramPage", " 结束"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(check);
    layout->addWidget(from);
    layout->addWidget(to);
    // The group is hidden, and none of its pickers is connected to a handler here.
    group->hide();
    return group;
}

} // namespace

ProgramPage::ProgramPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::programPage);
    QGroupBox* play = makePlayGroup();
    m_playPeriodGroup = scheduleGroup<QDateEdit>(names::playPeriod, tr("播放时效"), this);
    m_playTimeGroup = scheduleGroup<QTimeEdit>(names::playTime, tr("播放时段"), this);
    QWidget* border = makeBorder();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(play);
    layout->addWidget(m_playPeriodGroup);
    layout->addWidget(m_playTimeGroup);
    layout->addWidget(border);
    layout->addStretch();

    // valueChanged pushes a mergeable command for each value. The editingFinished connections
    // below end the gesture, so the next typing starts a new undo step.
    connect(m_countsEdit, &QSpinBox::valueChanged, this, &ProgramPage::onCount);
    connect(m_timeEdit, &QSpinBox::valueChanged, this, &ProgramPage::onSeconds);
    for (RangeSpinBox* s : {m_countsEdit, m_timeEdit})
        connect(s, &QAbstractSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    // clicked, unlike toggled, is not emitted by the setChecked calls in fill, so showing a loaded
    // program does not switch the border.
    connect(m_borderCheck, &QCheckBox::clicked, this, &ProgramPage::onBorderSwitched);
    connect(m_singleBorderRadio, &QRadioButton::clicked, this, &ProgramPage::onSingleFamily);
    // setCurrentIndex does emit currentIndexChanged. fill goes through showIndex, which blocks the
    // signal, and the handlers also check updating().
    connect(m_singleBorderBox, &QComboBox::currentIndexChanged, this, &ProgramPage::onPattern);
    connect(m_borderColourBox, &QComboBox::currentIndexChanged, this, &ProgramPage::onColour);
    connect(m_borderEffectBox, &QComboBox::currentIndexChanged, this, &ProgramPage::onAction);
    connect(m_borderSpeedBox, &QComboBox::currentIndexChanged, this, &ProgramPage::onSpeed);
}

// Play mode: by count, by time or always, each choice beside its number.
QGroupBox* ProgramPage::makePlayGroup() {
    auto* play = new QGroupBox(tr("播放方式"), this);
    m_countsRadio = new QRadioButton(tr("按次数"), play);
    m_countsRadio->setObjectName(names::byCount);
    // By count is the starting choice, matching the seconds field being disabled below;
    // showPlayEnabling keeps the two fields consistent afterwards.
    m_countsRadio->setChecked(true);
    m_countsEdit = new RangeSpinBox(names::countEdit, panel::kPlayCount, play);
    m_countsEdit->setAccessibleName(tr("播放次数"));
    m_timeRadio = new QRadioButton(tr("按时间(秒)"), play);
    m_timeRadio->setObjectName(names::byTime);
    m_timeEdit = new RangeSpinBox(names::timeEdit, panel::kPlaySeconds, play);
    m_timeEdit->setAccessibleName(tr("播放时间(秒)"));
    m_timeEdit->setEnabled(false);
    m_alwaysRadio = new QRadioButton(tr("连续播放 (字幕首尾相连,仅单个节目时有效)"), play);
    m_alwaysRadio->setObjectName(names::always);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_countsRadio, int(PlayChoice::ByCount));
    modes->addButton(m_timeRadio, int(PlayChoice::ByTime));
    modes->addButton(m_alwaysRadio, int(PlayChoice::Always));
    // idClicked comes only from the operator's clicks, not from setChecked, so fill choosing a
    // radio pushes nothing.
    connect(modes, &QButtonGroup::idClicked, this, [this](int id) { onPlayChoice(PlayChoice(id)); });

    auto* playLayout = new QGridLayout(play);
    playLayout->addWidget(m_countsRadio, 0, 0);
    playLayout->addWidget(m_countsEdit, 0, 1);
    playLayout->addWidget(m_timeRadio, 1, 0);
    playLayout->addWidget(m_timeEdit, 1, 1);
    playLayout->addWidget(m_alwaysRadio, 2, 0, 1, 2);
    playLayout->setRowStretch(3, 1);
    return play;
}

// Border: the check box is the group's caption and stays usable while the group is off.
QWidget* ProgramPage::makeBorder() {
    auto* borderBox = new QWidget(this);
    m_borderCheck = new QCheckBox(tr("显示边框"), borderBox);
    m_borderCheck->setObjectName(names::frameCheck);
    m_borderGroup = new QGroupBox(borderBox);
    m_borderGroup->setObjectName(names::frameGroup);
    m_borderGroup->setAccessibleName(tr("边框"));
    m_singleBorderRadio = new QRadioButton(tr("单色"), m_borderGroup);
    m_singleBorderRadio->setObjectName(names::frameSingle);
    m_singleBorderRadio->setChecked(true);
    m_singleBorderBox = new BorderPatternList(names::framePatterns, m_borderGroup);
    m_dualBorderRadio = new QRadioButton(tr("双色"), m_borderGroup);
    m_dualBorderRadio->setObjectName(names::frameDual);
    // The dual-colour radio and list are hidden but stay in the layout, and fill and the enabling
    // in fill still act on them.
    m_dualBorderRadio->hide();
    m_dualBorderBox = named(names::frameDualPatterns, new QComboBox(m_borderGroup));
    for (const char* t : kDualColourThickness)
        m_dualBorderBox->addItem(QString::fromLatin1(t));
    m_dualBorderBox->hide();
    m_dualBorderBox->setAccessibleName(tr("双色边框"));
    m_dualBorderBox->setAccessibleDescription(tr("双色边框样式"));
    m_borderColourBox = new ColourList(names::frameColour, m_borderGroup);
    m_borderColourBox->setAccessibleName(tr("边框颜色"));
    m_borderColourBox->setAccessibleDescription(tr("边框颜色"));
    m_borderEffectBox = named(names::frameAction, new QComboBox(m_borderGroup));
    m_borderEffectBox->addItems(panel::borderActionNames());
    m_borderSpeedBox = named(names::frameSpeed, new QComboBox(m_borderGroup));
    m_borderSpeedBox->addItems(panel::speedNames());
    m_borderSpeedBox->setCurrentIndex(panel::kBorderSpeedDefault);

    FieldLine frame(FieldLine::Spare::InFields);
    frame.add(m_singleBorderRadio, m_singleBorderBox)
        .nextRow()
        .add(buddyLabel(tr("颜色"), m_borderColourBox, m_borderGroup), m_borderColourBox)
        .nextRow()
        .add(buddyLabel(tr("特效"), m_borderEffectBox, m_borderGroup), m_borderEffectBox)
        .nextRow()
        .add(buddyLabel(tr("速度"), m_borderSpeedBox, m_borderGroup), m_borderSpeedBox)
        .nextRow()
        .add(m_dualBorderRadio, m_dualBorderBox);
    m_borderGroup->setLayout(frame.layout());
    // The pattern list is named by its radio's text.
    m_singleBorderBox->setAccessibleName(tr("边框样式"));
    m_singleBorderBox->setAccessibleDescription(tr("单色边框样式"));
    auto* borderLayout = new QVBoxLayout(borderBox);
    borderLayout->setContentsMargins(0, 0, 0, 0);
    borderLayout->addWidget(m_borderCheck);
    borderLayout->addWidget(m_borderGroup);
    // The group starts disabled. The check box sits outside it, so it can still switch the border
    // on.
    enableGroup(m_borderGroup, false);
    return borderBox;
}

void ProgramPage::setColourMode(int screen_color) {
    // The guard sets updating while the list is rebuilt, so onColour returns early if the rebuild
    // reports an index change.
    const Updating guard(*this);
    m_borderColourBox->fill(screen_color);
}

program_struct* ProgramPage::program() {
    const Selection::Node n = node();
    // Only a program or one of its windows selects a program; at any other level the handlers find
    // nothing and push nothing.
    if (n.level != Level::Program && n.level != Level::Window)
        return nullptr;
    return ModelAddress::ofProgram(n.program).programIn(m_session.root());
}

int ProgramPage::screenColour() {
    const play_list_struct* pl = m_session.playList();
    // Without a play list, 2 is used as the colour mode.
    return pl ? pl->screen_color : 2;
}

void ProgramPage::showPlayEnabling(PlayChoice choice) {
    m_countsEdit->setEnabled(choice == PlayChoice::ByCount);
    m_timeEdit->setEnabled(choice == PlayChoice::ByTime);
}

void ProgramPage::fill(Selection::Node) {
    m_borderColourBox->fill(screenColour());
    const program_struct* p = program();
    if (!p)
        return;
    const panel::PlayView v = panel::playView(PlaySettings::load(*p), m_countsEdit->value(), m_timeEdit->value());
    // showValue blocks signals, so onCount and onSeconds are not called for the loaded values.
    m_countsEdit->showValue(v.count);
    m_timeEdit->showValue(v.seconds);
    (v.choice == PlayChoice::ByTime   ? m_timeRadio
     : v.choice == PlayChoice::Always ? m_alwaysRadio
                                      : m_countsRadio)
        ->setChecked(true);
    showPlayEnabling(v.choice);

    // Families 3 and 4 have no list of their own: the lists stay as they are.
    if (p->frame_mode == 2) {
        showIndex(m_dualBorderBox, p->frame_style);
        m_dualBorderRadio->setChecked(true);
    } else if (p->frame_mode != 3 && p->frame_mode != 4) {
        m_singleBorderRadio->setChecked(true);
        showIndex(m_singleBorderBox, p->frame_style);
        showIndex(m_borderColourBox, p->frame_color);
        showIndex(m_borderEffectBox, p->frame_action[0]);
    }
    // The speed is shown whatever the border mode.
    showIndex(m_borderSpeedBox, p->frame_speed[0]);
    m_borderCheck->setChecked(p->frame);
    enableGroup(m_borderGroup, p->frame);
    // enableGroup has just enabled every child, so the list of the family not in use is disabled
    // again. For frame_mode 2 that means the single pattern and colour lists.
    if (p->frame) {
        const bool dual = p->frame_mode == 2;
        m_singleBorderBox->setEnabled(!dual);
        m_borderColourBox->setEnabled(!dual);
        m_dualBorderBox->setEnabled(dual);
    }
}

void ProgramPage::onPlayChoice(PlayChoice choice) {
    program_struct* p = program();
    if (updating() || !p)
        return;
    showPlayEnabling(choice);
    // Both fields' current values go into the command whatever the choice, and the gesture is
    // closed so a mode switch is its own undo step.
    m_session.push(new PlaySettingsCommand(m_session, node().program,
                                           panel::playSettings(choice, m_countsEdit->value(), m_timeEdit->value())));
    m_session.endGesture();
}

void ProgramPage::onCount(int value) {
    program_struct* p = program();
    // In play_mode 2 the count is not in use and a change is ignored. In mode 3 the new count is
    // pushed under Always, so typing 5 keeps the mode and stores 5.
    if (updating() || !p || p->play_mode == 2)
        return;
    auto* c = new PlaySettingsCommand(
        m_session, node().program,
        panel::playSettings(p->play_mode == 3 ? PlayChoice::Always : PlayChoice::ByCount, value, m_timeEdit->value()));
    // While the gesture is open, mergeable commands from successive keystrokes merge into one
    // step, which editingFinished then closes.
    c->setMergeable(true);
    m_session.push(c);
}

void ProgramPage::onSeconds(int value) {
    program_struct* p = program();
    // Seconds are only stored while the program is in play_mode 2, the mode this handler pushes as
    // ByTime.
    if (updating() || !p || p->play_mode != 2)
        return;
    auto* c = new PlaySettingsCommand(m_session, node().program,
                                      panel::playSettings(PlayChoice::ByTime, m_countsEdit->value(), value));
    c->setMergeable(true);
    m_session.push(c);
}

void ProgramPage::pushBorder(const BorderSettings& b) {
    m_session.push(new BorderCommand(m_session, node().program, b));
    // Each border change ends its gesture, so two list changes in a row are two separate undo
    // steps.
    m_session.endGesture();
}

void ProgramPage::onBorderSwitched(bool on) {
    const program_struct* p = program();
    if (updating() || !p)
        return;
    enableGroup(m_borderGroup, on);
    // A pattern list with nothing selected reports -1, which is passed as pattern 0.
    pushBorder(panel::borderSwitched(BorderSettings::load(*p), on, std::max(0, m_singleBorderBox->currentIndex()),
                                     screenColour()));
}

void ProgramPage::onSingleFamily() {
    const program_struct* p = program();
    // When the program is already in the single family (frame_mode 1), clicking its radio pushes
    // nothing, so no empty undo step is added.
    if (updating() || !p || p->frame_mode == 1)
        return;
    pushBorder(panel::borderWithPattern(BorderSettings::load(*p), std::max(0, m_singleBorderBox->currentIndex()),
                                        screenColour()));
}

void ProgramPage::onPattern(int index) {
    const program_struct* p = program();
    // A negative index, from a cleared list or one with nothing selected, pushes nothing.
    if (updating() || !p || index < 0)
        return;
    pushBorder(panel::borderWithPattern(BorderSettings::load(*p), index, screenColour()));
}

void ProgramPage::onColour(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
    // The colour command also carries the current pattern, with nothing selected again read as 0.
    pushBorder(panel::borderWithColour(BorderSettings::load(*p), index, std::max(0, m_singleBorderBox->currentIndex()),
                                       screenColour()));
}

void ProgramPage::onAction(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
    // Effect and speed are stored through BorderMotion, separately from the pattern and colour
    // settings that BorderCommand writes.
    m_session.push(new BorderMotionCommand(m_session, node().program,
                                           panel::borderWithAction(panel::BorderMotion::load(*p), index)));
    m_session.endGesture();
}

void ProgramPage::onSpeed(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
    m_session.push(new BorderMotionCommand(m_session, node().program,
                                           panel::borderWithSpeed(panel::BorderMotion::load(*p), index)));
    m_session.endGesture();
}

} // namespace ledsmith
