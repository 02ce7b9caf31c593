/*
 * Shows and edits the name of the selected screen, program or window, and the current window's
 * position and size, in a narrow form strip. fill() copies the model into the fields for a
 * selection node. The edit slots return early while updating() is true, so filling the fields
 * never writes back to the model. Names go to the session's rename(), geometry goes to
 * setGeometry(), and editingFinished on any field calls endGesture().
 */
#include "ui/panel/window_strip.h"

#include "ui/panel/panel_names.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace ledsmith {

using Level = Selection::Level;

// Each spin box takes its object name and range from the panel constants. The name field starts
// with a default window name that fill() replaces.
WindowStrip::WindowStrip(EditorSession& session, QWidget* parent) : PanelPage(session, parent) {
    setObjectName(names::strip);
    setFixedWidth(panel::kStripWidth);
    m_name = new QLineEdit(tr("窗口1"), this);
    m_name->setObjectName(names::windowName);
    m_x = new RangeSpinBox(names::windowX, panel::kWindowX, this);
    m_y = new RangeSpinBox(names::windowY, panel::kWindowY, this);
    m_w = new RangeSpinBox(names::windowWidth, panel::kWindowWidth, this);
    m_h = new RangeSpinBox(names::windowHeight, panel::kWindowHeight, this);

    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->addRow(buddyLabel(tr("名称 :"), m_name, this), m_name);
    form->addRow(buddyLabel(tr("起点X:"), m_x, this), m_x);
    form->addRow(buddyLabel(tr("起点Y:"), m_y, this), m_y);
    form->addRow(buddyLabel(tr("宽度:"), m_w, this), m_w);
    form->addRow(buddyLabel(tr("高度:"), m_h, this), m_h);

    // textEdited fires only on user edits, so the setText in fill() never renames anything.
    // valueChanged has no such split, which is why onGeometry() checks updating().
    connect(m_name, &QLineEdit::textEdited, this, &WindowStrip::onName);
    connect(m_x, &QSpinBox::valueChanged, this, [this](int v) { onGeometry(Field::Left, v); });
    connect(m_y, &QSpinBox::valueChanged, this, [this](int v) { onGeometry(Field::Top, v); });
    connect(m_w, &QSpinBox::valueChanged, this, [this](int v) { onGeometry(Field::Width, v); });
    connect(m_h, &QSpinBox::valueChanged, this, [this](int v) { onGeometry(Field::Height, v); });
    // A run of keystrokes or arrow clicks is one undo step; leaving the field ends it.
    connect(m_name, &QLineEdit::editingFinished, this, [this] { m_session.endGesture(); });
    for (RangeSpinBox* s : {m_x, m_y, m_w, m_h})
        connect(s, &QAbstractSpinBox::editingFinished, this, [this] { m_session.endGesture(); });
}

// Gives the playlist's current window only while a program or window is selected and the current
// program has at least one window. For a screen or empty selection, no programs, or no current
// window, it gives nullptr. The address is built from the current program and window indices, not
// from the selection node.
panel_struct* WindowStrip::currentWindow(ModelAddress* address) {
    const play_list_struct* pl = m_session.playList();
    if (!pl || pl->program_count == 0 || !pl->current_program || pl->current_program->window_count == 0)
        return nullptr;
    const Level level = node().level;
    if (level != Level::Program && level != Level::Window)
        return nullptr;
    const program_struct* p = pl->current_program;
    if (!p->current_window)
        return nullptr;
    if (address)
        *address = ModelAddress::ofWindow(pl->current_program_index, p->current_window_index);
    return p->current_window;
}

// The name is looked up through the node's own indices, while the geometry comes from
// currentWindow(), the playlist's current window.
void WindowStrip::fill(Selection::Node node) {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return;
    QString name;
    switch (node.level) {
    case Level::Screen:
        name = screenName(m_session.root());
        break;
    case Level::Program:
        if (const program_struct* p = pl->programAt(node.program))
            name = p->program_name.text();
        break;
    case Level::Window:
        if (const program_struct* p = pl->programAt(node.program))
            if (const panel_struct* w = p->windowAt(node.window))
                name = w->panel_name.text();
        break;
    case Level::None:
        break;
    }
    // Setting identical text is skipped, so the field's cursor and selection stay put when the
    // model did not change.
    if (m_name->text() != name)
        m_name->setText(name);
    // Only programs and windows can be renamed; a screen's name is shown read-only.
    m_name->setEnabled(node.level == Level::Program || node.level == Level::Window);

    const bool screen = node.level == Level::Screen;
    for (RangeSpinBox* s : {m_x, m_y, m_w, m_h})
        s->setEnabled(!screen && node.level != Level::None);
    // The screen shows its full extent at the origin. For example, a 128×32 screen reads 0, 0,
    // 128, 32, with the boxes disabled.
    if (screen) {
        m_x->showValue(0);
        m_y->showValue(0);
        m_w->showValue(pl->screen_width);
        m_h->showValue(pl->screen_height);
        return;
    }
    // With a program or window selected but no current window, the boxes keep their previous
    // values.
    if (const panel_struct* w = currentWindow()) {
        m_x->showValue(w->panel_left);
        m_y->showValue(w->panel_top);
        m_w->showValue(w->panel_width);
        m_h->showValue(w->panel_height);
    }
}

void WindowStrip::onName(const QString& text) {
    if (updating())
        return;
    // Screen and empty selections are ignored here as well, even though fill() already disables
    // the field for them.
    const Selection::Node n = node();
    if (n.level != Level::Program && n.level != Level::Window)
        return;
    m_session.rename(ModelAddress::of(n), text, true);
}

void WindowStrip::onGeometry(Field field, int value) {
    if (updating())
        return;
    ModelAddress address;
    panel_struct* w = currentWindow(&address);
    if (!w)
        return;
    // The whole stored geometry is loaded and one field is replaced, so the session always
    // receives all four values. For example, typing 40 into the width of a window at 0,0,64,16
    // sends 0,0,40,16.
    WindowGeometry g = WindowGeometry::load(*w);
    switch (field) {
    case Field::Left:
        g.left = value;
        break;
    case Field::Top:
        g.top = value;
        break;
    case Field::Width:
        g.width = value;
        break;
    case Field::Height:
        g.height = value;
        break;
    }
    // The session holds the window inside its area: a typed number beyond it may change nothing
    // (no step, no report), so the field is shown what the model holds.
    if (!m_session.setGeometry(address, g, true))
        load(node());
}

} // namespace ledsmith
