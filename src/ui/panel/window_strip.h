// The attribute panel's left strip `spnl_windows`: the selected element's name and the geometry of
// the current window. Moves are stored at once; size edits are stored at once too but rendered
// once, 200 ms after the last change (`tmr_key`).
#pragma once

#include "ui/panel/panel_controls.h"
#include "ui/panel/panel_page.h"

#include <QTimer>

class QLineEdit;

namespace ledsmith {

class WindowStrip : public PanelPage {
    Q_OBJECT
public:
    explicit WindowStrip(EditorSession& session, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    RangeSpinBox* xEdit() const { return m_x; }
    RangeSpinBox* yEdit() const { return m_y; }
    RangeSpinBox* widthEdit() const { return m_w; }
    RangeSpinBox* heightEdit() const { return m_h; }
    QTimer& renderTimer() { return m_renderTimer; }

    // The geometry changed elsewhere (a canvas drag, undo): a size typed a moment ago is rendered
    // now rather than left waiting.
    void geometryChangedElsewhere();
    bool pushing() const { return m_pushing; }

protected:
    void fill(EditorCommands::Node node) override;

private:
    enum class Field { Left, Top, Width, Height };
    void onName(const QString& text);
    void onGeometry(Field field, int value);
    void renderCurrentWindow();
    panel_struct* currentWindow(ModelAddress* address = nullptr);

    QLineEdit* m_name;
    RangeSpinBox* m_x;
    RangeSpinBox* m_y;
    RangeSpinBox* m_w;
    RangeSpinBox* m_h;
    QTimer m_renderTimer;
    bool m_pushing = false;
};

} // namespace ledsmith
