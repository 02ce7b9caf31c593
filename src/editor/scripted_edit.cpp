/*
 * Turns command-line edit arguments into targets (a program, or a window of a program, each with
 * option/value pairs) and applies them to an editor session as one undo macro. parseEditArguments
 * checks option names, their order and where they may appear. applyEdits then runs an Applier over
 * each target: it resolves the address, checks each value and pushes the matching editor command,
 * recording the value before the change when a change array is given. Any bad value throws
 * EditError through fail; applyEdits catches it, closes and undoes the macro, deletes the
 * documents the Applier created and names the failing target.
 */
#include "editor/scripted_edit.h"

#include "editor/commands/content_commands.h"
#include "editor/commands/document_commands.h"
#include "editor/commands/file_commands.h"
#include "editor/commands/program_commands.h"
#include "editor/commands/window_commands.h"
#include "editor/content_rules.h"
#include "editor/documents.h"
#include "editor/editor_session.h"
#include "model/border.h"
#include "render/clock_render.h"
#include "render/file_kinds.h"
#include "render/rtf_reader.h"
#include "render/rtf_writer.h"
#include "render/text_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

namespace ledsmith {

namespace {

// Thrown inside applyEdits only, to stop at the first bad value with its reason.
struct EditError {
    QString why;
};

// The only way the checks below report an error. Because it is [[noreturn]], functions such as
// resolve and fileNumber can end with it and need no return value after it.
[[noreturn]] void fail(const QString& why) {
    throw EditError{why};
}

// The text is trimmed first, so " 12" is accepted. Anything toInt rejects, such as "12a", an empty
// string or a value out of int range, stops the script, with `what` naming the option in the
// message.
int number(const QString& text, const QString& what) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        fail(QStringLiteral("%1: '%2' is not a number").arg(what, text));
    return v;
}

// A program by name first, then by 1-based position.
int resolveProgram(const play_list_struct& pl, const QString& p) {
    // Names are tried before numbers, so a program named "2" is found by its name even when
    // position 2 holds another program. This returns -1 instead of failing so that resolve can go
    // on to try other splits.
    for (int i = 0; i < pl.program_count; ++i)
        if (pl.programAt(i)->program_name.text() == p)
            return i;
    bool ok = false;
    const int n = p.toInt(&ok);
    if (ok && n >= 1 && n <= pl.program_count)
        return n - 1;
    return -1;
}

// A file's path ends in `tail` at a folder boundary (Windows projects keep backslashes).
bool endsWithPart(const QString& path, const QString& tail) {
    if (!path.endsWith(tail))
        return false;
    // A whole-path match, or a tail that itself begins with a separator, needs no boundary check.
    // Otherwise the character before the tail must be a separator: "C:\doc\logo.png" ends in
    // "logo.png", but "mylogo.png" does not.
    if (path.size() == tail.size() || tail.startsWith(QLatin1Char('/')) || tail.startsWith(QLatin1Char('\\')))
        return true;
    const QChar before = path[path.size() - tail.size() - 1];
    return before == QLatin1Char('/') || before == QLatin1Char('\\');
}

// An image-text window's file by its number from 1, its whole path, or the end of its path from a
// folder boundary ("logo.png", "doc/logo.png"); an end shared by several files names none of them.
int fileNumber(const panel_struct& w, const QString& value) {
    const QString v = value.trimmed();
    // Formats 1-based file numbers as "number path" pairs for the messages, for example "1 a.png,
    // 3 b.png".
    auto list = [&w](const QList<int>& numbers) {
        QStringList out;
        for (int n : numbers)
            out << QStringLiteral("%1 %2").arg(n).arg(w.fileAt(n - 1)->file_name);
        return out.join(QStringLiteral(", "));
    };
    bool isNumber = false;
    const int n = v.toInt(&isNumber);
    // A value that parses as an integer is always taken as a file number and never as a name, and
    // it must lie in 1..file_count. The result is 1-based.
    if (isNumber) {
        if (n < 1 || n > w.file_count)
            fail(QStringLiteral("--remove-file: %1 is outside 1..%2").arg(n).arg(w.file_count));
        return n;
    }
    if (v.isEmpty())
        fail(QStringLiteral("--remove-file: name a file by its number or its name"));
    QList<int> whole, tails;
    // A relative value is resolved against the current working directory, so "logo.png" also
    // matches a stored absolute path to that file.
    const QString absolute = QFileInfo(v).absoluteFilePath();
    for (int i = 0; i < w.file_count; ++i) {
        const QString path = w.fileAt(i)->file_name;
        if (path == v || path == absolute)
            whole << i + 1;
        else if (endsWithPart(path, v))
            tails << i + 1;
    }
    // Exact matches outrank tail matches. If "logo.png" and "doc/logo.png" are both stored,
    // "logo.png" names the first one instead of being ambiguous.
    const QList<int>& found = whole.isEmpty() ? tails : whole;
    if (found.size() == 1)
        return found.front();
    if (found.isEmpty()) {
        // Lists every file for the message, or "none" when the window holds no files.
        QList<int> all;
        for (int i = 1; i <= w.file_count; ++i)
            all << i;
        fail(QStringLiteral("--remove-file: '%1' has no file named '%2' (its files: %3)")
                 .arg(w.panel_name.text(), v, all.isEmpty() ? QStringLiteral("none") : list(all)));
    }
    // One arg() for all: a name holding "%2" must not take the next value.
    fail(QStringLiteral("--remove-file: '%1' names %2 files of '%3': %4; give the number or more of the path")
             .arg(v, QString::number(found.size()), w.panel_name.text(), list(found)));
}

// Resolves a window in the same way: by name first, then by 1-based position, and -1 when neither
// matches.
int resolveWindow(const program_struct& program, const QString& w) {
    for (int i = 0; i < program.window_count; ++i)
        if (program.windowAt(i)->panel_name.text() == w)
            return i;
    bool ok = false;
    const int n = w.toInt(&ok);
    if (ok && n >= 1 && n <= program.window_count)
        return n - 1;
    return -1;
}

// Returns a 0-based address, or fails with a message that shows the address as typed.
ModelAddress resolve(const play_list_struct& pl, const EditTarget& t) {
    if (!t.window) {
        const int p = resolveProgram(pl, t.address);
        if (p < 0)
            fail(QStringLiteral("no program '%1'").arg(t.address));
        return ModelAddress::ofProgram(p);
    }
    // Names may hold '/': every split is tried, the first that names a window wins.
    for (qsizetype slash = t.address.indexOf(QLatin1Char('/')); slash >= 0;
         slash = t.address.indexOf(QLatin1Char('/'), slash + 1)) {
        const int p = resolveProgram(pl, t.address.left(slash));
        if (p < 0)
            continue;
        const int w = resolveWindow(*pl.programAt(p), t.address.mid(slash + 1));
        if (w >= 0)
            return ModelAddress::ofWindow(p, w);
    }
    fail(QStringLiteral("no window '%1' (write PROGRAM/WINDOW, each a name or a number from 1)").arg(t.address));
}

// Used only in messages. Every panel type other than subtitle, clock or dial is reported as
// image-text.
QString kindName(int panel_type) {
    switch (panel_type) {
    case PanelSubtitle:
        return QStringLiteral("subtitle");
    case PanelClock:
        return QStringLiteral("clock");
    case PanelDial:
        return QStringLiteral("dial");
    default:
        return QStringLiteral("image-text");
    }
}

void requireKind(const panel_struct& w, int kind, const QString& option) {
    if (w.panel_type != kind)
        fail(QStringLiteral("%1 applies to %2 windows only ('%3' is %4)")
                 .arg(option, kindName(kind), w.panel_name.text(), kindName(w.panel_type)));
}

// The subtitle's document with the text replaced, keeping the character format the document
// starts with (font, size, colour).
QByteArray subtitleDocument(const QString& existingPath, const QString& text) {
    QTextDocument old;
    QTextCharFormat format;
    // Read as stored, not as laid out for the sign: the sign's faces and pixel sizes must not
    // replace the document's own font.
    if (!existingPath.isEmpty() && QFileInfo::exists(existingPath) &&
        readEditableDocument(existingPath, old, nullptr)) {
        // Moving one character forward while keeping the anchor puts the position after the first
        // character, so charFormat reports that character's format.
        QTextCursor c(&old);
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        format = c.charFormat();
        // Plain text has no font of its own: keep the look the sign gave it.
        if (!format.hasProperty(QTextFormat::FontFamilies)) {
            format.setFontFamilies({QStringLiteral("Tahoma")});
            format.setFontPointSize(8);
        }
        if (!format.hasProperty(QTextFormat::ForegroundBrush))
            format.setForeground(defaultTextColour());
    } else {
        // With no readable existing document, the text takes the editor's format for new text.
        format = newTextFormat();
    }
    QTextDocument doc;
    QTextCursor c(&doc);
    QString body = text;
    // Windows line ends are folded first so no '\r' stays in the text. Each '\n' then starts a new
    // block with the same format, so "A\r\nB" gives two paragraphs and a trailing newline gives an
    // empty last one.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = body.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(paragraphs[i], format);
    }
    return writeRtf(doc);
}

void checkClockFormat(const QString& format) {
    if (format.trimmed().isEmpty())
        fail(QStringLiteral("--clock-format: the layout is empty"));
    QString line = format;
    // Line breaks are dropped only for this check. The layout that is stored keeps them.
    line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    for (;;) {
        uint32_t code = 0;
        // Spaces between codes are allowed because each pass trims, so "[a] [b]" is checked as two
        // codes. Each pass must start at '[', and the sign of ParseClockCode's result decides: 0
        // means an unclosed bracket, a negative value an unknown code, and anything else is
        // accepted.
        const QString rest = line.trimmed();
        if (rest.isEmpty())
            break;
        if (!rest.startsWith(QLatin1Char('[')))
            fail(QStringLiteral("--clock-format: text outside a [code] at '%1'").arg(rest.left(12)));
        line = rest;
        const int r = ParseClockCode(line, code);
        if (r == 0)
            fail(QStringLiteral("--clock-format: an unclosed [ at '%1'").arg(rest.left(12)));
        if (r < 0)
            fail(QStringLiteral("--clock-format: an unknown code at '%1'").arg(rest.left(12)));
    }
}

// Applies one target at a time to the session. Every change goes through a pushed command, so
// undoing the macro in applyEdits takes it back.
class Applier {
public:
    Applier(EditorSession& s, const EditContext& c, QJsonArray* changes) : m_s(s), m_context(c), m_changes(changes) {}

    // Documents this script made (removed again when the script fails).
    const QSet<QString>& newDocuments() const { return m_newDocuments; }

    void run(const EditTarget& t) {
        play_list_struct* pl = m_s.playList();
        if (!pl)
            fail(QStringLiteral("no screen"));
        const ModelAddress a = resolve(*pl, t);
        m_label = t.address;
        if (!t.window) {
            // Mode and count go together: the count's range depends on the mode.
            std::optional<int> mode, count;
            for (const EditOption& o : t.options) {
                if (o.name == QLatin1String("--play-mode"))
                    mode = playMode(o.value);
                else if (o.name == QLatin1String("--play-count"))
                    count = number(o.value, o.name);
            }
            for (const EditOption& o : t.options)
                programOption(a, o, mode, count);
            return;
        }
        for (const EditOption& o : t.options)
            windowOption(a, o);
    }

private:
    // These are the play_mode values stored in the program: count is 1, time is 2, continuous is
    // 3.
    static int playMode(const QString& v) {
        if (v == QLatin1String("count"))
            return 1;
        if (v == QLatin1String("time"))
            return 2;
        if (v == QLatin1String("continuous"))
            return 3;
        fail(QStringLiteral("--play-mode: '%1' is not count, time or continuous").arg(v));
    }

    // Adds one entry per applied option, holding the value before the change. It does nothing when
    // the caller asked for no changes.
    void record(const EditOption& o, const QString& before) {
        if (!m_changes)
            return;
        m_changes->append(QJsonObject{{QStringLiteral("target"), m_label},
                                      {QStringLiteral("option"), o.name},
                                      {QStringLiteral("value"), o.value},
                                      {QStringLiteral("before"), before}});
    }

    void programOption(const ModelAddress& a, const EditOption& o, std::optional<int> mode, std::optional<int> count) {
        program_struct* p = a.programIn(m_s.root());
        if (o.name == QLatin1String("--name")) {
            if (o.value.trimmed().isEmpty())
                fail(QStringLiteral("--name: a name cannot be empty"));
            // The name must survive a round trip through the 200-sized narrow text field. A name
            // that is too long or that the code page cannot hold comes back different and is
            // refused.
            if (NarrowText<200>(o.value).text() != o.value)
                fail(QStringLiteral("--name: '%1' is too long or not writable in the card's code page").arg(o.value));
            record(o, p->program_name.text());
            m_s.rename(a, o.value);
        } else if (o.name == QLatin1String("--play-mode") || o.name == QLatin1String("--play-count")) {
            // When both options are given, the single command is pushed by the --play-mode option
            // and carries the count as well, so --play-count only records its entry here.
            if (o.name == QLatin1String("--play-count") && mode) { // applied with --play-mode
                record(o, QString::number(p->play_counts));
                return;
            }
            PlaySettings s = PlaySettings::load(*p);
            // The before value holds mode and count, for example "1 5".
            const QString before = QStringLiteral("%1 %2").arg(s.play_mode).arg(s.play_counts);
            if (mode)
                s.play_mode = uint8_t(*mode);
            if (count) {
                // The limit follows the mode in effect after this change: 1..65535 for time,
                // 1..255 otherwise. A count of 300 with mode count fails.
                const int max = s.play_mode == 2 ? 65535 : 255;
                if (*count < 1 || *count > max)
                    fail(QStringLiteral("--play-count: %1 is outside 1..%2").arg(*count).arg(max));
                s.play_counts = *count;
            }
            record(o, before);
            m_s.push(new PlaySettingsCommand(m_s, a.program, s));
        } else if (o.name == QLatin1String("--border")) {
            if (o.value != QLatin1String("on") && o.value != QLatin1String("off"))
                fail(QStringLiteral("--border: '%1' is not on or off").arg(o.value));
            BorderSettings b = BorderSettings::load(*p);
            record(o, b.frame ? QStringLiteral("on") : QStringLiteral("off"));
            b.frame = o.value == QLatin1String("on") ? 1 : 0;
            // A frame_width of 0 marks a border that was never set up. Its pattern is built on a
            // scratch program, so the real program still changes only through the undoable
            // BorderCommand.
            if (b.frame && b.frame_width == 0) {
                // A border that was never set up takes the pattern its list entry describes.
                program_struct scratch;
                b.store(scratch);
                buildFramePattern(scratch, m_s.playList()->screen_color);
                b = BorderSettings::load(scratch);
            }
            m_s.push(new BorderCommand(m_s, a.program, b));
        } else {
            fail(QStringLiteral("%1 does not apply to a program").arg(o.name));
        }
    }

    void windowOption(const ModelAddress& a, const EditOption& o) {
        panel_struct* w = a.windowIn(m_s.root());
        const play_list_struct* pl = m_s.playList();
        if (o.name == QLatin1String("--name")) {
            if (o.value.trimmed().isEmpty())
                fail(QStringLiteral("--name: a name cannot be empty"));
            // Only the length can fail here, because the window name is held as wide text.
            if (WideText<200>(o.value).text() != o.value)
                fail(QStringLiteral("--name: '%1' is too long").arg(o.value));
            record(o, w->panel_name.text());
            m_s.rename(a, o.value);
        } else if (o.name == QLatin1String("--geometry")) {
            const QStringList parts = o.value.split(QLatin1Char(','));
            if (parts.size() != 4)
                fail(QStringLiteral("--geometry: write X,Y,W,H"));
            // Each part goes through number, so " 0, 0,64,32" is accepted.
            const WindowGeometry g{number(parts[0], o.name), number(parts[1], o.name), number(parts[2], o.name),
                                   number(parts[3], o.name)};
            const program_struct* p = a.programIn(m_s.root());
            // A program border takes its width from each side of the screen. On a 128x64 screen
            // with a 2-pixel frame the area is 124x60, so 0,0,124,60 fits and 0,0,125,60 does not.
            const int t = p->frame ? p->frame_width : 0;
            const int areaW = pl->screen_width - 2 * t, areaH = pl->screen_height - 2 * t;
            if (g.left < 0 || g.top < 0 || g.width < 1 || g.height < 1 || g.left + g.width > areaW ||
                g.top + g.height > areaH)
                fail(QStringLiteral("--geometry: %1 does not fit the %2x%3 window area")
                         .arg(o.value)
                         .arg(areaW)
                         .arg(areaH));
            const WindowGeometry before = WindowGeometry::load(*w);
            record(o,
                   QStringLiteral("%1,%2,%3,%4").arg(before.left).arg(before.top).arg(before.width).arg(before.height));
            m_s.setGeometry(a, g);
        } else if (o.name == QLatin1String("--text") || o.name == QLatin1String("--text-file")) {
            requireKind(*w, PanelSubtitle, o.name);
            QString text = o.value;
            if (o.name == QLatin1String("--text-file")) {
                QFile in(o.value);
                if (!in.open(QIODevice::ReadOnly))
                    fail(QStringLiteral("--text-file: cannot read %1: %2").arg(o.value, in.errorString()));
                // The file is read whole and decoded as UTF-8.
                text = QString::fromUtf8(in.readAll());
            }
            ensureSubtitleDocument(a, *w);
            // When the original documents must stay untouched, the first text change to a window
            // copies its document into a new one. A document already made by this script is in
            // m_newDocuments, so later changes write over it instead of copying again.
            if (m_context.keepOriginalDocuments && !m_newDocuments.contains(w->fileAt(0)->file_name))
                giveOwnDocument(a);
            const QString path = w->fileAt(0)->file_name;
            record(o, path);
            // Built from the path in effect after any copy, so the copy's font, size and colour
            // carry over.
            const QByteArray document = subtitleDocument(path, text);
            // Unchanged text is no step; a document that could not be written is an error, not a success.
            if (!m_s.push(new SubtitleTextCommand(m_s, a, document))) {
                QFile written(path);
                if (!written.open(QIODevice::ReadOnly) || written.readAll() != document)
                    fail(QStringLiteral("%1: cannot write %2").arg(o.name, path));
            }
        } else if (o.name == QLatin1String("--add-file")) {
            requireKind(*w, PanelImageText, o.name);
            const QFileInfo info(o.value);
            if (!info.isFile() || !info.isReadable())
                fail(QStringLiteral("--add-file: cannot read %1").arg(o.value));
            // The editor's rule: a document our readers load or a picture that decodes.
            if (QString why; !checkContentFile(o.value, &why))
                fail(QStringLiteral("--add-file: %1").arg(why));
            // The limit comes from the current screen's max_files.
            if (w->file_count >= m_s.root().current_screen->max_files)
                fail(QStringLiteral("--add-file: the window holds %1 files already, its most").arg(w->file_count));
            record(o, QString::number(w->file_count));
            if (!m_s.push(new AddFileCommand(m_s, a, info.absoluteFilePath())))
                fail(QStringLiteral("--add-file: %1 was refused").arg(o.value));
        } else if (o.name == QLatin1String("--remove-file")) {
            requireKind(*w, PanelImageText, o.name);
            // fileNumber is 1-based, while fileAt and ofFile take 0-based indices.
            const int n = fileNumber(*w, o.value);
            record(o, w->fileAt(n - 1)->file_name);
            if (!m_s.push(new RemoveFileCommand(m_s, ModelAddress::ofFile(a.program, a.window, n - 1))))
                fail(QStringLiteral("--remove-file: file %1 could not be removed").arg(n));
        } else if (o.name == QLatin1String("--clock-format")) {
            requireKind(*w, PanelClock, o.name);
            checkClockFormat(o.value);
            ClockSettings c = ClockSettings::load(*w);
            record(o, c.custom_com.text());
            QString layout = o.value;
            // CRLF is folded to LF first so existing pairs are not doubled, then every LF becomes
            // CRLF: "A\nB\r\nC" becomes "A\r\nB\r\nC".
            layout.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            c.custom_com = layout;
            // Assigning to the fixed-size field and reading it back shows whether the layout was
            // cut short.
            if (c.custom_com.text() != layout)
                fail(QStringLiteral("--clock-format: the layout is too long"));
            m_s.push(new ClockSettingsCommand(m_s, a, c));
        } else {
            fail(QStringLiteral("%1 does not apply to a window").arg(o.name));
        }
    }

    // An empty path means no free name was found. Every created path is remembered, so a failed
    // script deletes it and later text changes may write over it.
    QString createDocument(const ModelAddress& a) {
        const QString path = newDocumentPath(m_context.documentDir, DocumentKind::Subtitle, a.program);
        if (path.isEmpty())
            fail(QStringLiteral("no free document name in %1").arg(m_context.documentDir));
        QString why;
        if (!createEmptyDocument(path, &why))
            fail(QStringLiteral("cannot create %1: %2").arg(path, why));
        m_newDocuments.insert(path);
        return path;
    }

    // The subtitle's text goes into a document of the new project's own, started from the old one
    // so that its font, size and colour carry over.
    void giveOwnDocument(const ModelAddress& a) {
        const panel_struct* w = a.windowIn(m_s.root());
        const QString old = w->fileAt(0)->file_name;
        const QString path = createDocument(a);
        QFile in(old);
        if (in.open(QIODevice::ReadOnly)) {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(in.readAll()) < 0)
                fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
        }
        if (!m_s.push(new FilePathCommand(m_s, ModelAddress::ofFile(a.program, a.window, 0), path)))
            fail(QStringLiteral("the subtitle's new document could not be set"));
    }

    void ensureSubtitleDocument(const ModelAddress& a, panel_struct& w) {
        // Returns at once when the first file already has a path. Otherwise a new empty document
        // is created and added as a file of the window.
        if (w.file_count > 0 && !w.fileAt(0)->file_name.isEmpty())
            return;
        const QString path = createDocument(a);
        if (!m_s.push(new AddFileCommand(m_s, a, path)))
            fail(QStringLiteral("the subtitle's document could not be added"));
    }

    EditorSession& m_s;
    const EditContext& m_context;
    QJsonArray* m_changes;
    // Set by run for each target and written into every entry that record adds.
    QString m_label;
    // Paths are stored as createDocument returned them, and compared with file_name as stored in
    // the window.
    QSet<QString> m_newDocuments; // made by this script: written over freely
};

} // namespace

// --name also appears among the window options, and parseEditArguments removes the duplicate from
// its list of known names.
QStringList programEditOptions() {
    return {QStringLiteral("--name"), QStringLiteral("--play-mode"), QStringLiteral("--play-count"),
            QStringLiteral("--border")};
}

QStringList windowEditOptions() {
    return {QStringLiteral("--name"),        QStringLiteral("--geometry"), QStringLiteral("--text"),
            QStringLiteral("--text-file"),   QStringLiteral("--add-file"), QStringLiteral("--remove-file"),
            QStringLiteral("--clock-format")};
}

// Targets are appended to the vector and never cleared. The result is false with a message at the
// first problem.
bool parseEditArguments(const QStringList& args, std::vector<EditTarget>& targets, QString* error) {
    auto bad = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QStringList known = programEditOptions() + windowEditOptions();
    known.removeDuplicates();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--program") || a == QLatin1String("--window")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return bad(QStringLiteral("%1 needs a value").arg(a));
            targets.push_back({a == QLatin1String("--window"), args[++i], {}});
            continue;
        }
        if (!known.contains(a))
            return bad(QStringLiteral("unknown option '%1'").arg(a));
        if (targets.empty())
            return bad(QStringLiteral("%1 comes before any --program or --window").arg(a));
        if (i + 1 >= args.size())
            return bad(QStringLiteral("%1 needs a value").arg(a));
        // The next argument is taken as the value as it stands, even if it starts with "--":
        // "--text --name" sets the text to "--name".
        const QString& value = args[++i];
        if (value.isEmpty())
            return bad(QStringLiteral("%1: an empty value").arg(a));
        const QStringList& allowed = targets.back().window ? windowEditOptions() : programEditOptions();
        if (!allowed.contains(a))
            return bad(QStringLiteral("%1 does not apply to a %2")
                           .arg(a, targets.back().window ? QStringLiteral("window") : QStringLiteral("program")));
        targets.back().options.push_back({a, value});
    }
    // Checked only after all arguments are read, because options follow their target. Each target
    // needs at least one option.
    for (const EditTarget& t : targets)
        if (t.options.empty())
            return bad(QStringLiteral("nothing to change for '%1'").arg(t.address));
    if (targets.empty())
        return bad(QStringLiteral("no --program or --window given"));
    return true;
}

bool applyEdits(EditorSession& session, const std::vector<EditTarget>& targets, const EditContext& context,
                QString* error, QJsonArray* changes) {
    QUndoStack& stack = session.undoStack();
    // Every command pushed while the script runs becomes one undo step.
    stack.beginMacro(QCoreApplication::translate("ScriptedEdit", "脚本编辑"));
    Applier applier(session, context, changes);
    QString why;
    size_t done = 0;
    try {
        // When an error is thrown, done still holds the index of the failing target, and the
        // message uses it.
        for (; done < targets.size(); ++done)
            applier.run(targets[done]);
    } catch (const EditError& e) {
        why = e.why;
    }
    // The macro is closed before it is undone, so undo() takes back the whole script in one step.
    stack.endMacro();
    if (why.isEmpty())
        return true;
    // Nothing of a bad script stays: the macro goes back as a whole, with the documents it made.
    stack.undo();
    // Undo does not delete files, so the documents this script created are removed here.
    for (const QString& path : applier.newDocuments())
        QFile::remove(path);
    if (error)
        *error = QStringLiteral("%1%2: %3")
                     .arg(targets[done].window ? QStringLiteral("--window ") : QStringLiteral("--program "),
                          targets[done].address, why);
    if (changes)
        *changes = QJsonArray();
    return false;
}

} // namespace ledsmith
