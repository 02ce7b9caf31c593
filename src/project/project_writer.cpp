/*
 * Turns the current screen of a project model into an XML project document and saves it.
 * projectDocument writes a comment line from systemDescription and the save time, then nests
 * Media, Screen, Program and Panel elements. Each panel ends with File elements or a single
 * Attribute element, depending on its type. The per-level helpers only add attributes or children
 * to the element the caller has opened, and the caller closes it. saveProject records the target
 * path in the play list first, because the document carries that path, and then writes through
 * QSaveFile.
 */
#include "project/project_writer.h"

#include "model/records.h"
#include "model/shown_text.h"

#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>
#include <QXmlStreamWriter>

namespace ledsmith {

// The architecture test is a substring check, so "x86_64" and "arm64" give ", 64-bit" and anything
// without "64" gives ", 32-bit". The trailing spaces after the kernel part separate it from the
// date and time that projectDocument appends in the same comment.
QString systemDescription() {
    QString s = QSysInfo::prettyProductName();
    const QString arch = QSysInfo::currentCpuArchitecture();
    s += arch.contains(QLatin1String("64")) ? QStringLiteral(", 64-bit") : QStringLiteral(", 32-bit");
    s += QStringLiteral(" (kernel %1)   ").arg(QSysInfo::kernelVersion());
    return s;
}

namespace {

// One int64_t overload serves every integer width. Signed bytes cast to int8_t before this call
// are therefore written with their sign, e.g. a stored 200 becomes "-56".
QString num(int64_t v) {
    return QString::number(v);
}

// b[at] is the lowest byte. For example, bytes 01 02 00 00 starting at `at` give 0x0201 = 513. The
// caller passes at = 0, 4, 8 and 12, so all 16 bytes are read.
uint32_t littleEndian32(const std::array<uint8_t, 16>& b, int at) {
    return uint32_t(b[size_t(at)]) | uint32_t(b[size_t(at) + 1]) << 8 | uint32_t(b[size_t(at) + 2]) << 16 |
           uint32_t(b[size_t(at) + 3]) << 24;
}

// Only attributes are written here; the caller has already opened the Screen element. Most fields
// come from the play list, but Screen_W_Max comes from the screen record and Screen_Name from the
// root. Prj_File is whatever saveProject stored before building the document.
void writeScreen(QXmlStreamWriter& x, const screen_list_struct& root, const screen_struct& screen,
                 const play_list_struct& pl) {
    x.writeAttribute(QStringLiteral("Screen_Name"), screenName(root));
    x.writeAttribute(QStringLiteral("Screen_Width"), num(pl.screen_width));
    x.writeAttribute(QStringLiteral("Screen_Height"), num(pl.screen_height));
    x.writeAttribute(QStringLiteral("Screen_Control"), pl.screen_control);
    x.writeAttribute(QStringLiteral("Screen_Type"), pl.screen_type);
    x.writeAttribute(QStringLiteral("Screen_Com"), pl.screen_com);
    x.writeAttribute(QStringLiteral("Screen_ComB"), pl.screen_com_b);
    x.writeAttribute(QStringLiteral("Screen_Color"), num(int8_t(pl.screen_color)));
    x.writeAttribute(QStringLiteral("Screen_Oe"), num(int8_t(pl.screen_oe)));
    x.writeAttribute(QStringLiteral("Screen_Da"), num(int8_t(pl.screen_da)));
    x.writeAttribute(QStringLiteral("Screen_W_Max"), num(screen.screen_w_max));
    x.writeAttribute(QStringLiteral("Screen_B_Mode"), num(int8_t(pl.screen_b_mode)));
    // Screen_B_1 to Screen_B_4 each hold four consecutive bytes of screen_b as one unsigned
    // little-endian number.
    for (int k = 0; k < 4; ++k)
        x.writeAttribute(QStringLiteral("Screen_B_%1").arg(k + 1), num(littleEndian32(pl.screen_b, 4 * k)));
    x.writeAttribute(QStringLiteral("Prj_File"), pl.prj_file);
}

void writeProgram(QXmlStreamWriter& x, const program_struct& p) {
    x.writeAttribute(QStringLiteral("Program_Name"), p.program_name.text());
    // The frame attributes appear only for a nonzero frame, so a file without them stands for
    // frame 0. Only the first entry of frame_action and frame_speed is written.
    if (p.frame != 0) {
        x.writeAttribute(QStringLiteral("Frame"), num(p.frame));
        x.writeAttribute(QStringLiteral("Frame_Width"), num(p.frame_width));
        x.writeAttribute(QStringLiteral("Frame_Name"), p.frame_name.text());
        x.writeAttribute(QStringLiteral("Frame_Mode"), num(p.frame_mode));
        x.writeAttribute(QStringLiteral("Frame_Color"), num(p.frame_color));
        x.writeAttribute(QStringLiteral("Frame_Style"), num(p.frame_style));
        x.writeAttribute(QStringLiteral("Frame_Action"), num(p.frame_action[0]));
        x.writeAttribute(QStringLiteral("Frame_Speed"), num(p.frame_speed[0]));
    }
    x.writeAttribute(QStringLiteral("Play_Mode"), num(p.play_mode));
    // The count is cast to uint32_t before widening, so it is written as an unsigned 32-bit
    // number.
    x.writeAttribute(QStringLiteral("Play_Counts"), num(uint32_t(p.play_counts)));
}

// The loop stops at whichever comes first: file_count entries or a null next_file. A list shorter
// than its count therefore ends early and never dereferences null. Subtitle windows add the
// alignment, rotation and Enter_Stay attributes that image/text windows leave out.
void writeFiles(QXmlStreamWriter& x, const panel_struct& w, bool subtitle) {
    const file_struct* f = w.first_file;
    for (int i = 0; f && i < w.file_count; ++i, f = f->next_file) {
        x.writeStartElement(QStringLiteral("File"));
        if (subtitle) {
            x.writeAttribute(QStringLiteral("Algin"), num(f->align));
            x.writeAttribute(QStringLiteral("V_Algin"), num(f->v_align));
            x.writeAttribute(QStringLiteral("Rotate"), num(f->rotate));
        }
        x.writeAttribute(QStringLiteral("In_Action"), num(f->in_action));
        x.writeAttribute(QStringLiteral("In_Speed"), num(f->in_speed));
        x.writeAttribute(QStringLiteral("Stay"), num(f->stay));
        if (subtitle)
            x.writeAttribute(QStringLiteral("Enter_Stay"), num(f->enter_stay));
        x.writeAttribute(QStringLiteral("Name"), f->file_name);
        x.writeEndElement();
    }
}

// Clock windows get one Attribute child holding the font, the custom layout and glyph texts, and
// the show, style and colour flags. Each flag is written as a signed byte.
void writeClock(QXmlStreamWriter& x, const panel_struct& w) {
    x.writeStartElement(QStringLiteral("Attribute"));
    x.writeAttribute(QStringLiteral("Action"), num(w.action));
    x.writeAttribute(QStringLiteral("Font_Name"), w.font_name.text());
    x.writeAttribute(QStringLiteral("Font_Size"), num(w.font_size));
    x.writeAttribute(QStringLiteral("Font_Para"), num(w.font_para));
    x.writeAttribute(QStringLiteral("Custom_Com"), w.custom_com.text());
    x.writeAttribute(QStringLiteral("Custom_Str"), w.custom_str.text());
    x.writeAttribute(QStringLiteral("Show_Type"), num(int8_t(w.show_type)));
    x.writeAttribute(QStringLiteral("Date_Show"), num(int8_t(w.date_show)));
    x.writeAttribute(QStringLiteral("Week_Show"), num(int8_t(w.week_show)));
    x.writeAttribute(QStringLiteral("Time_Show"), num(int8_t(w.time_show)));
    x.writeAttribute(QStringLiteral("Date_Style"), num(int8_t(w.date_style)));
    x.writeAttribute(QStringLiteral("Week_Style"), num(int8_t(w.week_style)));
    x.writeAttribute(QStringLiteral("Time_Style"), num(int8_t(w.time_style)));
    x.writeAttribute(QStringLiteral("Date_Color"), num(int8_t(w.date_color)));
    x.writeAttribute(QStringLiteral("Week_Color"), num(int8_t(w.week_color)));
    x.writeAttribute(QStringLiteral("Time_Color"), num(int8_t(w.time_color)));
    x.writeEndElement();
}

void writeDial(QXmlStreamWriter& x, const panel_struct& w) {
    const dial_bytes& d = w.dial;
    // pack3 puts the first byte highest, e.g. {1, 2, 3} gives 0x010203 = 66051.
    auto pack3 = [](const uint8_t* v) { return uint32_t(v[0]) << 16 | uint32_t(v[1]) << 8 | uint32_t(v[2]); };
    x.writeStartElement(QStringLiteral("Attribute"));
    // C03 packs dial_color[0..3] the same way with four bytes, e.g. {1, 2, 3, 4} gives 0x01020304
    // = 16909060. C46 then covers bytes 4 to 6.
    x.writeAttribute(QStringLiteral("C03"), num(uint32_t(d.dial_color[0]) << 24 | uint32_t(d.dial_color[1]) << 16 |
                                                uint32_t(d.dial_color[2]) << 8 | uint32_t(d.dial_color[3])));
    x.writeAttribute(QStringLiteral("C46"), num(pack3(d.dial_color + 4)));
    x.writeAttribute(QStringLiteral("MT03"), num(pack3(d.mark_type)));
    x.writeAttribute(QStringLiteral("MS03"), num(pack3(d.mark_size)));
    x.writeAttribute(QStringLiteral("LW03"), num(pack3(d.line_width)));
    x.writeEndElement();
}

} // namespace

QByteArray projectDocument(const screen_list_struct& root, const QDateTime& savedAt) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    // Auto-formatting with a two-space indent puts each element on its own line. The system-locale
    // date and time in the comment follow the machine description directly.
    x.writeStartDocument(QStringLiteral("1.0"));
    const QLocale locale = QLocale::system();
    x.writeComment(systemDescription() + locale.toString(savedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                   locale.toString(savedAt.time(), QLocale::LongFormat));
    x.writeStartElement(QStringLiteral("Media"));
    x.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0.0"));
    // With no current screen or no play list, the result is an empty Media element with only its
    // version.
    const screen_struct* screen = root.current_screen;
    const play_list_struct* pl = screen ? screen->play_list : nullptr;
    if (pl) {
        x.writeStartElement(QStringLiteral("Screen"));
        writeScreen(x, root, *screen, *pl);
        const program_struct* p = pl->first_program;
        // Programs and windows are walked with the same count-or-null bound used for files.
        for (int i = 0; p && i < pl->program_count; ++i, p = p->next_program) {
            x.writeStartElement(QStringLiteral("Program"));
            writeProgram(x, *p);
            const panel_struct* w = p->first_window;
            for (int j = 0; w && j < p->window_count; ++j, w = w->next_window) {
                x.writeStartElement(QStringLiteral("Panel"));
                x.writeAttribute(QStringLiteral("Panel_Name"), w->panel_name.text());
                x.writeAttribute(QStringLiteral("Panel_Left"), num(w->panel_left));
                x.writeAttribute(QStringLiteral("Panel_Top"), num(w->panel_top));
                x.writeAttribute(QStringLiteral("Panel_Width"), num(w->panel_width));
                x.writeAttribute(QStringLiteral("Panel_Height"), num(w->panel_height));
                // Panel_Type stores the character code of the kind letter from panelKindLetter as
                // a signed byte number, not the internal enum value.
                x.writeAttribute(QStringLiteral("Panel_Type"), num(int8_t(panelKindLetter(w->panel_type))));
                switch (w->panel_type) {
                case PanelImageText:
                    writeFiles(x, *w, false);
                    break;
                case PanelSubtitle:
                    writeFiles(x, *w, true);
                    break;
                case PanelClock:
                    writeClock(x, *w);
                    break;
                case PanelDial:
                    writeDial(x, *w);
                    break;
                // Any other panel type keeps only its position and size attributes and has no
                // children.
                default:
                    break;
                }
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

bool saveProject(screen_list_struct& root, const QString& path, QString* error) {
    // prj_file is set before the document is built because writeScreen writes it. It keeps the new
    // path even when the save below fails.
    play_list_struct* pl = root.playList();
    if (pl)
        pl->prj_file = path;
    const QByteArray doc = projectDocument(root, QDateTime::currentDateTime());
    // QSaveFile writes to a temporary file and replaces `path` only on commit(). Returning early
    // without committing leaves any existing file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = shownError(f);
        return false;
    }
    // A short write counts as a failure just like a failed commit. In both cases the error text
    // comes from shownError on the same file object.
    if (f.write(doc) != doc.size() || !f.commit()) {
        if (error)
            *error = shownError(f);
        return false;
    }
    return true;
}

} // namespace ledsmith
