// The panel's screen page "显示屏": the summary grid of controller, size and colours, line and
// project file, and "设置屏参", which asks the main window for its screen-parameter command.
#pragma once

#include "ui/panel/panel_page.h"

class QPushButton;
class QTableWidget;

namespace ledsmith {

class ScreenPage : public PanelPage {
    Q_OBJECT
public:
    explicit ScreenPage(EditorSession& session, QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_screenGrid; }
    QString summary(int row) const;

Q_SIGNALS:
    void screenParametersRequested();

protected:
    void fill(Selection::Node node) override;

private:
    QTableWidget* m_screenGrid;
    QPushButton* m_parametersButton;
};

} // namespace ledsmith
