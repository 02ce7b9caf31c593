#include "ui/panel/program_page.h"

#include "editor/commands/program_commands.h"
#include "model/border.h"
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

using Level = EditorCommands::Level;
using panel::PlayChoice;

namespace {

// A hidden schedule group: a check box and two pickers, kept for projects that may one day use it.
template <class Picker> QGroupBox* scheduleGroup(const QString& name, const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* check = new QCheckBox(caption, group);
    check->setObjectName(QStringLiteral("chk_") + name.mid(4));
    auto* from = new Picker(group);
    auto* to = new Picker(group);
    from->setAccessibleName(caption + QCoreApplication::translate("ProgramPage", " 开始"));
    to->setAccessibleName(caption + QCoreApplication::translate("ProgramPage", " 结束"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(check);
    layout->addWidget(from);
    layout->addWidget(to);
    group->hide();
    return group;
}

} // namespace

ProgramPage::ProgramPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::programPage);

    // Play mode.
    auto* play = new QGroupBox(QCoreApplication::translate("ProgramPage", "播放方式"), this);
    rb_counts = new QRadioButton(QCoreApplication::translate("ProgramPage", "按次数"), play);
    rb_counts->setObjectName(names::byCount);
    rb_counts->setChecked(true);
    edt_counts = new RangeSpinBox(names::countEdit, panel::kPlayCount, play);
    edt_counts->setAccessibleName(QCoreApplication::translate("ProgramPage", "播放次数"));
    rb_time = new QRadioButton(QCoreApplication::translate("ProgramPage", "按时间(秒)"), play);
    rb_time->setObjectName(names::byTime);
    edt_time = new RangeSpinBox(names::timeEdit, panel::kPlaySeconds, play);
    edt_time->setAccessibleName(QCoreApplication::translate("ProgramPage", "播放时间(秒)"));
    edt_time->setEnabled(false);
    rb_always =
        new QRadioButton(QCoreApplication::translate("ProgramPage", "连续播放 (字幕首尾相连,仅单个节目时有效)"), play);
    rb_always->setObjectName(names::always);
    auto* modes = new QButtonGroup(this);
    modes->addButton(rb_counts, int(PlayChoice::ByCount));
    modes->addButton(rb_time, int(PlayChoice::ByTime));
    modes->addButton(rb_always, int(PlayChoice::Always));
    auto* playLayout = new QGridLayout(play);
    playLayout->addWidget(rb_counts, 0, 0);
    playLayout->addWidget(edt_counts, 0, 1);
    playLayout->addWidget(rb_time, 1, 0);
    playLayout->addWidget(edt_time, 1, 1);
    playLayout->addWidget(rb_always, 2, 0, 1, 2);
    playLayout->setRowStretch(3, 1);

    grp_play_period =
        scheduleGroup<QDateEdit>(names::playPeriod, QCoreApplication::translate("ProgramPage", "播放时效"), this);
    grp_play_time =
        scheduleGroup<QTimeEdit>(names::playTime, QCoreApplication::translate("ProgramPage", "播放时段"), this);

    // Border: the check box is the group's caption and stays usable while the group is off.
    auto* borderBox = new QWidget(this);
    chk_win_frame = new QCheckBox(QCoreApplication::translate("ProgramPage", "显示边框"), borderBox);
    chk_win_frame->setObjectName(names::frameCheck);
    grp_frame = new QGroupBox(borderBox);
    grp_frame->setObjectName(names::frameGroup);
    grp_frame->setAccessibleName(QCoreApplication::translate("ProgramPage", "边框"));
    rb_frame_single = new QRadioButton(QCoreApplication::translate("ProgramPage", "单色"), grp_frame);
    rb_frame_single->setObjectName(names::frameSingle);
    rb_frame_single->setChecked(true);
    cbb_frame_single = new BorderPatternList(names::framePatterns, grp_frame);
    rb_frame_db = new QRadioButton(QCoreApplication::translate("ProgramPage", "双色"), grp_frame);
    rb_frame_db->setObjectName(names::frameDual);
    rb_frame_db->hide();
    cbb_frame_db = new QComboBox(grp_frame);
    cbb_frame_db->setObjectName(names::frameDualPatterns);
    for (const char* t : kDualColourThickness)
        cbb_frame_db->addItem(QString::fromLatin1(t));
    cbb_frame_db->hide();
    cbb_frame_db->setAccessibleName(QCoreApplication::translate("ProgramPage", "双色边框"));
    cbb_frame_db->setAccessibleDescription(QCoreApplication::translate("ProgramPage", "双色边框样式"));
    cbb_frame_color = new ColourList(names::frameColour, grp_frame);
    cbb_frame_color->setAccessibleName(QCoreApplication::translate("ProgramPage", "边框颜色"));
    cbb_frame_color->setAccessibleDescription(QCoreApplication::translate("ProgramPage", "边框颜色"));
    cbb_action = new QComboBox(grp_frame);
    cbb_action->setObjectName(names::frameAction);
    cbb_action->addItems(panel::borderActionNames());
    cbb_frame_speed = new QComboBox(grp_frame);
    cbb_frame_speed->setObjectName(names::frameSpeed);
    cbb_frame_speed->addItems(panel::speedNames());
    cbb_frame_speed->setCurrentIndex(panel::kBorderSpeedDefault);
    auto* frameLayout = new QGridLayout(grp_frame);
    frameLayout->addWidget(rb_frame_single, 0, 0);
    frameLayout->addWidget(cbb_frame_single, 0, 1);
    frameLayout->addWidget(buddyLabel(QCoreApplication::translate("ProgramPage", "颜色"), cbb_frame_color, grp_frame),
                           1, 0);
    frameLayout->addWidget(cbb_frame_color, 1, 1);
    frameLayout->addWidget(buddyLabel(QCoreApplication::translate("ProgramPage", "特效"), cbb_action, grp_frame), 2, 0);
    frameLayout->addWidget(cbb_action, 2, 1);
    frameLayout->addWidget(buddyLabel(QCoreApplication::translate("ProgramPage", "速度"), cbb_frame_speed, grp_frame),
                           3, 0);
    frameLayout->addWidget(cbb_frame_speed, 3, 1);
    frameLayout->addWidget(rb_frame_db, 4, 0);
    frameLayout->addWidget(cbb_frame_db, 4, 1);
    // The pattern list is named by its radio's text.
    cbb_frame_single->setAccessibleName(QCoreApplication::translate("ProgramPage", "边框样式"));
    cbb_frame_single->setAccessibleDescription(QCoreApplication::translate("ProgramPage", "单色边框样式"));
    auto* borderLayout = new QVBoxLayout(borderBox);
    borderLayout->setContentsMargins(0, 0, 0, 0);
    borderLayout->addWidget(chk_win_frame);
    borderLayout->addWidget(grp_frame);
    enableGroup(grp_frame, false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(play);
    layout->addWidget(grp_play_period);
    layout->addWidget(grp_play_time);
    layout->addWidget(borderBox);
    layout->addStretch();

    connect(modes, &QButtonGroup::idClicked, this, [this](int id) { onPlayChoice(PlayChoice(id)); });
    connect(edt_counts, &QSpinBox::valueChanged, this, &ProgramPage::onCount);
    connect(edt_time, &QSpinBox::valueChanged, this, &ProgramPage::onSeconds);
    for (RangeSpinBox* s : {edt_counts, edt_time})
        connect(s, &QAbstractSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(chk_win_frame, &QCheckBox::clicked, this, &ProgramPage::onBorderSwitched);
    connect(rb_frame_single, &QRadioButton::clicked, this, &ProgramPage::onSingleFamily);
    connect(cbb_frame_single, &QComboBox::currentIndexChanged, this, &ProgramPage::onPattern);
    connect(cbb_frame_color, &QComboBox::currentIndexChanged, this, &ProgramPage::onColour);
    connect(cbb_action, &QComboBox::currentIndexChanged, this, &ProgramPage::onAction);
    connect(cbb_frame_speed, &QComboBox::currentIndexChanged, this, &ProgramPage::onSpeed);
}

void ProgramPage::setColourMode(int screen_color) {
    const Updating guard(*this);
    cbb_frame_color->fill(screen_color);
}

program_struct* ProgramPage::program() {
    const EditorCommands::Node n = node();
    if (n.level != Level::Program && n.level != Level::Window)
        return nullptr;
    return ModelAddress::ofProgram(n.program).programIn(m_session.root());
}

int ProgramPage::screenColour() {
    const play_list_struct* pl = m_session.playList();
    return pl ? pl->screen_color : 2;
}

void ProgramPage::showPlayEnabling(PlayChoice choice) {
    edt_counts->setEnabled(choice == PlayChoice::ByCount);
    edt_time->setEnabled(choice == PlayChoice::ByTime);
}

void ProgramPage::fill(EditorCommands::Node) {
    cbb_frame_color->fill(screenColour());
    const program_struct* p = program();
    if (!p)
        return;
    const panel::PlayView v = panel::playView(PlaySettings::load(*p), edt_counts->value(), edt_time->value());
    edt_counts->showValue(v.count);
    edt_time->showValue(v.seconds);
    (v.choice == PlayChoice::ByTime   ? rb_time
     : v.choice == PlayChoice::Always ? rb_always
                                      : rb_counts)
        ->setChecked(true);
    showPlayEnabling(v.choice);

    // Families 3 and 4 have no list of their own: the lists stay as they are.
    if (p->frame_mode == 2) {
        showIndex(cbb_frame_db, p->frame_style);
        rb_frame_db->setChecked(true);
    } else if (p->frame_mode != 3 && p->frame_mode != 4) {
        rb_frame_single->setChecked(true);
        showIndex(cbb_frame_single, p->frame_style);
        showIndex(cbb_frame_color, p->frame_color);
        showIndex(cbb_action, p->frame_action[0]);
    }
    showIndex(cbb_frame_speed, p->frame_speed[0]);
    chk_win_frame->setChecked(p->frame);
    enableGroup(grp_frame, p->frame);
    if (p->frame) {
        const bool dual = p->frame_mode == 2;
        cbb_frame_single->setEnabled(!dual);
        cbb_frame_color->setEnabled(!dual);
        cbb_frame_db->setEnabled(dual);
    }
}

void ProgramPage::onPlayChoice(PlayChoice choice) {
    program_struct* p = program();
    if (updating() || !p)
        return;
    showPlayEnabling(choice);
    m_session.push(new PlaySettingsCommand(m_session, node().program,
                                           panel::playSettings(choice, edt_counts->value(), edt_time->value())));
    m_session.endGesture();
}

void ProgramPage::onCount(int value) {
    program_struct* p = program();
    if (updating() || !p || p->play_mode == 2)
        return;
    auto* c = new PlaySettingsCommand(
        m_session, node().program,
        panel::playSettings(p->play_mode == 3 ? PlayChoice::Always : PlayChoice::ByCount, value, edt_time->value()));
    c->setMergeable(true);
    m_session.push(c);
}

void ProgramPage::onSeconds(int value) {
    program_struct* p = program();
    if (updating() || !p || p->play_mode != 2)
        return;
    auto* c = new PlaySettingsCommand(m_session, node().program,
                                      panel::playSettings(PlayChoice::ByTime, edt_counts->value(), value));
    c->setMergeable(true);
    m_session.push(c);
}

void ProgramPage::pushBorder(const BorderSettings& b) {
    m_session.push(new BorderCommand(m_session, node().program, b));
    m_session.endGesture();
}

void ProgramPage::onBorderSwitched(bool on) {
    const program_struct* p = program();
    if (updating() || !p)
        return;
    enableGroup(grp_frame, on);
    pushBorder(panel::borderSwitched(BorderSettings::load(*p), on, std::max(0, cbb_frame_single->currentIndex()),
                                     screenColour()));
}

void ProgramPage::onSingleFamily() {
    const program_struct* p = program();
    if (updating() || !p || p->frame_mode == 1)
        return;
    pushBorder(panel::borderWithPattern(BorderSettings::load(*p), std::max(0, cbb_frame_single->currentIndex()),
                                        screenColour()));
}

void ProgramPage::onPattern(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
    pushBorder(panel::borderWithPattern(BorderSettings::load(*p), index, screenColour()));
}

void ProgramPage::onColour(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
    pushBorder(panel::borderWithColour(BorderSettings::load(*p), index, std::max(0, cbb_frame_single->currentIndex()),
                                       screenColour()));
}

void ProgramPage::onAction(int index) {
    const program_struct* p = program();
    if (updating() || !p || index < 0)
        return;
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
