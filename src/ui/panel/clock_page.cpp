#include "ui/panel/clock_page.h"

#include "editor/commands/content_commands.h"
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

using Level = EditorCommands::Level;
using panel::Alignment;

namespace {

QComboBox* listOf(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QCheckBox* unlabelledCheck(const QString& name, const QString& accessible, QWidget* parent) {
    auto* check = new QCheckBox(parent);
    check->setObjectName(name);
    check->setChecked(true);
    check->setAccessibleName(accessible);
    return check;
}

} // namespace

ClockPage::ClockPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::clockPage);

    auto* typeGroup = new QGroupBox(QCoreApplication::translate("ClockPage", "显示方式"), this);
    rb_time_single = new QRadioButton(QCoreApplication::translate("ClockPage", "单行"), typeGroup);
    rb_time_single->setObjectName(names::clockSingle);
    rb_time_single->setChecked(true);
    rb_time_multi = new QRadioButton(QCoreApplication::translate("ClockPage", "多行"), typeGroup);
    rb_time_multi->setObjectName(names::clockMulti);
    rb_time_custom = new QRadioButton(QCoreApplication::translate("ClockPage", "自定义"), typeGroup);
    rb_time_custom->setObjectName(names::clockCustom);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    for (QRadioButton* r : {rb_time_single, rb_time_multi, rb_time_custom})
        typeLayout->addWidget(r);
    typeLayout->addStretch();

    auto* parts = new QGroupBox(QCoreApplication::translate("ClockPage", "显示内容"), this);
    chk_date = unlabelledCheck(names::dateCheck, QCoreApplication::translate("ClockPage", "日期"), parts);
    chk_week = unlabelledCheck(names::weekCheck, QCoreApplication::translate("ClockPage", "星期"), parts);
    chk_time = unlabelledCheck(names::timeCheck, QCoreApplication::translate("ClockPage", "时间"), parts);
    cbb_date = listOf(names::dateStyle, panel::dateStyleNames(), parts);
    cbb_week = listOf(names::weekStyle, panel::weekStyleNames(), parts);
    cbb_time = listOf(names::timeStyle, panel::timeStyleNames(), parts);
    cbb_date_color = new ColourList(names::dateColour, parts);
    cbb_week_color = new ColourList(names::weekColour, parts);
    cbb_time_color = new ColourList(names::timeColour, parts);
    auto* partLayout = new QGridLayout(parts);
    QCheckBox* checks[3] = {chk_date, chk_week, chk_time};
    QComboBox* styles[3] = {cbb_date, cbb_week, cbb_time};
    ColourList* colours[3] = {cbb_date_color, cbb_week_color, cbb_time_color};
    const QString captions[3] = {QCoreApplication::translate("ClockPage", "日期"),
                                 QCoreApplication::translate("ClockPage", "星期"),
                                 QCoreApplication::translate("ClockPage", "时间")};
    for (int i = 0; i < 3; ++i) {
        partLayout->addWidget(checks[i], i, 0);
        styles[i]->setAccessibleName(captions[i] + QCoreApplication::translate("ClockPage", "格式"));
        styles[i]->setAccessibleDescription(captions[i] + QCoreApplication::translate("ClockPage", "格式"));
        colours[i]->setAccessibleName(captions[i] + QCoreApplication::translate("ClockPage", "颜色"));
        colours[i]->setAccessibleDescription(captions[i] + QCoreApplication::translate("ClockPage", "颜色"));
        partLayout->addWidget(styles[i], i, 1);
        partLayout->addWidget(colours[i], i, 2);
    }

    auto* fontGroup = new QGroupBox(QCoreApplication::translate("ClockPage", "字体"), this);
    cbb_font = new QComboBox(fontGroup);
    cbb_font->setObjectName(names::clockFont);
    cbb_font->addItems(QFontDatabase::families());
    cbb_font->setPlaceholderText(QCoreApplication::translate("ClockPage", "无"));
    cbb_font->setCurrentIndex(-1);
    edt_size = new RangeSpinBox(names::clockSize, panel::kClockFontSize, fontGroup);
    m_alignment = new QButtonGroup(this);
    auto* alignRow = new QHBoxLayout;
    const QString alignNames[3] = {names::alignLeft, names::alignCentre, names::alignRight};
    const QString alignTexts[3] = {QCoreApplication::translate("ClockPage", "左对齐"),
                                   QCoreApplication::translate("ClockPage", "居中"),
                                   QCoreApplication::translate("ClockPage", "右对齐")};
    const char* alignIcons[3] = {"format-justify-left", "format-justify-center", "format-justify-right"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(fontGroup);
        b->setObjectName(alignNames[i]);
        b->setCheckable(true);
        b->setText(alignTexts[i]);
        b->setToolTip(alignTexts[i]);
        b->setAccessibleName(alignTexts[i]);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(alignIcons[i])));
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        m_alignment->addButton(b, i);
        alignRow->addWidget(b);
    }
    alignRow->addStretch();
    auto* fontLayout = new QGridLayout(fontGroup);
    fontLayout->addWidget(buddyLabel(QCoreApplication::translate("ClockPage", "字体"), cbb_font, fontGroup), 0, 0);
    fontLayout->addWidget(cbb_font, 0, 1);
    fontLayout->addWidget(buddyLabel(QCoreApplication::translate("ClockPage", "字号"), edt_size, fontGroup), 1, 0);
    fontLayout->addWidget(edt_size, 1, 1);
    fontLayout->addLayout(alignRow, 2, 0, 1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(parts);
    layout->addWidget(fontGroup);
    layout->addStretch();

    for (QRadioButton* r : {rb_time_single, rb_time_multi, rb_time_custom})
        connect(r, &QRadioButton::clicked, this, &ClockPage::runGenerator);
    for (QCheckBox* c : {chk_date, chk_week, chk_time})
        connect(c, &QCheckBox::clicked, this, &ClockPage::runGenerator);
    connect(cbb_date, &QComboBox::currentIndexChanged, this, &ClockPage::onDateStyle);
    connect(cbb_week, &QComboBox::currentIndexChanged, this, &ClockPage::onWeekStyle);
    connect(cbb_time, &QComboBox::currentIndexChanged, this, &ClockPage::onTimeStyle);
    for (ColourList* c : {cbb_date_color, cbb_week_color, cbb_time_color})
        connect(c, &QComboBox::currentIndexChanged, this, &ClockPage::runGenerator);
    connect(cbb_font, &QComboBox::currentIndexChanged, this, &ClockPage::onFont);
    connect(edt_size, &QSpinBox::valueChanged, this, &ClockPage::onSize);
    connect(edt_size, &QAbstractSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
    connect(m_alignment, &QButtonGroup::idClicked, this, &ClockPage::onAlignment);
}

void ClockPage::setColourMode(int screen_color) {
    const Updating guard(*this);
    for (ColourList* c : {cbb_date_color, cbb_week_color, cbb_time_color})
        c->fill(screen_color);
}

panel_struct* ClockPage::window(ModelAddress* address) {
    const EditorCommands::Node n = node();
    if (n.level != Level::Window)
        return nullptr;
    panel_struct* w = ModelAddress::of(n).windowIn(m_session.root());
    if (!w || w->panel_type != PanelClock)
        return nullptr;
    if (address)
        *address = ModelAddress::of(n);
    return w;
}

int ClockPage::screenColour() {
    const play_list_struct* pl = m_session.playList();
    return pl ? pl->screen_color : 2;
}

void ClockPage::fill(EditorCommands::Node) {
    setColourMode(screenColour());
    const panel_struct* w = window();
    if (!w)
        return;
    const ClockSettings s = ClockSettings::load(*w);
    const panel::ClockChoices c = panel::clockChoices(s);
    (c.type == 0 ? rb_time_single : c.type == 1 ? rb_time_multi : rb_time_custom)->setChecked(true);
    const Alignment a = panel::clockAlignment(s.font_para);
    m_alignment->setExclusive(false);
    for (QAbstractButton* b : m_alignment->buttons())
        b->setChecked(m_alignment->id(b) == int(a));
    m_alignment->setExclusive(true);
    chk_date->setChecked(c.date);
    chk_week->setChecked(c.week);
    chk_time->setChecked(c.time);
    showIndex(cbb_date, c.dateStyle);
    showIndex(cbb_week, c.weekStyle);
    showIndex(cbb_time, c.timeStyle);
    showIndex(cbb_date_color, c.dateColour);
    showIndex(cbb_week_color, c.weekColour);
    showIndex(cbb_time_color, c.timeColour);
    // No selection ("无") when the window's font is not one of this system's.
    showIndex(cbb_font, cbb_font->findText(s.font_name.text()));
    edt_size->showValue(s.font_size);
}

panel::ClockChoices ClockPage::choices() const {
    panel::ClockChoices c;
    c.type = rb_time_single->isChecked() ? 0 : rb_time_multi->isChecked() ? 1 : 2;
    c.date = chk_date->isChecked();
    c.week = chk_week->isChecked();
    c.time = chk_time->isChecked();
    c.dateStyle = std::max(0, cbb_date->currentIndex());
    c.weekStyle = std::max(0, cbb_week->currentIndex());
    c.timeStyle = std::max(0, cbb_time->currentIndex());
    c.dateColour = std::max(0, cbb_date_color->currentIndex());
    c.weekColour = std::max(0, cbb_week_color->currentIndex());
    c.timeColour = std::max(0, cbb_time_color->currentIndex());
    return c;
}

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

void ClockPage::runGenerator() {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    push(panel::generateClock(ClockSettings::load(*w), choices(), screenColour()));
}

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
    s.font_name = cbb_font->itemText(index);
    push(s);
}

void ClockPage::onSize(int value) {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    ClockSettings s = ClockSettings::load(*w);
    s.font_size = uint8_t(panel::kClockFontSize.clamp(value));
    push(s, true);
}

void ClockPage::onAlignment(int id) {
    const panel_struct* w = window();
    if (updating() || !w)
        return;
    ClockSettings s = ClockSettings::load(*w);
    s.font_para = panel::withAlignment(s.font_para, Alignment(id));
    push(panel::generateClock(s, choices(), screenColour()));
}

} // namespace ledsmith
