/*
 * Turns the attribute panel's control values into model field groups and the texts of its lists.
 * Colour lists depend on the screen colour mode, which is reduced modulo 3 so that negative or
 * larger modes still pick one of three cases. Border and clock changes run the model's own
 * builders, buildFramePattern and buildClockFormat, on a fresh scratch record that holds only the
 * group's fields, and read the result back. Numbers from controls are clamped through the Range
 * constants, and negative indices become 0.
 */
#include "editor/panel_rules.h"

#include "model/border.h"
#include "model/border_pictures.h"
#include "model/palette.h"
#include "render/clock_render.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>

namespace ledsmith::panel {

namespace {

// Texts the panel shows; those marked for translation come out in the interface language.
QStringList list(std::initializer_list<const char*> items) {
    // Each text is looked up under the "PanelRules" context; a text with no translation comes back
    // unchanged.
    QStringList out;
    for (const char* s : items)
        out << QCoreApplication::translate("PanelRules", s);
    return out;
}

// The border group's rules run on a scratch program so the model's own pattern builder decides.
BorderSettings rebuilt(const BorderSettings& b, int screen_color) {
    // The scratch program is default-constructed and only the border fields are stored into it.
    // Only those fields are loaded back, so the scratch's other fields cannot leak into the
    // result.
    auto scratch = std::make_unique<program_struct>();
    b.store(*scratch);
    buildFramePattern(*scratch, screen_color);
    return BorderSettings::load(*scratch);
}

} // namespace

QString colourModeName(int screen_color) {
    // Adding 3 before the second modulo keeps negative modes in range: -1 gives (-1 % 3 + 3) % 3 =
    // 2, 三基色, and 4 gives 1, 双色.
    switch (((screen_color % 3) + 3) % 3) {
    case 0:
        return QCoreApplication::translate("PanelRules", "单色");
    case 1:
        return QCoreApplication::translate("PanelRules", "双色");
    default:
        return QCoreApplication::translate("PanelRules", "三基色");
    }
}

int screenSizeTyped(int value, int maximum) {
    const int max = std::max(kScreenSizeStep, maximum);
    if (value >= max)
        return max;
    if (value <= kScreenSizeStep)
        return kScreenSizeStep;
    // Rounds half up to a multiple of 8, capped at the largest multiple not above the maximum. For
    // example, 12 gives 16/8*8 = 16, and 11 gives 15/8*8 = 8.
    const int step = std::clamp((value + kScreenSizeStep / 2) / kScreenSizeStep * kScreenSizeStep, kScreenSizeStep,
                                max / kScreenSizeStep * kScreenSizeStep);
    // The strict comparison gives ties to the step. With a maximum of 1004, 1002 gives step 1000,
    // and the distances are 2 and 2, so the result is 1000; 1003 has distance 1 to the maximum
    // against 3 to the step, so it becomes 1004.
    return max - value < std::abs(value - step) ? max : step;
}

QStringList screenSummaryTitles() {
    return list({QT_TRANSLATE_NOOP("PanelRules", "控制器型号"), QT_TRANSLATE_NOOP("PanelRules", "显示屏规格"),
                 QT_TRANSLATE_NOOP("PanelRules", "通信模式"), QT_TRANSLATE_NOOP("PanelRules", "播放文件")});
}

// The four entries line up with screenSummaryTitles.
QStringList screenSummary(const play_list_struct& pl) {
    return {
        pl.screen_control,
        QStringLiteral("%1*%2 , %3").arg(pl.screen_width).arg(pl.screen_height).arg(colourModeName(pl.screen_color)),
        QCoreApplication::translate("PanelRules", "%1 , 波特率 %2").arg(pl.screen_com, pl.screen_com_b), pl.prj_file};
}

QStringList colourNames(int screen_color) {
    const QStringList all = list({QT_TRANSLATE_NOOP("PanelRules", "红"), QT_TRANSLATE_NOOP("PanelRules", "绿"),
                                  QT_TRANSLATE_NOOP("PanelRules", "蓝"), QT_TRANSLATE_NOOP("PanelRules", "黄"),
                                  QT_TRANSLATE_NOOP("PanelRules", "青"), QT_TRANSLATE_NOOP("PanelRules", "紫"),
                                  QT_TRANSLATE_NOOP("PanelRules", "白")});
    // In mode 1 the list is red, green, yellow, so yellow is at position 2 here but position 3 in
    // the full list.
    switch (((screen_color % 3) + 3) % 3) {
    case 0:
        return {all[0]};
    case 1:
        return {all[0], all[1], all[3]};
    default:
        return all;
    }
}

QStringList speedNames() {
    // Sixteen items; position 0 is speed 1, the fastest.
    QStringList out{QCoreApplication::translate("PanelRules", "1(最快)")};
    for (int i = 2; i <= 15; ++i)
        out << QString::number(i);
    out << QCoreApplication::translate("PanelRules", "16(最慢)");
    return out;
}

PlayView playView(const PlaySettings& s, int shownCount, int shownSeconds) {
    PlayView v;
    // The shown numbers fill the field that the mode does not drive. For example, mode 2 with
    // play_counts 30 gives seconds 30, while count stays the clamped shown count.
    v.count = kPlayCount.clamp(shownCount);
    v.seconds = kPlaySeconds.clamp(shownSeconds);
    // Both fields start disabled, and continuous play leaves them so.
    v.countEnabled = v.timeEnabled = false;
    switch (s.play_mode) {
    case 2:
        v.choice = PlayChoice::ByTime;
        v.seconds = kPlaySeconds.clamp(s.play_counts);
        v.timeEnabled = true;
        break;
    case 3:
        // Continuous play keeps a count; the field shows it, disabled.
        v.choice = PlayChoice::Always;
        v.count = kPlayCount.clamp(s.play_counts);
        break;
    // Any mode other than 2 or 3, including 0, reads as by count; a stored count of 0 is shown as
    // 1.
    default:
        v.choice = PlayChoice::ByCount;
        v.count = kPlayCount.clamp(s.play_counts);
        v.countEnabled = true;
        break;
    }
    return v;
}

PlaySettings playSettings(PlayChoice choice, int count, int seconds) {
    PlaySettings s;
    s.play_mode = uint8_t(choice);
    // One field holds either number: seconds for by time, clamped to 1..65535, otherwise the
    // count, clamped to 1..255.
    s.play_counts = choice == PlayChoice::ByTime ? kPlaySeconds.clamp(seconds) : kPlayCount.clamp(count);
    return s;
}

QStringList borderActionNames() {
    return list({QT_TRANSLATE_NOOP("PanelRules", "静止"), QT_TRANSLATE_NOOP("PanelRules", "顺时针转动"),
                 QT_TRANSLATE_NOOP("PanelRules", "逆时针转动")});
}

QStringList borderPatternTexts() {
    QStringList out;
    // The thickness texts are taken as Latin-1 and are not translated.
    for (const char* t : kSingleColourThickness)
        out << QString::fromLatin1(t);
    return out;
}

BorderSettings borderSwitched(const BorderSettings& b, bool on, int patternIndex, int screen_color) {
    // Switching the border off only clears frame, so the pattern, colour and motion stay stored;
    // switching it on rebuilds the pattern anyway.
    if (!on) {
        BorderSettings off = b;
        off.frame = 0;
        return off;
    }
    BorderSettings s = b;
    s.frame = 1;
    return borderWithPattern(s, patternIndex, screen_color);
}

BorderSettings borderWithPattern(const BorderSettings& b, int style, int screen_color) {
    BorderSettings s = b;
    // The mode is forced to 1, and a style outside 0..kSingleColourBorderCount-1 (for example -1)
    // becomes pattern 0.
    s.frame_mode = 1;
    s.frame_style = uint8_t(style < 0 || style >= kSingleColourBorderCount ? 0 : style);
    return rebuilt(s, screen_color);
}

BorderSettings borderWithColour(const BorderSettings& b, int colour, int patternIndex, int screen_color) {
    BorderSettings s = b;
    // The colour is stored before the rebuild so the pattern rows come out in it.
    s.frame_color = uint8_t(colour < 0 ? 0 : colour);
    return borderWithPattern(s, patternIndex, screen_color);
}

BorderMotion borderWithAction(BorderMotion m, int action) {
    // All four sides get the same action; a negative index becomes 0. The speed setter below works
    // the same way.
    m.frame_action.fill(uint8_t(action < 0 ? 0 : action));
    return m;
}

BorderMotion borderWithSpeed(BorderMotion m, int speed) {
    m.frame_speed.fill(uint8_t(speed < 0 ? 0 : speed));
    return m;
}

QStringList dateStyleNames() {
    return list({"2012年03月17日", "12年03月17日", "03月17日", "2012-03-17", "03/17/2012"});
}

QStringList weekStyleNames() {
    return list({"星期一", "礼拜一", "周一", "Monday", "Mon"});
}

QStringList timeStyleNames() {
    return list({"12:37:56", "13时37分56秒"});
}

ClockChoices clockChoices(const ClockSettings& s) {
    ClockChoices c;
    // Any stored type other than 0 or 1 reads as custom (2).
    c.type = s.show_type == 0 || s.show_type == 1 ? s.show_type : 2;
    c.date = s.date_show;
    c.week = s.week_show;
    c.time = s.time_show;
    c.dateStyle = s.date_style;
    c.weekStyle = s.week_style;
    c.timeStyle = s.time_style;
    c.dateColour = s.date_color;
    c.weekColour = s.week_color;
    c.timeColour = s.time_color;
    return c;
}

ClockSettings generateClock(ClockSettings s, const ClockChoices& c, int screen_color) {
    s.show_type = uint8_t(c.type);
    // Custom stores only its type and keeps every other field, including the layout in custom_com.
    if (c.type != 0 && c.type != 1)
        return s;
    s.date_show = c.date;
    s.week_show = c.week;
    s.time_show = c.time;
    s.date_style = uint8_t(c.dateStyle);
    s.week_style = uint8_t(c.weekStyle);
    s.time_style = uint8_t(c.timeStyle);
    s.date_color = uint8_t(c.dateColour);
    s.week_color = uint8_t(c.weekColour);
    s.time_color = uint8_t(c.timeColour);
    // buildClockFormat sees a scratch window holding only the clock fields, and only its returned
    // layout is kept.
    auto scratch = std::make_unique<panel_struct>();
    s.store(*scratch);
    s.custom_com = buildClockFormat(*scratch, screen_color);
    return s;
}

ClockSettings clockWithDateStyle(ClockSettings s, ClockChoices c, int style, int screen_color) {
    // The style goes into both the settings and the choices: custom returns early from the
    // generator and still keeps the new style, while the other types regenerate with the same
    // value.
    s.date_style = uint8_t(style);
    c.dateStyle = style;
    return generateClock(s, c, screen_color);
}

ClockSettings clockWithTimeStyle(ClockSettings s, ClockChoices c, int style, int screen_color) {
    s.time_style = uint8_t(style);
    c.timeStyle = style;
    return generateClock(s, c, screen_color);
}

ClockSettings clockWithWeekStyle(ClockSettings s, int style) {
    s.week_style = uint8_t(style);
    s.custom_str = replaceWeekdayNames(s.custom_str, style);
    return s;
}

Alignment clockAlignment(uint8_t font_para) {
    // The bits are tested highest first, so 0xC0 reads as Left.
    if (font_para & 0x80)
        return Alignment::Left;
    if (font_para & 0x40)
        return Alignment::Centre;
    if (font_para & 0x20)
        return Alignment::Right;
    return Alignment::None;
}

uint8_t withAlignment(uint8_t font_para, Alignment a) {
    static constexpr uint8_t bits[3] = {0x80, 0x40, 0x20};
    // Bits 4 to 7 are cleared and the chosen bit is set. For example, 0x93 with Right gives 0x03 |
    // 0x20 = 0x23. None is never used as an index.
    const uint8_t low = font_para & 0x0F;
    return a == Alignment::None ? low : uint8_t(low | bits[int(a)]);
}

QStringList hourMarkTypeNames() {
    return list({QT_TRANSLATE_NOOP("PanelRules", "圆形"), QT_TRANSLATE_NOOP("PanelRules", "数字")});
}

QStringList minuteMarkTypeNames() {
    return list({QT_TRANSLATE_NOOP("PanelRules", "圆形")});
}

QStringList sizeNames(int count) {
    QStringList out;
    // A count of 0 or less gives an empty list.
    for (int i = 0; i < count; ++i)
        out << QString::number(i);
    return out;
}

DialSettings dialWith(DialSettings d, DialControl control, int value) {
    // Hour marks write classes 0 and 1 together and minute marks write class 2. Hand sizes go to
    // line_width 0 to 2 and hand colours to dial_color 3 to 5.
    const auto v = uint8_t(value < 0 ? 0 : value);
    dial_bytes& b = d.dial;
    switch (control) {
    case DialControl::HourMarkType:
        b.mark_type[0] = b.mark_type[1] = v;
        break;
    case DialControl::HourMarkSize:
        b.mark_size[0] = b.mark_size[1] = v;
        break;
    case DialControl::HourMarkColour:
        b.dial_color[0] = b.dial_color[1] = v;
        break;
    case DialControl::MinuteMarkType:
        b.mark_type[2] = v;
        break;
    case DialControl::MinuteMarkSize:
        b.mark_size[2] = v;
        break;
    case DialControl::MinuteMarkColour:
        b.dial_color[2] = v;
        break;
    case DialControl::HourHandSize:
        b.line_width[0] = v;
        break;
    case DialControl::HourHandColour:
        b.dial_color[3] = v;
        break;
    case DialControl::MinuteHandSize:
        b.line_width[1] = v;
        break;
    case DialControl::MinuteHandColour:
        b.dial_color[4] = v;
        break;
    case DialControl::SecondHandSize:
        b.line_width[2] = v;
        break;
    case DialControl::SecondHandColour:
        b.dial_color[5] = v;
        break;
    }
    return d;
}

int dialValue(const DialSettings& d, DialControl control) {
    const dial_bytes& b = d.dial;
    switch (control) {
    case DialControl::HourMarkType:
        // Hour marks are read from class 1, the class the lists show.
        return b.mark_type[1];
    case DialControl::HourMarkSize:
        return b.mark_size[1];
    case DialControl::HourMarkColour:
        return b.dial_color[1];
    case DialControl::MinuteMarkType:
        return b.mark_type[2];
    case DialControl::MinuteMarkSize:
        return b.mark_size[2];
    case DialControl::MinuteMarkColour:
        return b.dial_color[2];
    case DialControl::HourHandSize:
        return b.line_width[0];
    case DialControl::HourHandColour:
        return b.dial_color[3];
    case DialControl::MinuteHandSize:
        return b.line_width[1];
    case DialControl::MinuteHandColour:
        return b.dial_color[4];
    case DialControl::SecondHandSize:
        return b.line_width[2];
    case DialControl::SecondHandColour:
        return b.dial_color[5];
    }
    // Reached only for a value outside the enum.
    return 0;
}

int dialItemCount(DialControl control, int screen_color) {
    switch (control) {
    case DialControl::HourMarkType:
        return 2;
    case DialControl::MinuteMarkType:
        return 1;
    case DialControl::MinuteMarkSize:
        return 2;
    case DialControl::HourMarkSize:
    case DialControl::HourHandSize:
    case DialControl::MinuteHandSize:
    case DialControl::SecondHandSize:
        return 9;
    default:
        // Every colour control takes its count from the palette of the screen's colour mode.
        return paletteSize(screen_color);
    }
}

} // namespace ledsmith::panel
