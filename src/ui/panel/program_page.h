// The panel's program page "节目": how the program plays (by count, by seconds, continuously), the
// hidden play-period and play-time groups, and the border group with its pattern, colour, effect
// and speed lists.
#pragma once

#include "ui/panel/panel_controls.h"
#include "ui/panel/panel_page.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace ledsmith {

class ProgramPage : public PanelPage {
    Q_OBJECT
public:
    explicit ProgramPage(EditorSession& session, QWidget* parent = nullptr);

    // The colour list follows the screen's colour mode.
    void setColourMode(int screen_color);
    QGroupBox* borderGroup() const { return grp_frame; }

protected:
    void fill(EditorCommands::Node node) override;

private:
    program_struct* program();
    int screenColour();
    void onPlayChoice(panel::PlayChoice choice);
    void onCount(int value);
    void onSeconds(int value);
    void onBorderSwitched(bool on);
    void onSingleFamily();
    void onPattern(int index);
    void onColour(int index);
    void onAction(int index);
    void onSpeed(int index);
    void pushBorder(const BorderSettings& b);
    void showPlayEnabling(panel::PlayChoice choice);

    QRadioButton* rb_counts;
    RangeSpinBox* edt_counts;
    QRadioButton* rb_time;
    RangeSpinBox* edt_time;
    QRadioButton* rb_always;
    QGroupBox* grp_play_period;
    QGroupBox* grp_play_time;
    QCheckBox* chk_win_frame;
    QGroupBox* grp_frame;
    QRadioButton* rb_frame_single;
    BorderPatternList* cbb_frame_single;
    QRadioButton* rb_frame_db;
    QComboBox* cbb_frame_db;
    ColourList* cbb_frame_color;
    QComboBox* cbb_action;
    QComboBox* cbb_frame_speed;
};

} // namespace ledsmith
