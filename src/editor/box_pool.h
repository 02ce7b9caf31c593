// The canvas's fixed pool of 16 window boxes, kept headless: which box shows which window, where,
// and whether it is visible and selected. The canvas widget follows the changes.
#pragma once

#include "model/editing.h"

#include <QObject>

#include <array>

namespace ledsmith {

struct panel_struct;

class BoxPool : public QObject {
    Q_OBJECT
public:
    static constexpr int kSize = kMaxWindowsPerProgram;
    struct Box {
        bool visible = false;
        bool selected = false;
        panel_struct* window = nullptr;
        int left = 0, top = 0, width = 0, height = 0;
    };

    using QObject::QObject;

    const Box& box(int i) const { return m_boxes.at(size_t(i)); }
    int visibleCount() const;
    int firstHidden() const;

    // Binds box i to a window, gives it the window's geometry and shows it.
    void bind(int i, panel_struct& w);
    void hide(int i);
    void setSelected(int i, bool selected);
    void deselectAll();
    void setGeometry(int i, int left, int top, int width, int height);
    // Hides every box (a new project).
    void reset();

Q_SIGNALS:
    void boxChanged(int index);

private:
    std::array<Box, kSize> m_boxes{};
};

} // namespace ledsmith
