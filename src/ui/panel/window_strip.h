// The attribute panel's left strip `spnl_windows`: the selected element's name and the geometry of
// the current window. Every typed value is stored at once; a run of keystrokes is one undo step (the
// canvas decides when the new size is rendered).
#pragma once

#include "ui/panel/panel_controls.h"
#include "ui/panel/panel_page.h"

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

protected:
    void fill(Selection::Node node) override;

private:
    enum class Field { Left, Top, Width, Height };
    void onName(const QString& text);
    void onGeometry(Field field, int value);
    panel_struct* currentWindow(ModelAddress* address = nullptr);

    QLineEdit* m_name;
    RangeSpinBox* m_x;
    RangeSpinBox* m_y;
    RangeSpinBox* m_w;
    RangeSpinBox* m_h;
};

} // namespace ledsmith
