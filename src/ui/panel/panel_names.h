// Object names of the attribute panel "属性" and its controls, as outside tools and our tests find
// them: the control names of the original form, kept.
#pragma once

#include <QString>

namespace ledsmith::names {

// Each constant is a C++17 inline variable, so every file that includes this header shares one
// QString per name. Changing a value renames the control everywhere at once, and any lookup that
// still uses the old name will find nothing.
inline const QString pages = QStringLiteral("pgc1");
inline const QString strip = QStringLiteral("spnl_windows");
inline const QString panelBody = QStringLiteral("spl_left");

// Left strip.
inline const QString windowName = QStringLiteral("edt_win_name");
inline const QString windowX = QStringLiteral("edt_win_x");
inline const QString windowY = QStringLiteral("edt_win_y");
inline const QString windowWidth = QStringLiteral("edt_win_w");
inline const QString windowHeight = QStringLiteral("edt_win_h");

// Pages.
inline const QString screenPage = QStringLiteral("ts_display");
// Each page sets its own name in its constructor, as ProgramPage does with programPage. Qt does
// not require object names to be unique, so giving two controls the same value here would make a
// lookup by name ambiguous.
inline const QString programPage = QStringLiteral("ts_prg");
inline const QString imageTextPage = QStringLiteral("ts_img_txt");
inline const QString clockPage = QStringLiteral("ts_time");
inline const QString subtitlePage = QStringLiteral("ts_single");
inline const QString dialPage = QStringLiteral("ts_analog_2");

// Subtitle page.
inline const QString subtitleOpen = QStringLiteral("sbtn_open_single");
inline const QString subtitleSaveAs = QStringLiteral("sbtn_saveas_single");
inline const QString subtitleText = QStringLiteral("redt_single");
inline const QString subtitleEffect = QStringLiteral("cbb_tj_single");
inline const QString subtitleSpeed = QStringLiteral("cbb_speed_single");
inline const QString subtitleSpacing = QStringLiteral("edt_stay_single");
inline const QString subtitleLineStay = QStringLiteral("edt_single_enter_stay");
inline const QString subtitleSegments = QStringLiteral("cbb_v_align");
inline const QString subtitleVerticalAlign = QStringLiteral("cbb_align");
inline const QString subtitleRotation = QStringLiteral("cbb_rotate");

// Image-text page.
inline const QString imageTextFiles = QStringLiteral("strg1");
inline const QString imageTextOpenMenu = QStringLiteral("pm_open");
inline const QString imageTextEffect = QStringLiteral("cbb_tj");
inline const QString imageTextSpeed = QStringLiteral("cbb_speed");
inline const QString imageTextStay = QStringLiteral("edt_stay");
inline const QString imageTextFrameTime = QStringLiteral("edt_frame");
inline const QString imageTextFrames = QStringLiteral("edt_frames");
inline const QString imageTextNew = QStringLiteral("sbtn_new_txt");
inline const QString imageTextOpen = QStringLiteral("sbtn_open_txt");
inline const QString imageTextEdit = QStringLiteral("sbtn_edit");
inline const QString imageTextDelete = QStringLiteral("sbtn_del");

// Screen page.
inline const QString screenGrid = QStringLiteral("strgd_screen");
inline const QString screenSetting = QStringLiteral("btn_setting");

// Program page.
inline const QString byCount = QStringLiteral("rb_counts");
// countEdit and timeEdit reach their fields through the RangeSpinBox constructor, which takes the
// name as its first argument and sets it as the object name.
inline const QString countEdit = QStringLiteral("edt_counts");
inline const QString byTime = QStringLiteral("rb_time");
inline const QString timeEdit = QStringLiteral("edt_time");
inline const QString always = QStringLiteral("rb_always");
// scheduleGroup names the group's check box by dropping the first four characters of the group
// name and putting "chk_" in front: "grp_play_period" gives "chk_play_period". Both schedule names
// must therefore keep a four-character prefix, or the check box name is cut in the wrong place.
inline const QString playPeriod = QStringLiteral("grp_play_period");
inline const QString playTime = QStringLiteral("grp_play_time");
// frameGroup names the box that enableGroup switches on and off together with every child in it.
inline const QString frameGroup = QStringLiteral("grp_frame");
// The check box with this name sits beside the frameGroup box rather than inside it, so disabling
// the group leaves it clickable.
inline const QString frameCheck = QStringLiteral("chk_win_frame");
inline const QString frameSingle = QStringLiteral("rb_frame_single");
// framePatterns and frameColour are passed to the BorderPatternList and ColourList constructors,
// which set them as object names. The two dual-colour names go on controls that the program page
// hides but still lays out and fills.
inline const QString framePatterns = QStringLiteral("cbb_frame_single");
inline const QString frameDual = QStringLiteral("rb_frame_db");
inline const QString frameDualPatterns = QStringLiteral("cbb_frame_db");
inline const QString frameColour = QStringLiteral("cbb_frame_color");
inline const QString frameAction = QStringLiteral("cbb_action");
inline const QString frameSpeed = QStringLiteral("cbb_frame_speed");

// Clock page.
inline const QString clockSingle = QStringLiteral("rb_time_single");
inline const QString clockMulti = QStringLiteral("rb_time_multi");
inline const QString clockCustom = QStringLiteral("rb_time_custom");
inline const QString dateCheck = QStringLiteral("chk_date");
inline const QString weekCheck = QStringLiteral("chk_week");
inline const QString timeCheck = QStringLiteral("chk_time");
inline const QString dateStyle = QStringLiteral("cbb_date");
inline const QString weekStyle = QStringLiteral("cbb_week");
inline const QString timeStyle = QStringLiteral("cbb_time");
inline const QString dateColour = QStringLiteral("cbb_date_color");
inline const QString weekColour = QStringLiteral("cbb_week_color");
inline const QString timeColour = QStringLiteral("cbb_time_color");
inline const QString clockFont = QStringLiteral("cbb_font");
inline const QString clockSize = QStringLiteral("edt_size");
inline const QString alignLeft = QStringLiteral("btn_algin_left");
inline const QString alignCentre = QStringLiteral("btn_algin_center");
inline const QString alignRight = QStringLiteral("btn_algin_right");

// Dial page.
inline const QString hourMarkType = QStringLiteral("cbb_hour_mark_type");
inline const QString hourMarkSize = QStringLiteral("cbb_hour_mark_size");
inline const QString hourMarkColour = QStringLiteral("cbb_hour_mark_color");
inline const QString minuteMarkType = QStringLiteral("cbb_min_mark_type");
inline const QString minuteMarkSize = QStringLiteral("cbb_min_mark_size");
inline const QString minuteMarkColour = QStringLiteral("cbb_min_mark_color");
inline const QString hourHandSize = QStringLiteral("cbb_hour_size");
inline const QString hourHandColour = QStringLiteral("cbb_hour_color");
inline const QString minuteHandSize = QStringLiteral("cbb_min_size");
inline const QString minuteHandColour = QStringLiteral("cbb_min_color");
inline const QString secondHandSize = QStringLiteral("cbb_sec_size");
inline const QString secondHandColour = QStringLiteral("cbb_sec_color");

} // namespace ledsmith::names
