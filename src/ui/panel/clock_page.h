// The panel's clock page "时间": what a digital clock window shows (date, weekday, time; each with
// a style and a colour), on one line, several lines or in a custom layout, its font, size and
// alignment. The page never lets the layout be typed: it generates it from these choices.
#pragma once

#include "ui/panel/panel_controls.h"
#include "ui/panel/panel_page.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace ledsmith {

class ClockPage : public PanelPage {
    Q_OBJECT
public:
    explicit ClockPage(EditorSession& session, QWidget* parent = nullptr);

    // LoadClockPage: the controls show the current clock window.
    void loadClockPage() { load(node()); }
    void setColourMode(int screen_color);

protected:
    void fill(Selection::Node node) override;

private:
    QGroupBox* makeTypeGroup();
    QGroupBox* makePartsGroup();
    QGroupBox* makeFontGroup();
    panel_struct* window(ModelAddress* address = nullptr);
    int screenColour();
    panel::ClockChoices choices() const;
    void push(const ClockSettings& s, bool mergeable = false);
    void runGenerator();
    void onDateStyle(int index);
    void onWeekStyle(int index);
    void onTimeStyle(int index);
    void onFont(int index);
    void onSize(int value);
    void onAlignment(int id);

    QRadioButton* m_timeSingleRadio;
    QRadioButton* m_timeMultiRadio;
    QRadioButton* m_timeCustomRadio;
    QCheckBox* m_dateCheck;
    QCheckBox* m_weekCheck;
    QCheckBox* m_timeCheck;
    QComboBox* m_dateBox;
    QComboBox* m_weekBox;
    QComboBox* m_timeBox;
    ColourList* m_dateColorBox;
    ColourList* m_weekColorBox;
    ColourList* m_timeColorBox;
    QComboBox* m_fontBox;
    RangeSpinBox* m_sizeEdit;
    QButtonGroup* m_alignment;
};

} // namespace ledsmith
