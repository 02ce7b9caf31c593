/*
 * Small helpers over the display model: a window kind's letter and name prefix, the 70 % size of a
 * new window, the process-wide clock, and the screen's shown name.
 */
#include "model/records.h"

#include "model/clock_source.h"

namespace ledsmith {

char panelKindLetter(int32_t panel_type) {
    switch (panel_type) {
    case PanelImageText:
        return 'B';
    case PanelClock:
        return 'C';
    case PanelSubtitle:
        return 'S';
    case PanelDial:
        return 'D';
    default:
        return 'U';
    }
}

QString panelKindPrefix(int32_t panel_type) {
    switch (panel_type) {
    case PanelImageText:
        return QStringLiteral("图文-");
    case PanelClock:
        return QStringLiteral("时间-");
    case PanelSubtitle:
        return QStringLiteral("字幕-");
    case PanelDial:
        return QStringLiteral("表盘-");
    default:
        return {};
    }
}

int32_t seventyPercent(int32_t dimension) {
    // 0.7 as a double is exactly 3152519739159347 / 2^52; the exact product truncated toward zero
    // is what the extended-precision multiplication gives for every screen size.
    __extension__ typedef __int128 wide;
    constexpr wide kNumerator = 3152519739159347;
    // Any int32_t times this numerator stays below 2^83, well inside 128 bits. For example, 10
    // gives 6, and -10 truncates toward zero to -6.
    const wide product = wide(dimension) * kNumerator;
    const wide q = product / (wide(1) << 52); // truncates toward zero
    return int32_t(q);
}

ClockSource& systemClock() {
    // Created on the first call and shared by every caller afterwards.
    static SystemClock clock;
    return clock;
}

QString screenName(const screen_list_struct& root) {
    const screen_struct* s = root.current_screen;
    if (!s)
        return {};
    const QString given = s->play_list ? s->play_list->screen_name_text : QString();
    // The play list's name wins when it is non-empty. With no current screen the result is empty.
    return given.isEmpty() ? s->screen_name.text() : given;
}

} // namespace ledsmith
