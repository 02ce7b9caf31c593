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
    QGroupBox* borderGroup() const { return m_borderGroup; }

protected:
    void fill(Selection::Node node) override;

private:
    QGroupBox* makePlayGroup();
    QWidget* makeBorder();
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

    QRadioButton* m_countsRadio;
    RangeSpinBox* m_countsEdit;
    QRadioButton* m_timeRadio;
    RangeSpinBox* m_timeEdit;
    QRadioButton* m_alwaysRadio;
    QGroupBox* m_playPeriodGroup;
    QGroupBox* m_playTimeGroup;
    QCheckBox* m_borderCheck;
    QGroupBox* m_borderGroup;
    QRadioButton* m_singleBorderRadio;
    BorderPatternList* m_singleBorderBox;
    QRadioButton* m_dualBorderRadio;
    QComboBox* m_dualBorderBox;
    ColourList* m_borderColourBox;
    QComboBox* m_borderEffectBox;
    QComboBox* m_borderSpeedBox;
};

} // namespace ledsmith
