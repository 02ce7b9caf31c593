// What the attribute panel "属性" shows and what its controls write, without widgets: the ranges of
// its number fields, the texts of its lists, and for each control the new value of the field group
// its command stores. The pages only wire these to their controls.
#pragma once

#include "model/field_groups.h"

#include <QString>
#include <QStringList>

namespace ledsmith::panel {

// A number field's range and the value it starts with.
struct Range {
    int min;
    int max;
    int initial;
    int clamp(int v) const { return v < min ? min : (v > max ? max : v); }
};

inline constexpr Range kWindowX{0, 1000, 0};
inline constexpr Range kWindowY{0, 1000, 0};
inline constexpr Range kWindowWidth{0, 3072, 50};
inline constexpr Range kWindowHeight{0, 256, 50};
inline constexpr Range kPlayCount{1, 255, 1};
inline constexpr Range kPlaySeconds{1, 65535, 1};
inline constexpr Range kClockFontSize{8, 24, 8};
// The panel's docked height.
inline constexpr int kPanelHeight = 224;
// The left strip's width.
inline constexpr int kStripWidth = 153;

// ---- Screen page ------------------------------------------------------------------------------

// The screen's width and height move in steps of 8, from 8 up to the controller model's maximum.
inline constexpr int kScreenSizeStep = 8;
// A typed screen size as the field takes it when it is left: the nearest allowed value, the
// allowed values being the steps up to the maximum and the maximum itself (a step is preferred on
// a tie); below the first step it is 8, above the maximum the maximum.
int screenSizeTyped(int value, int maximum);

// "单色", "双色", "三基色" for colour modes 0, 1, 2 (the tree's wording); the mode taken modulo 3.
QString colourModeName(int screen_color);
QStringList screenSummaryTitles();
// Column 1 of the summary grid: controller, size and colours, line, project file.
QStringList screenSummary(const play_list_struct& pl);

// ---- Lists shared by the pages ----------------------------------------------------------------

// The colour names of a screen's colour list: "红"; "红", "绿", "黄"; or all seven.
QStringList colourNames(int screen_color);
// "1(最快)", "2" ... "15", "16(最慢)".
QStringList speedNames();

// ---- Program page -----------------------------------------------------------------------------

enum class PlayChoice { ByCount = 1, ByTime = 2, Always = 3 };

// What the play-mode controls show for a program: which radio is on, the two numbers and which
// number field is enabled.
struct PlayView {
    PlayChoice choice = PlayChoice::ByCount;
    int count = 1;
    int seconds = 1;
    bool countEnabled = true;
    bool timeEnabled = false;
};
PlayView playView(const PlaySettings& s, int shownCount, int shownSeconds);
// A radio clicked: by count and continuous keep the count, by time the seconds.
PlaySettings playSettings(PlayChoice choice, int count, int seconds);

QStringList borderActionNames(); // "静止", "顺时针转动", "逆时针转动"
// Items of the single-colour pattern list: their thickness texts.
QStringList borderPatternTexts();
inline constexpr int kBorderSpeedDefault = 7;

// The border switched on (with the pattern the list shows) or off.
BorderSettings borderSwitched(const BorderSettings& b, bool on, int patternIndex, int screen_color);
// BuildBorderPattern: single-colour family, pattern `style`, width from its text (at most 8), the
// pattern rows rebuilt in the border's colour.
BorderSettings borderWithPattern(const BorderSettings& b, int style, int screen_color);
// A colour chosen: stored, then the pattern rebuilt in it.
BorderSettings borderWithColour(const BorderSettings& b, int colour, int patternIndex, int screen_color);

// How the border moves: the four action and the four speed bytes, written together.
struct BorderMotion {
    std::array<uint8_t, 4> frame_action{1, 1, 1, 1};
    std::array<uint8_t, 4> frame_speed{0, 0, 0, 0};
    bool operator==(const BorderMotion&) const = default;
    static BorderMotion load(const program_struct& p) { return {p.frame_action, p.frame_speed}; }
    void store(program_struct& p) const {
        p.frame_action = frame_action;
        p.frame_speed = frame_speed;
    }
};
BorderMotion borderWithAction(BorderMotion m, int action);
BorderMotion borderWithSpeed(BorderMotion m, int speed);

// ---- Clock page -------------------------------------------------------------------------------

QStringList dateStyleNames();
QStringList weekStyleNames();
QStringList timeStyleNames();

// The clock page's choices as its controls hold them.
struct ClockChoices {
    int type = 0; // 0 单行, 1 多行, 2 自定义
    bool date = false, week = false, time = true;
    int dateStyle = 0, weekStyle = 0, timeStyle = 0;
    int dateColour = 0, weekColour = 0, timeColour = 0;
};
ClockChoices clockChoices(const ClockSettings& s);

// The format generator: the type is stored; for single and several lines the shows, styles and
// colours are stored and the layout is generated; custom keeps the layout and the other choices.
ClockSettings generateClock(ClockSettings s, const ClockChoices& c, int screen_color);
// A style list changed: its field is stored (custom type included), then the generator runs.
ClockSettings clockWithDateStyle(ClockSettings s, ClockChoices c, int style, int screen_color);
ClockSettings clockWithTimeStyle(ClockSettings s, ClockChoices c, int style, int screen_color);
// The weekday style: stored, and the weekday names of the glyph table replaced (the layout does
// not depend on the style, so the generator does not run).
ClockSettings clockWithWeekStyle(ClockSettings s, int style);

enum class Alignment { None = -1, Left = 0, Centre = 1, Right = 2 };
// The alignment whose bit is set: left before centre before right.
Alignment clockAlignment(uint8_t font_para);
// The alignment bits replaced; the low four bits kept.
uint8_t withAlignment(uint8_t font_para, Alignment a);

// ---- Dial page --------------------------------------------------------------------------------

enum class DialControl {
    HourMarkType,
    HourMarkSize,
    HourMarkColour,
    MinuteMarkType,
    MinuteMarkSize,
    MinuteMarkColour,
    HourHandSize,
    HourHandColour,
    MinuteHandSize,
    MinuteHandColour,
    SecondHandSize,
    SecondHandColour,
};
QStringList hourMarkTypeNames();   // "圆形", "数字"
QStringList minuteMarkTypeNames(); // "圆形"
QStringList sizeNames(int count);  // "0" ... count - 1
// The hour marks' two classes are set together; the lists show class 1.
DialSettings dialWith(DialSettings d, DialControl control, int value);
int dialValue(const DialSettings& d, DialControl control);
// How many items the control's list has (colour lists: the screen's colour count).
int dialItemCount(DialControl control, int screen_color);

} // namespace ledsmith::panel
