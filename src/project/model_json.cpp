/*
 * Writes the model out in two forms. modelToJson nests the screen settings, programs, windows and
 * each window's files, clock or dial fields into one JSON object. modelToText writes one indented
 * line per program, window and file. Both walk the linked lists from first_* through next_* and
 * stop at the stored count or at a null link, whichever comes first. A model without a play list
 * gives an empty object or an empty string.
 */
#include "project/model_json.h"

#include "model/catalogue.h"
#include "model/records.h"
#include "project/project_reader.h"

#include <QJsonArray>

namespace ledsmith {

namespace {

// An unknown panel type falls back to "other", so both outputs still give every window a kind.
QString kindName(int t) {
    switch (t) {
    case PanelImageText:
        return QStringLiteral("image-text");
    case PanelClock:
        return QStringLiteral("clock");
    case PanelSubtitle:
        return QStringLiteral("subtitle");
    case PanelDial:
        return QStringLiteral("dial");
    default:
        return QStringLiteral("other");
    }
}

// Copies n raw bytes as JSON integers 0..255. The caller chooses n, which must not exceed the
// array.
QJsonArray bytes(const uint8_t* b, int n) {
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(int(b[i]));
    return a;
}

// Every file field is written whatever the window kind. The reader fills align, v_align, rotate
// and enter_stay only for subtitle windows, so for image-text windows they hold whatever the file
// record held by default.
QJsonObject fileJson(const file_struct& f) {
    return QJsonObject{{QStringLiteral("file_name"), f.file_name}, {QStringLiteral("in_action"), f.in_action},
                       {QStringLiteral("in_speed"), f.in_speed},   {QStringLiteral("stay"), f.stay},
                       {QStringLiteral("align"), f.align},         {QStringLiteral("v_align"), f.v_align},
                       {QStringLiteral("rotate"), f.rotate},       {QStringLiteral("enter_stay"), f.enter_stay}};
}

// Writes the placement fields every window shares, then one kind-specific member: "files" for
// image-text and subtitle, "clock" for clocks, "dial" for dials, and none for any other kind.
QJsonObject windowJson(const panel_struct& w) {
    QJsonObject o{{QStringLiteral("panel_name"), w.panel_name.text()}, {QStringLiteral("panel_type"), w.panel_type},
                  {QStringLiteral("kind"), kindName(w.panel_type)},    {QStringLiteral("panel_left"), w.panel_left},
                  {QStringLiteral("panel_top"), w.panel_top},          {QStringLiteral("panel_width"), w.panel_width},
                  {QStringLiteral("panel_height"), w.panel_height}};
    if (w.panel_type == PanelImageText || w.panel_type == PanelSubtitle) {
        QJsonArray files;
        const file_struct* f = w.first_file;
        // file_count caps the walk even when the list runs longer, and a null link ends it early.
        // So the array length is the smaller of the two.
        for (int i = 0; f && i < w.file_count; ++i, f = f->next_file)
            files.append(fileJson(*f));
        o.insert(QStringLiteral("files"), files);
    } else if (w.panel_type == PanelClock) {
        o.insert(QStringLiteral("clock"), QJsonObject{{QStringLiteral("action"), w.action},
                                                      {QStringLiteral("font_name"), w.font_name.text()},
                                                      {QStringLiteral("font_size"), w.font_size},
                                                      {QStringLiteral("font_para"), w.font_para},
                                                      {QStringLiteral("custom_com"), w.custom_com.text()},
                                                      {QStringLiteral("custom_str"), w.custom_str.text()},
                                                      {QStringLiteral("show_type"), w.show_type},
                                                      {QStringLiteral("date_show"), w.date_show},
                                                      {QStringLiteral("week_show"), w.week_show},
                                                      {QStringLiteral("time_show"), w.time_show},
                                                      {QStringLiteral("date_style"), w.date_style},
                                                      {QStringLiteral("week_style"), w.week_style},
                                                      {QStringLiteral("time_style"), w.time_style},
                                                      {QStringLiteral("date_color"), w.date_color},
                                                      {QStringLiteral("week_color"), w.week_color},
                                                      {QStringLiteral("time_color"), w.time_color}});
    } else if (w.panel_type == PanelDial) {
        // The lengths 7, 3, 3 and 3 match what the reader unpacks: four bytes from C03 plus three
        // from C46, then three bytes each from MT03, MS03 and LW03.
        o.insert(QStringLiteral("dial"), QJsonObject{{QStringLiteral("dial_color"), bytes(w.dial.dial_color, 7)},
                                                     {QStringLiteral("mark_type"), bytes(w.dial.mark_type, 3)},
                                                     {QStringLiteral("mark_size"), bytes(w.dial.mark_size, 3)},
                                                     {QStringLiteral("line_width"), bytes(w.dial.line_width, 3)}});
    }
    return o;
}

QJsonObject programJson(const program_struct& p) {
    QJsonObject o{{QStringLiteral("program_name"), p.program_name.text()},
                  {QStringLiteral("play_mode"), p.play_mode},
                  {QStringLiteral("play_counts"), p.play_counts},
                  {QStringLiteral("frame"), p.frame}};
    // Border fields appear only when frame is nonzero. Of the frame_action and frame_speed arrays
    // only element 0 is written; the reader fills each array with a single value.
    if (p.frame) {
        o.insert(QStringLiteral("frame_width"), p.frame_width);
        o.insert(QStringLiteral("frame_mode"), p.frame_mode);
        o.insert(QStringLiteral("frame_color"), p.frame_color);
        o.insert(QStringLiteral("frame_style"), p.frame_style);
        o.insert(QStringLiteral("frame_action"), p.frame_action[0]);
        o.insert(QStringLiteral("frame_speed"), p.frame_speed[0]);
    }
    QJsonArray windows;
    const panel_struct* w = p.first_window;
    for (int i = 0; w && i < p.window_count; ++i, w = w->next_window)
        windows.append(windowJson(*w));
    o.insert(QStringLiteral("windows"), windows);
    return o;
}

} // namespace

QJsonObject modelToJson(const screen_list_struct& root) {
    QJsonObject o;
    const play_list_struct* pl = root.playList();
    if (!pl)
        return o;
    // screen_b goes out as a flat array of bytes, not as the four packed Screen_B_n numbers of the
    // project file.
    QJsonArray b;
    for (uint8_t v : pl->screen_b)
        b.append(int(v));
    // screen_name and screen_w_max come from root.current_screen; every other field comes from the
    // play list.
    o.insert(QStringLiteral("screen"),
             QJsonObject{{QStringLiteral("screen_name"), root.current_screen->screen_name.text()},
                         {QStringLiteral("screen_name_text"), pl->screen_name_text},
                         {QStringLiteral("screen_width"), pl->screen_width},
                         {QStringLiteral("screen_height"), pl->screen_height},
                         {QStringLiteral("screen_control"), pl->screen_control},
                         {QStringLiteral("controller_id"), pl->controller_id},
                         {QStringLiteral("screen_type"), pl->screen_type},
                         {QStringLiteral("screen_com"), pl->screen_com},
                         {QStringLiteral("screen_com_b"), pl->screen_com_b},
                         {QStringLiteral("screen_color"), pl->screen_color},
                         {QStringLiteral("screen_oe"), pl->screen_oe},
                         {QStringLiteral("screen_da"), pl->screen_da},
                         {QStringLiteral("screen_w_max"), root.current_screen->screen_w_max},
                         {QStringLiteral("screen_b_mode"), pl->screen_b_mode},
                         {QStringLiteral("screen_b"), b},
                         {QStringLiteral("prj_file"), pl->prj_file}});
    QJsonArray programs;
    const program_struct* p = pl->first_program;
    // Programs keep list order, which is also the order the text form prints them in.
    for (int i = 0; p && i < pl->program_count; ++i, p = p->next_program)
        programs.append(programJson(*p));
    o.insert(QStringLiteral("programs"), programs);
    return o;
}

QString modelToText(const screen_list_struct& root) {
    const play_list_struct* pl = root.playList();
    if (!pl)
        return {};
    // screen_color is taken modulo 3 to pick a colour name: 4 gives 双色.
    static const char* const colours[3] = {"单色", "双色", "三基色"};
    QString s;
    // The first line reads "name  width*height , colour  control  type", e.g. "屏幕  64*32 , 单色
    // ctrl  type".
    s += QStringLiteral("%1  %2*%3 , %4  %5  %6\n")
             .arg(screenName(root))
             .arg(pl->screen_width)
             .arg(pl->screen_height)
             .arg(QString::fromUtf8(colours[pl->screen_color % 3]), pl->screen_control, pl->screen_type);
    const program_struct* p = pl->first_program;
    for (int i = 0; p && i < pl->program_count; ++i, p = p->next_program) {
        s += QStringLiteral("  %1").arg(p->program_name.text());
        if (p->frame)
            s += QStringLiteral("  [border %1, width %2]").arg(p->frame_style).arg(p->frame_width);
        s += QLatin1Char('\n');
        const panel_struct* w = p->first_window;
        for (int j = 0; w && j < p->window_count; ++j, w = w->next_window) {
            // One line per window: name, kind in brackets, then left,top and width x height, e.g.
            // "    时钟  (clock)  0,0 64x16".
            s += QStringLiteral("    %1  (%2)  %3,%4 %5x%6\n")
                     .arg(w->panel_name.text(), kindName(w->panel_type))
                     .arg(w->panel_left)
                     .arg(w->panel_top)
                     .arg(w->panel_width)
                     .arg(w->panel_height);
            // Files are listed for any window that has them. A subtitle's in_action prints as a
            // direction (nonzero 右移, zero 左移); any other kind's prints as the effect name.
            const file_struct* f = w->first_file;
            for (int k = 0; f && k < w->file_count; ++k, f = f->next_file)
                s += QStringLiteral("      %1  [%2]\n")
                         .arg(f->file_name, w->panel_type == PanelSubtitle
                                                ? (f->in_action ? QStringLiteral("右移") : QStringLiteral("左移"))
                                                : effectName(f->in_action));
        }
    }
    return s;
}

// Each OpenResult has its own name; a value outside the enum gives an empty string.
QString openResultName(OpenResult r) {
    switch (r) {
    case OpenResult::Opened:
        return QStringLiteral("opened");
    case OpenResult::NotAProject:
        return QStringLiteral("not-a-project");
    case OpenResult::BadVersion:
        return QStringLiteral("bad-version");
    case OpenResult::Damaged:
        return QStringLiteral("damaged");
    case OpenResult::TooLarge:
        return QStringLiteral("too-large");
    }
    return {};
}

} // namespace ledsmith
