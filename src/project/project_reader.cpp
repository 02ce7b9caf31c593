/*
 * Reads a project XML file into a new model. readProject checks the file's size, parses the tree,
 * and checks for a Media root with Version 1.0.0. Reader then walks the screen, program, panel and
 * file elements, creating each record through ModelEditor so its limits apply. A missing or
 * non-numeric required attribute throws Damage, which readProject turns into a Damaged result that
 * still carries the partial model. The new model starts from the replaced model's screen settings;
 * readProjectAlone starts from a fresh default root instead.
 */
#include "project/project_reader.h"

#include "model/border.h"
#include "model/editing.h"
#include "model/field_groups.h"
#include "model/reporter.h"
#include "model/shown_text.h"
#include "model/window_area.h"
#include "project/xml_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace ledsmith {

namespace {

// A required attribute that is missing or not a number aborts the reading.
struct Damage {
    // Becomes the detail of the Damaged result.
    QString why;
};

// Writes into whatever program, window and file the ModelEditor made current last, so each add
// must come before the fields it fills.
class Reader {
public:
    Reader(screen_list_struct& model, Reporter& problems, QString folder)
        : m_model(model), m_problems(problems), m_editor(model, problems), m_folder(std::move(folder)) {}

    void readScreen(const XmlElement& e);

private:
    // Dereferenced without a check: the model must already have a play list.
    play_list_struct& pl() { return *m_model.playList(); }

    // Surrounding whitespace is allowed. Text that is not a base-10 integer, or lies outside
    // lo..hi, throws: " 42 " gives 42, while "4x" throws.
    static int64_t number(const XmlElement& e, const QString& attr, int64_t lo, int64_t hi) {
        bool ok = false;
        const qlonglong v = e.value(attr).trimmed().toLongLong(&ok);
        if (!ok || v < lo || v > hi)
            throw Damage{QStringLiteral("<%1> %2=\"%3\" is not a number").arg(e.name, attr, e.value(attr))};
        return v;
    }
    static int32_t int32(const XmlElement& e, const QString& attr) {
        return int32_t(number(e, attr, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    static uint32_t uint32(const XmlElement& e, const QString& attr) {
        // The lower bound is the int32 minimum, so signed and unsigned spellings both pass: -1
        // becomes 0xFFFFFFFF.
        return uint32_t(number(e, attr, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
    }
    static void require(const XmlElement& e, const QString& attr) {
        if (!e.has(attr))
            throw Damage{QStringLiteral("<%1> lacks %2").arg(e.name, attr)};
    }
    // Optional numeric attribute into a field of any width (stored values are cut to the field,
    // as the fixed records always did).
    template <typename T> static void optional(const XmlElement& e, const QString& attr, T& field) {
        // An absent attribute leaves the field as it was, but one that is present and bad still
        // throws. The value is range-checked as int32 and only then cut to T, so 300 in a uint8_t
        // field becomes 44.
        if (e.has(attr))
            field = T(int32(e, attr));
    }
    // Optional text attribute; fixed-size fields truncate it themselves.
    template <typename T> static void optionalText(const XmlElement& e, const QString& attr, T& field) {
        if (e.has(attr))
            field = e.value(attr);
    }
    // A missing attribute throws "lacks"; a present but bad one throws "is not a number".
    template <typename T> static T requiredNumber(const XmlElement& e, const QString& attr) {
        require(e, attr);
        return T(int32(e, attr));
    }

    void readProgram(const XmlElement& e);
    void readPanel(const XmlElement& e);
    void readFiles(const XmlElement& e, panel_struct& w, bool subtitle);
    void readClock(const XmlElement& e, panel_struct& w);
    void readDial(const XmlElement& e, panel_struct& w);
    QString resolve(const QString& name) const;

    screen_list_struct& m_model;
    Reporter& m_problems;
    ModelEditor m_editor;
    QString m_folder;
};

// All screen attributes are optional and overwrite the settings copied from the replaced model.
// Every child element is read as a program.
void Reader::readScreen(const XmlElement& e) {
    play_list_struct& p = pl();
    optionalText(e, QStringLiteral("Screen_Name"), p.screen_name_text);
    optional(e, QStringLiteral("Screen_Width"), p.screen_width);
    optional(e, QStringLiteral("Screen_Height"), p.screen_height);
    optionalText(e, QStringLiteral("Screen_Control"), p.screen_control);
    optionalText(e, QStringLiteral("Screen_Type"), p.screen_type);
    optionalText(e, QStringLiteral("Screen_Com"), p.screen_com);
    optionalText(e, QStringLiteral("Screen_ComB"), p.screen_com_b);
    optional(e, QStringLiteral("Screen_Color"), p.screen_color);
    optional(e, QStringLiteral("Screen_Oe"), p.screen_oe);
    optional(e, QStringLiteral("Screen_Da"), p.screen_da);
    optional(e, QStringLiteral("Screen_W_Max"), m_model.current_screen->screen_w_max);
    optionalText(e, QStringLiteral("Prj_File"), p.prj_file);
    optional(e, QStringLiteral("Screen_B_Mode"), p.screen_b_mode);
    // Screen_B_1..Screen_B_4 each pack four bytes, low byte first: Screen_B_2=258 gives
    // screen_b[4]=2, screen_b[5]=1, and 0 in screen_b[6] and screen_b[7].
    for (int k = 0; k < 4; ++k) {
        const QString attr = QStringLiteral("Screen_B_%1").arg(k + 1);
        if (!e.has(attr))
            continue;
        const uint32_t v = uint32(e, attr);
        for (int b = 0; b < 4; ++b)
            p.screen_b[size_t(4 * k + b)] = uint8_t(v >> (8 * b));
    }
    for (const auto& child : e.children)
        readProgram(*child);
}

void Reader::readProgram(const XmlElement& e) {
    if (!m_editor.addProgram())
        return; // over the program limit: this element and everything in it are skipped
    program_struct& p = *pl().current_program;
    require(e, QStringLiteral("Program_Name"));
    p.program_name = e.value(QStringLiteral("Program_Name"));
    // These defaults are set before the optional attributes are read, so an absent Play_Mode or
    // Play_Counts gives 1.
    p.play_mode = 1;
    p.play_counts = 1;
    optional(e, QStringLiteral("Play_Mode"), p.play_mode);
    optional(e, QStringLiteral("Play_Counts"), p.play_counts);
    // Only Frame=1 turns a border on; any other number leaves it off and ignores the border
    // attributes, and a non-number throws.
    if (e.has(QStringLiteral("Frame")) && int32(e, QStringLiteral("Frame")) == 1) {
        p.frame = 1;
        p.frame_mode = 1;
        p.frame_color = 0;
        p.frame_style = 1;
        // Speed and action are each read into one byte, then copied into every element of their
        // arrays.
        uint8_t speed = 7, action = 1;
        optional(e, QStringLiteral("Frame_Mode"), p.frame_mode);
        optional(e, QStringLiteral("Frame_Color"), p.frame_color);
        optional(e, QStringLiteral("Frame_Style"), p.frame_style);
        optional(e, QStringLiteral("Frame_Speed"), speed);
        optional(e, QStringLiteral("Frame_Action"), action);
        p.frame_speed.fill(speed);
        p.frame_action.fill(action);
        // Built after all border fields are set, using the screen colour as readScreen left it.
        buildFramePattern(p, pl().screen_color);
    }
    for (const auto& child : e.children)
        readPanel(*child);
}

void Reader::readPanel(const XmlElement& e) {
    require(e, QStringLiteral("Panel_Type"));
    // Panel_Type is stored as a number and compared with character codes: 66 ('B') image-text, 83
    // ('S') subtitle, 67 ('C') clock, 68 ('D') dial. 70 is skipped without a log entry; any other
    // type is logged and skipped along with its children.
    const int type = int32(e, QStringLiteral("Panel_Type"));
    int kind = -1;
    switch (type) {
    case 'B':
        kind = PanelImageText;
        break;
    case 'S':
        kind = PanelSubtitle;
        break;
    case 'C':
        kind = PanelClock;
        break;
    case 'D':
        kind = PanelDial;
        break;
    case 70:
        return;
    default:
        m_problems.log(LogColor::Blue, QStringLiteral("unknow"));
        return;
    }
    // The window is created before its required attributes are checked, so a throw below leaves it
    // in the partial model.
    if (!m_editor.addWindow(kind))
        return; // over the window limit: skipped with everything in it
    panel_struct& w = *pl().current_program->current_window;
    require(e, QStringLiteral("Panel_Name"));
    w.panel_name = e.value(QStringLiteral("Panel_Name"));
    // Read in the order left, top, height, width, which decides which missing attribute is
    // reported.
    const int32_t left = requiredNumber<int32_t>(e, QStringLiteral("Panel_Left"));
    const int32_t top = requiredNumber<int32_t>(e, QStringLiteral("Panel_Top"));
    const int32_t height = requiredNumber<int32_t>(e, QStringLiteral("Panel_Height"));
    const int32_t width = requiredNumber<int32_t>(e, QStringLiteral("Panel_Width"));
    // A window outside the screen (a hand-edited file, a screen made smaller elsewhere) is taken in
    // as it is read, as the editor would hold it, and named in the log.
    const WindowRect read{left, top, width, height};
    const WindowRect r = heldInside(read, pl(), *pl().current_program);
    // Only a changed rectangle is logged, but the window always takes r.
    if (!(r == read))
        m_problems.log(
            LogColor::Yellow,
            QCoreApplication::translate("ProjectReader", "节目 [ %1 ] 窗口 [ %2 ] 超出显示区域, 已移入: %3,%4 %5x%6")
                .arg(pl().current_program->program_name.text(), w.panel_name.text())
                .arg(r.left)
                .arg(r.top)
                .arg(r.width)
                .arg(r.height));
    w.panel_left = r.left;
    w.panel_top = r.top;
    w.panel_width = r.width;
    w.panel_height = r.height;
    switch (kind) {
    case PanelImageText:
        readFiles(e, w, false);
        break;
    case PanelSubtitle:
        readFiles(e, w, true);
        break;
    case PanelClock:
        readClock(e, w);
        break;
    case PanelDial:
        readDial(e, w);
        break;
    default:
        break;
    }
}

QString Reader::resolve(const QString& name) const {
    // A relative name is relative to the project's folder, so a project travels with its content.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // Folder /p with img/a.bmp gives /p/img/a.bmp; folder /p/q with ../a.bmp gives /p/a.bmp.
    return QDir::cleanPath(m_folder + QLatin1Char('/') + name);
}

// Each child is one file. Name is required even when the editor then refuses the file, and a
// refused file's other attributes are neither read nor checked.
void Reader::readFiles(const XmlElement& e, panel_struct& w, bool subtitle) {
    for (const auto& child : e.children) {
        const XmlElement& f = *child;
        require(f, QStringLiteral("Name"));
        if (!m_editor.addFile(resolve(f.value(QStringLiteral("Name")))))
            continue;
        file_struct& file = *w.current_file;
        // Every file read starts at frame 0.
        file.current_frame = 0;
        file.in_action = requiredNumber<int32_t>(f, QStringLiteral("In_Action"));
        file.in_speed = requiredNumber<int32_t>(f, QStringLiteral("In_Speed"));
        file.stay = requiredNumber<int32_t>(f, QStringLiteral("Stay"));
        if (subtitle) {
            // The file spells these attributes Algin and V_Algin.
            file.align = requiredNumber<int32_t>(f, QStringLiteral("Algin"));
            file.rotate = requiredNumber<int32_t>(f, QStringLiteral("Rotate"));
            optional(f, QStringLiteral("Enter_Stay"), file.enter_stay);
            optional(f, QStringLiteral("V_Algin"), file.v_align);
        }
    }
}

// Only the first child carries the clock's attributes; further children are ignored. All of them
// are optional.
void Reader::readClock(const XmlElement& e, panel_struct& w) {
    if (e.children.empty())
        throw Damage{QStringLiteral("clock window without attributes")};
    const XmlElement& a = *e.children.front();
    optional(a, QStringLiteral("Action"), w.action);
    optional(a, QStringLiteral("Font_Size"), w.font_size);
    optional(a, QStringLiteral("Font_Para"), w.font_para);
    optionalText(a, QStringLiteral("Font_Name"), w.font_name);
    optionalText(a, QStringLiteral("Custom_Com"), w.custom_com);
    optionalText(a, QStringLiteral("Custom_Str"), w.custom_str);
    optional(a, QStringLiteral("Show_Type"), w.show_type);
    optional(a, QStringLiteral("Date_Show"), w.date_show);
    optional(a, QStringLiteral("Week_Show"), w.week_show);
    optional(a, QStringLiteral("Time_Show"), w.time_show);
    optional(a, QStringLiteral("Date_Style"), w.date_style);
    optional(a, QStringLiteral("Week_Style"), w.week_style);
    optional(a, QStringLiteral("Time_Style"), w.time_style);
    optional(a, QStringLiteral("Date_Color"), w.date_color);
    optional(a, QStringLiteral("Week_Color"), w.week_color);
    optional(a, QStringLiteral("Time_Color"), w.time_color);
}

void Reader::readDial(const XmlElement& e, panel_struct& w) {
    if (e.children.empty())
        throw Damage{QStringLiteral("dial window without attributes")};
    const XmlElement& a = *e.children.front();
    // An absent attribute reads as 0, so that part of the dial is zero.
    auto get = [&a](const QString& attr) -> uint32_t { return a.has(attr) ? uint32(a, attr) : 0; };
    auto unpack3 = [](uint32_t v, uint8_t* out) {
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
    };
    dial_bytes& d = w.dial;
    // C03 fills dial_color[0..3] high byte first. C46 fills [4..6] from its low three bytes, so
    // C46=66051 (0x010203) gives 1, 2, 3.
    const uint32_t c03 = get(QStringLiteral("C03"));
    d.dial_color[0] = uint8_t(c03 >> 24);
    d.dial_color[1] = uint8_t(c03 >> 16);
    d.dial_color[2] = uint8_t(c03 >> 8);
    d.dial_color[3] = uint8_t(c03);
    unpack3(get(QStringLiteral("C46")), d.dial_color + 4);
    unpack3(get(QStringLiteral("MT03")), d.mark_type);
    unpack3(get(QStringLiteral("MS03")), d.mark_size);
    unpack3(get(QStringLiteral("LW03")), d.line_width);
}

// An empty model with the replaced one's screen settings, as 新建 leaves it.
std::unique_ptr<screen_list_struct> emptyLike(const screen_list_struct& replaced) {
    // When the replaced model has no play list, this gives null and readProject returns with no
    // model.
    const play_list_struct* from = replaced.playList();
    if (!from)
        return nullptr;
    auto model = std::make_unique<screen_list_struct>();
    // Built with default controller values, then given the replaced model's screen name and
    // ScreenParameters.
    createRootScreen(*model, ControllerDefaults{});
    // The screen's name, and its parameters in both records, as one group.
    model->current_screen->screen_name = replaced.current_screen->screen_name.text();
    ScreenParameters::load(*replaced.current_screen).store(*model->current_screen);
    return model;
}

// The first program is current, as the tree shows it after opening.
void showFirstProgram(play_list_struct& pl) {
    // With no programs the index is -1 and the current program is whatever first_program holds.
    pl.current_program = pl.first_program;
    pl.current_program_index = pl.program_count > 0 ? 0 : -1;
}

} // namespace

// why must not be null. Reads against a fresh default root. Any outcome other than Opened with a
// play list fills *why with the path and any detail and returns null.
std::unique_ptr<screen_list_struct> readProjectAlone(const QString& path, const ControllerDefaults& defaults,
                                                     Reporter& problems, QString* why) {
    screen_list_struct fresh;
    createRootScreen(fresh, defaults);
    ReadProject read = readProject(path, fresh, problems);
    if (read.result == OpenResult::Opened && read.model && read.model->playList())
        return std::move(read.model);
    *why = QStringLiteral("cannot read the project %1%2")
               .arg(path, read.detail.isEmpty() ? QString() : QStringLiteral(": ") + read.detail);
    return nullptr;
}

ReadProject readProject(const QString& path, const screen_list_struct& replaced, Reporter& problems) {
    ReadProject out;
    out.model = emptyLike(replaced);
    if (!out.model)
        return out;
    play_list_struct* pl = out.model->playList();

    // damaged and tooLarge each move out as the return value, so only one of them runs per call.
    // Only damaged makes the first program current, so the partial model opens as the tree would
    // show it.
    auto damaged = [&](const QString& why) {
        out.detail = why;
        problems.message(QCoreApplication::translate("ProjectReader", "文件已损坏无法识别的格式"));
        showFirstProgram(*pl);
        out.result = OpenResult::Damaged;
        return std::move(out);
    };

    auto tooLarge = [&](const QString& why) {
        out.detail = why;
        problems.message(QCoreApplication::translate("ProjectReader", "项目文件太大, 无法打开"));
        out.result = OpenResult::TooLarge;
        return std::move(out);
    };

    const XmlLimits limits;
    QFile file(path);
    // A file that cannot be opened counts as damaged, with the file's error as the detail.
    if (!file.open(QIODevice::ReadOnly))
        return damaged(shownError(file));
    // Refused before it is read: a huge file must not cost its size in memory first.
    if (file.size() > limits.maxBytes)
        return tooLarge(QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
    QString error;
    bool refused = false;
    // Parsed as it is read: reading the whole limit first reserved 64 MB for every file, however
    // small, and a file of a million elements cost its size several times over before its refusal.
    std::unique_ptr<XmlElement> root = parseXmlTree(&file, &error, limits, &refused);
    // parseXmlTree sets refused when it stops at a limit; any other parse failure counts as
    // damage.
    if (!root)
        return refused ? tooLarge(error) : damaged(error);
    // Any other root element gives NotAProject with no message, and the model holds only the
    // copied screen settings.
    if (root->name != QLatin1String("Media")) {
        out.result = OpenResult::NotAProject;
        return out;
    }
    // Version must be exactly "1.0.0"; a missing or different version is BadVersion.
    if (!root->has(QStringLiteral("Version")) || root->value(QStringLiteral("Version")) != QLatin1String("1.0.0")) {
        problems.message(QCoreApplication::translate("ProjectReader", "无法识别的版本"));
        out.result = OpenResult::BadVersion;
        return out;
    }
    // Relative file names resolve against the folder that holds the project file.
    Reader reader(*out.model, problems, QFileInfo(path).absolutePath());
    try {
        for (const auto& screen : root->children)
            reader.readScreen(*screen);
    } catch (const Damage& d) {
        // Clearing prj_file unties the partial model from the damaged file: a shutdown save then
        // gives it a led_N.led name instead of writing over that file.
        pl->prj_file.clear();
        return damaged(d.why);
    }
    // The path is stored as given, not made absolute.
    pl->prj_file = path;
    showFirstProgram(*pl);
    out.result = OpenResult::Opened;
    return out;
}

} // namespace ledsmith
