/*
 * Builds the dial page: twelve drop-downs, one for each DialControl, kept in m_lists at the index
 * of their control and laid out in a marks group and a hands group. fill() refills the colour
 * lists for the screen's colour mode and shows each field of the selected dial window, all under
 * the Updating guard so the index changes push nothing. Any pick reaches onChosen(), which changes
 * that one field through panel::dialWith and pushes the result as a command that ends its own
 * gesture.
 */
#include "ui/panel/dial_page.h"

#include "editor/commands/content_commands.h"
#include "ui/panel/panel_names.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace ledsmith {

using Level = Selection::Level;
using panel::DialControl;

namespace {

// These five controls hold colours and get a ColourList, whose entries depend on the screen's
// colour mode.
bool isColour(DialControl c) {
    return c == DialControl::HourMarkColour || c == DialControl::MinuteMarkColour || c == DialControl::HourHandColour ||
           c == DialControl::MinuteHandColour || c == DialControl::SecondHandColour;
}

} // namespace

DialPage::DialPage(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::dialPage);
    makeLists();

    auto* marks = new QGroupBox(tr("刻度"), this);
    auto* hands = new QGroupBox(tr("指针"), this);
    auto* markLayout = new QGridLayout(marks);
    auto* handLayout = new QGridLayout(hands);
    const QString type = tr("形状"), size = tr("大小"), colour = tr("颜色");
    placeRow(
        markLayout, 0, tr("整点刻度"),
        {{DialControl::HourMarkType, type}, {DialControl::HourMarkSize, size}, {DialControl::HourMarkColour, colour}});
    placeRow(markLayout, 1, tr("分钟刻度"),
             {{DialControl::MinuteMarkType, type},
              {DialControl::MinuteMarkSize, size},
              {DialControl::MinuteMarkColour, colour}});
    placeRow(handLayout, 0, tr("时针"), {{DialControl::HourHandSize, size}, {DialControl::HourHandColour, colour}});
    placeRow(handLayout, 1, tr("分针"), {{DialControl::MinuteHandSize, size}, {DialControl::MinuteHandColour, colour}});
    placeRow(handLayout, 2, tr("秒针"), {{DialControl::SecondHandSize, size}, {DialControl::SecondHandColour, colour}});
    // Stretching the row below the last one keeps the rows packed at the top of the group.
    markLayout->setRowStretch(2, 1);
    handLayout->setRowStretch(3, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(marks);
    layout->addWidget(hands);
    layout->addStretch();
}

// One list a field of the dial, each telling onChosen what was picked.
void DialPage::makeLists() {
    // Each control appears once, so every slot of m_lists is filled. fill() casts 0 to 11 back to
    // DialControl, so the controls must number 0 to 11 to match these slots.
    const std::array<std::pair<DialControl, QString>, 12> controls{{
        {DialControl::HourMarkType, names::hourMarkType},
        {DialControl::HourMarkSize, names::hourMarkSize},
        {DialControl::HourMarkColour, names::hourMarkColour},
        {DialControl::MinuteMarkType, names::minuteMarkType},
        {DialControl::MinuteMarkSize, names::minuteMarkSize},
        {DialControl::MinuteMarkColour, names::minuteMarkColour},
        {DialControl::HourHandSize, names::hourHandSize},
        {DialControl::HourHandColour, names::hourHandColour},
        {DialControl::MinuteHandSize, names::minuteHandSize},
        {DialControl::MinuteHandColour, names::minuteHandColour},
        {DialControl::SecondHandSize, names::secondHandSize},
        {DialControl::SecondHandColour, names::secondHandColour},
    }};
    for (const auto& [control, name] : controls) {
        // Colour lists stay empty here and are filled by setColourMode().
        QComboBox* box = isColour(control) ? new ColourList(name, this) : new QComboBox(this);
        box->setObjectName(name);
        switch (control) {
        case DialControl::HourMarkType:
            box->addItems(panel::hourMarkTypeNames());
            break;
        case DialControl::MinuteMarkType:
            box->addItems(panel::minuteMarkTypeNames());
            break;
        case DialControl::MinuteMarkSize:
            box->addItems(panel::sizeNames(2));
            break;
        // Covers the remaining size controls and the colour controls; only the size controls get
        // items here.
        default:
            if (!isColour(control))
                box->addItems(panel::sizeNames(9));
            break;
        }
        m_lists[size_t(control)] = box;
        // The lambda captures the control, so one handler serves all twelve lists.
        connect(box, &QComboBox::currentIndexChanged, this, [this, control](int i) { onChosen(control, i); });
    }
}

// A row of a group: its caption names the first list; the others are named after it.
void DialPage::placeRow(QGridLayout* grid, int row, const QString& caption,
                        std::initializer_list<std::pair<DialControl, QString>> lists) {
    // Column 0 holds the caption, and the lists follow from column 1 on.
    int column = 1;
    bool first = true;
    for (const auto& [control, what] : lists) {
        QComboBox* box = m_lists[size_t(control)];
        if (first)
            grid->addWidget(buddyLabel(caption, box, grid->parentWidget()), row, 0);
        // Each list's accessible name is the row caption joined to its field word, for example the
        // hour-hand caption plus "颜色".
        box->setAccessibleName(caption + what);
        box->setAccessibleDescription(caption + what);
        grid->addWidget(box, row, column++);
        first = false;
    }
}

void DialPage::setColourMode(int screen_color) {
    const Updating guard(*this);
    for (QComboBox* box : m_lists)
        if (auto* c = qobject_cast<ColourList*>(box))
            c->fill(screen_color);
}

panel_struct* DialPage::window(ModelAddress* address) {
    const Selection::Node n = node();
    if (n.level != Level::Window)
        return nullptr;
    panel_struct* w = ModelAddress::of(n).windowIn(m_session.root());
    if (!w || w->panel_type != PanelDial)
        return nullptr;
    if (address)
        *address = ModelAddress::of(n);
    return w;
}

void DialPage::fill(Selection::Node) {
    const play_list_struct* pl = m_session.playList();
    // Uses the play list's colour mode, with 2 when there is no play list, as the clock page does.
    setColourMode(pl ? pl->screen_color : 2);
    const panel_struct* w = window();
    if (!w)
        return;
    const DialSettings d = DialSettings::load(*w);
    // Shows each list's stored value, looked up by its slot index read back as a DialControl.
    for (size_t i = 0; i < m_lists.size(); ++i)
        showIndex(m_lists[i], panel::dialValue(d, DialControl(i)));
}

void DialPage::onChosen(DialControl control, int index) {
    ModelAddress address;
    const panel_struct* w = window(&address);
    // -1 arrives when a list is cleared, for example while a colour list is refilled, and is
    // ignored.
    if (updating() || !w || index < 0)
        return;
    m_session.push(
        new DialSettingsCommand(m_session, address, panel::dialWith(DialSettings::load(*w), control, index)));
    // Each pick is a complete change, so its gesture ends at once.
    m_session.endGesture();
}

} // namespace ledsmith
