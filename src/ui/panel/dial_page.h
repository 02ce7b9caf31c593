// The panel's dial page "表盘": the shape, size and colour of the hour and minute marks and the
// width and colour of the three hands of an analogue clock window.
#pragma once

#include "ui/panel/panel_controls.h"
#include "ui/panel/panel_page.h"

#include <array>
#include <initializer_list>
#include <utility>

class QGridLayout;

namespace ledsmith {

class DialPage : public PanelPage {
    Q_OBJECT
public:
    explicit DialPage(EditorSession& session, QWidget* parent = nullptr);

    // LoadDialPage: every list shows its field of the current dial window.
    void loadDialPage() { load(node()); }
    void setColourMode(int screen_color);
    QComboBox* list(panel::DialControl control) const { return m_lists[size_t(control)]; }

protected:
    void fill(Selection::Node node) override;

private:
    void makeLists();
    void placeRow(QGridLayout* grid, int row, const QString& caption,
                  std::initializer_list<std::pair<panel::DialControl, QString>> lists);
    panel_struct* window(ModelAddress* address = nullptr);
    void onChosen(panel::DialControl control, int index);

    std::array<QComboBox*, 12> m_lists{};
};

} // namespace ledsmith
