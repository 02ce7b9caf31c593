/*
 * Turns a decoded controller file into a readable text dump, a JSON object and a set of named PNG
 * images. fileFields and dataFields walk the decoded structure once into a tree of Field nodes;
 * toJson and writeText are two renderers of that one tree, so the text and the JSON carry the same
 * fields. dataImages works apart from the tree: it draws pictures for each data kind, and
 * decodedImages names them after a caller's stem.
 */
#include "controller_files/decoded_dump.h"

#include "model/palette.h"
#include "render/led_raster.h"
#include "render/led_view.h"

#include <QJsonArray>

#include <QPainter>
#include <algorithm>
#include <array>

namespace ledsmith {

namespace {

// Zero-padded, upper-case hex: hex(0xAB, 4) gives "00AB". The border pattern lower-cases the
// result again.
QString hex(uint32_t v, int width) {
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

// Printable ASCII (0x20 to 0x7E) shows as itself; any other byte shows as hex, so letter(0x05)
// gives "0x05" and a control byte never reaches the dump raw.
QString letter(uint8_t c) {
    return c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QStringLiteral("0x") + hex(c, 2);
}

// A bracketed token whose first letter is the code's kind: S static glyph, D dynamic digit (row,
// column, base glyph), C colour, E digit colour. A dynamic code at row 1, column 2, base 10 prints
// "[D1_2_10]"; a kind outside the switch gives an empty string.
QString codeText(uint32_t code) {
    switch (clockCodeKind(code)) {
    case ClockCodeKind::Static:
        return QStringLiteral("[S%1]").arg(clockStaticGlyph(code));
    case ClockCodeKind::Dynamic:
        return QStringLiteral("[D%1_%2_%3]")
            .arg(clockDigitRow(code))
            .arg(clockDigitColumn(code))
            .arg(clockBaseGlyph(code));
    case ClockCodeKind::Colour:
        return QStringLiteral("[C%1]").arg(clockColourCode(code));
    case ClockCodeKind::DigitColour:
        return QStringLiteral("[E%1_%2]").arg(clockDigitRow(code)).arg(clockDigitColumn(code));
    }
    return {};
}

// Code 0 and the two line-break codes get names, so they stay visible on one output line; any
// other code is shown as its single UTF-16 character.
QString glyphChar(uint16_t code) {
    if (code == 0)
        return QStringLiteral("(empty)");
    if (code == 0x0D)
        return QStringLiteral("CR");
    if (code == 0x0A)
        return QStringLiteral("LF");
    return QString(QChar(code));
}

// One walk over a decoded file gives every field once, in order; the JSON and the readable dump are
// two renderings of the same tree, so a field added here shows in both.
struct Field {
    // Scalar uses only value; Object and List use only children. Object children's keys become
    // JSON keys and text labels; List children's keys are ignored by toJson and replaced by
    // writeText.
    enum Kind { Scalar, Object, List };
    QString key;
    Kind kind = Scalar;
    QJsonValue value;
    std::vector<Field> children;

    // The key defaults to empty for objects that sit in a list, where writeText makes up the
    // label.
    static Field object(const QString& key = {}) { return {key, Object, {}, {}}; }
    static Field list(const QString& key) { return {key, List, {}, {}}; }
    Field& add(const QString& k, const QJsonValue& v) {
        children.push_back({k, Scalar, v, {}});
        return *this;
    }
    Field& add(Field child) {
        children.push_back(std::move(child));
        return *this;
    }
    // True when every child is a scalar, and also when there are no children.
    bool flat() const {
        return std::all_of(children.begin(), children.end(), [](const Field& c) { return c.kind == Scalar; });
    }
};

// Maps each element through item, which returns a Field; an empty container gives an empty list,
// which the text prints as "(none)".
template <class Container, class F> Field listOf(const QString& key, const Container& items, F item) {
    Field l = Field::list(key);
    for (const auto& x : items)
        l.add(item(x));
    return l;
}

// What every content item of an image-text or subtitle file starts with.
template <class Item> Field itemHead(const Item& it) {
    return Field::object()
        .add(QStringLiteral("in_action"), it.in_action)
        .add(QStringLiteral("in_speed"), it.in_speed)
        .add(QStringLiteral("align"), it.align)
        .add(QStringLiteral("rotate"), it.rotate)
        .add(QStringLiteral("stay"), it.stay);
}

// kind, size and name are always present; after them come only the fields of the member that
// d.kind selects. Empty or unlisted kinds stop after the three common fields. key lets a record
// nest the result under "data".
Field dataFields(const DecodedDataFile& d, const QString& key = QStringLiteral("data")) {
    Field o = Field::object(key);
    o.add(QStringLiteral("kind"), QString::fromLatin1(dataKindName(d.kind)));
    o.add(QStringLiteral("size"), qint64(d.size));
    o.add(QStringLiteral("name"), d.name);
    // Wraps a value as an unnamed scalar, for list elements.
    auto scalar = [](auto v) { return Field{{}, Field::Scalar, QJsonValue(v), {}}; };
    switch (d.kind) {
    case DataKind::Border: {
        const DecodedBorder& b = d.border;
        o.add(QStringLiteral("screen_width"), b.screen_width);
        o.add(QStringLiteral("screen_height"), b.screen_height);
        o.add(QStringLiteral("frame_width"), b.frame_width);
        o.add(listOf(QStringLiteral("frame_action"), b.frame_action, [&](auto v) { return scalar(int(v)); }));
        o.add(listOf(QStringLiteral("frame_speed"), b.frame_speed, [&](auto v) { return scalar(int(v)); }));
        o.add(listOf(QStringLiteral("pattern"), b.pattern, [&](const auto& row) {
            // Each pattern row becomes a list of six-digit lower-case colours: 0xFF0000 prints as
            // "ff0000".
            return listOf(QString(), row, [&](uint32_t c) { return scalar(hex(c, 6).toLower()); });
        }));
        break;
    }
    case DataKind::ImageText: {
        const DecodedImageText& t = d.imageText;
        o.add(QStringLiteral("width"), t.width);
        o.add(QStringLiteral("height"), t.height);
        o.add(QStringLiteral("total_frames"), t.total_frames);
        o.add(QStringLiteral("planes"), t.planes);
        o.add(QStringLiteral("bpr"), t.bpr);
        o.add(QStringLiteral("plane_size"), qint64(t.planeSize));
        o.add(listOf(QStringLiteral("files"), t.items,
                     [](const auto& it) { return itemHead(it).add(QStringLiteral("frames"), int(it.frames.size())); }));
        break;
    }
    case DataKind::Subtitle: {
        const DecodedSubtitle& t = d.subtitle;
        o.add(QStringLiteral("width"), t.width);
        o.add(QStringLiteral("height"), t.height);
        o.add(QStringLiteral("total_frames"), qint64(t.total_frames));
        o.add(listOf(QStringLiteral("files"), t.items, [](const auto& it) {
            return itemHead(it)
                .add(QStringLiteral("enter_stay"), it.enter_stay)
                .add(QStringLiteral("v_align"), it.v_align)
                .add(listOf(QStringLiteral("glyphs"), it.glyphs, [](const SubtitleGlyph& g) {
                    return Field::object()
                        .add(QStringLiteral("code"), int(g.code))
                        .add(QStringLiteral("char"), glyphChar(g.code))
                        .add(QStringLiteral("width"), g.width)
                        .add(QStringLiteral("height"), g.height)
                        .add(QStringLiteral("color_code"), g.color_code)
                        .add(QStringLiteral("bpc"), g.bpc)
                        .add(QStringLiteral("line_width"), g.lineWidth);
                }));
        }));
        break;
    }
    case DataKind::Clock: {
        const DecodedClock& c = d.clock;
        o.add(QStringLiteral("width"), c.width);
        o.add(QStringLiteral("height"), c.height);
        o.add(QStringLiteral("glyph_count"), c.glyphCount);
        o.add(QStringLiteral("line_count"), c.lineCount);
        o.add(QStringLiteral("font_para"), c.font_para);
        o.add(QStringLiteral("glyph_table_offset"), qint64(c.glyphTableOffset));
        o.add(QStringLiteral("first_bitmap_offset"), qint64(c.firstBitmapOffset));
        o.add(listOf(QStringLiteral("lines"), c.lines, [&](const auto& l) {
            return Field::object()
                .add(QStringLiteral("x"), l.x)
                .add(QStringLiteral("y"), l.y)
                .add(listOf(QStringLiteral("codes"), l.codes, [&](uint32_t code) { return scalar(codeText(code)); }));
        }));
        o.add(listOf(QStringLiteral("glyphs"), c.glyphs, [](const auto& g) {
            return Field::object()
                .add(QStringLiteral("index"), g.index)
                .add(QStringLiteral("width"), g.width)
                .add(QStringLiteral("height"), g.height)
                .add(QStringLiteral("offset"), qint64(g.offset));
        }));
        break;
    }
    case DataKind::Dial: {
        const DecodedDial& g = d.dial;
        // Each point of a hand table becomes a two-element [x, y] list, so a table is a list of
        // pairs.
        auto hand = [&](const QString& key, const DialHandTable& t) {
            return listOf(key, t, [&](const DialPoint& p) {
                return listOf(QString(), std::array<int, 2>{p.x, p.y}, [&](int v) { return scalar(v); });
            });
        };
        o.add(QStringLiteral("width"), g.width);
        o.add(QStringLiteral("height"), g.height);
        o.add(QStringLiteral("bpr"), g.bpr);
        o.add(QStringLiteral("element_flags"), int(g.elementFlags));
        o.add(listOf(QStringLiteral("color_codes"), g.colorCodes, [&](uint8_t c) { return scalar(int(c)); }));
        o.add(listOf(QStringLiteral("line_widths"), g.lineWidths, [&](uint8_t w) { return scalar(int(w)); }));
        o.add(hand(QStringLiteral("hour_hand"), g.hourHand));
        o.add(hand(QStringLiteral("minute_hand"), g.minuteHand));
        o.add(hand(QStringLiteral("second_hand"), g.secondHand));
        break;
    }
    default:
        break;
    }
    return o;
}

// Recursive. Object children are inserted by key, so a later child with the same key replaces an
// earlier one in the JSON.
QJsonValue toJson(const Field& f) {
    switch (f.kind) {
    case Field::Scalar:
        return f.value;
    case Field::List: {
        QJsonArray a;
        for (const Field& c : f.children)
            a.append(toJson(c));
        return a;
    }
    case Field::Object: {
        QJsonObject o;
        for (const Field& c : f.children)
            o.insert(c.key, toJson(c));
        return o;
    }
    }
    return {};
}

// An empty string prints as "" so it is not mistaken for a missing value. Numbers use %g with 12
// significant digits, so a size of 1048576 prints whole rather than in exponent form.
QString scalarText(const QJsonValue& v) {
    if (v.isString())
        return v.toString().isEmpty() ? QStringLiteral("\"\"") : v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::number(v.toDouble(), 'g', 12);
}

// A flat object or list fits one line: "k v, k v" or "a b c".
QString inlineText(const Field& f) {
    QStringList parts;
    for (const Field& c : f.children) {
        // A nested list is bracketed inside the line: a pattern row prints as "[ff0000 00ff00]".
        const QString v = c.kind == Field::Scalar ? scalarText(c.value) : QStringLiteral("[") + inlineText(c) + "]";
        parts << (f.kind == Field::Object ? c.key + QLatin1Char(' ') + v : v);
    }
    return parts.join(f.kind == Field::Object ? QStringLiteral(", ") : QStringLiteral(" "));
}

// One line is allowed when every child is a scalar or a flat list; any object child, or a list of
// lists, forces the indented form.
bool inlineable(const Field& f) {
    return std::all_of(f.children.begin(), f.children.end(),
                       [](const Field& c) { return c.kind == Field::Scalar || (c.kind == Field::List && c.flat()); });
}

// Scalars print "key: value" and empty containers "key: (none)". Otherwise the node prints inline
// if it can; if not, it prints a header and each child two spaces deeper.
void writeText(const Field& f, const QString& indent, QString& out) {
    const QString head = indent + f.key + QLatin1Char(':');
    if (f.kind == Field::Scalar) {
        out += head + QLatin1Char(' ') + scalarText(f.value) + QLatin1Char('\n');
        return;
    }
    if (f.children.empty()) {
        out += head + QStringLiteral(" (none)\n");
        return;
    }
    if (inlineable(f)) {
        out += head + QLatin1Char(' ') + inlineText(f) + QLatin1Char('\n');
        return;
    }
    out += head + QLatin1Char('\n');
    for (size_t i = 0; i < f.children.size(); ++i) {
        // A copy, so relabelling does not touch the tree. List items are labelled with the list's
        // key minus a trailing 's' and a 1-based index: the children of "records" print as "record
        // 1", "record 2".
        Field c = f.children[i];
        if (f.kind == Field::List)
            c.key = QStringLiteral("%1 %2").arg(f.key.endsWith(QLatin1Char('s')) ? f.key.chopped(1) : f.key).arg(i + 1);
        writeText(c, indent + QStringLiteral("  "), out);
    }
}

// The dial as the card would show it at minute position j of each hand: both layers and the hands.
QImage dialComposite(const DecodedDial& d) {
    // A null work image is returned as it is, with nothing drawn on it.
    QImage img = makeWorkImage(d.width, d.height);
    if (img.isNull())
        return img;
    const QImage hours = dialLayerImage(d, d.hourMarks), minutes = dialLayerImage(d, d.minuteMarks);
    QPainter p(&img);
    // Plus adds the channels of the two mark layers, so where they overlap the colours sum instead
    // of one hiding the other. SourceOver is restored so the hands paint over the marks.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, hours);
    p.drawImage(0, 0, minutes);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Hands start at the image centre: 64 by 64 gives (32, 32).
    const QPoint centre(d.width / 2, d.height / 2);
    const struct {
        const DialHandTable* table;
        int j;
        int width;
        int colour;
    } hands[] = {{&d.hourHand, 50, d.lineWidths[0], d.colorCodes[3]},
                 {&d.minuteHand, 10, d.lineWidths[1], d.colorCodes[4]},
                 {&d.secondHand, 30, d.lineWidths[2], d.colorCodes[5]}};
    // Each hand uses a fixed index into its table, width lineWidths[0..2] and colour
    // colorCodes[3..5]; a hand whose width is 0 is not drawn.
    for (const auto& h : hands) {
        if (h.width == 0)
            continue;
        p.setPen(QPen(QColor::fromRgb(bgrToRgb(code_color(h.colour))), h.width));
        const DialPoint tip = (*h.table)[size_t(h.j)];
        p.drawLine(centre, QPoint(tip.x, tip.y));
    }
    return img;
}

// Names are the stem plus a suffix for the kind. Image-text gives one image per frame with 1-based
// indices, so item 2, frame 3 gives stem_f2_frame3.png. A subtitle gives one glyph strip per item,
// a clock one strip, a dial three images and other kinds nothing.
void dataImages(const DecodedDataFile& d, const QString& stem, std::vector<NamedImage>& out) {
    switch (d.kind) {
    case DataKind::Border:
        out.push_back(
            {stem + QStringLiteral("_border.png"),
             unpackBorderImage(reinterpret_cast<const uint8_t*>(d.border.planes.constData()), d.border.planes.size())});
        break;
    case DataKind::ImageText:
        for (size_t i = 0; i < d.imageText.items.size(); ++i)
            for (size_t k = 0; k < d.imageText.items[i].frames.size(); ++k)
                out.push_back({stem + QStringLiteral("_f%1_frame%2.png").arg(i + 1).arg(k + 1),
                               frameImage(d.imageText, d.imageText.items[i].frames[k])});
        break;
    case DataKind::Subtitle:
        for (size_t i = 0; i < d.subtitle.items.size(); ++i) {
            std::vector<QImage> glyphs;
            for (const SubtitleGlyph& g : d.subtitle.items[i].glyphs)
                glyphs.push_back(subtitleGlyphImage(g));
            out.push_back({stem + QStringLiteral("_f%1_glyphs.png").arg(i + 1), stripOf(glyphs)});
        }
        break;
    case DataKind::Clock: {
        std::vector<QImage> glyphs;
        for (const auto& g : d.clock.glyphs)
            glyphs.push_back(clockGlyphImage(g));
        out.push_back({stem + QStringLiteral("_glyphs.png"), stripOf(glyphs)});
        break;
    }
    case DataKind::Dial:
        out.push_back({stem + QStringLiteral("_hour_marks.png"), dialLayerImage(d.dial, d.dial.hourMarks)});
        out.push_back({stem + QStringLiteral("_minute_marks.png"), dialLayerImage(d.dial, d.dial.minuteMarks)});
        out.push_back({stem + QStringLiteral("_dial.png"), dialComposite(d.dial)});
        break;
    default:
        break;
    }
}

// Common fields for every type. Program and package files add the program header and its records,
// and data files add their single data field; any other type stops at the common fields.
Field fileFields(const DecodedFile& f) {
    Field o = Field::object();
    o.add(QStringLiteral("type"), QString::fromLatin1(fileTypeName(f.type)));
    o.add(QStringLiteral("size"), qint64(f.size));
    o.add(QStringLiteral("xor"), int(f.xorAll));
    o.add(QStringLiteral("checksummed"), f.checksummed);
    o.add(listOf(QStringLiteral("problems"), f.problems, [](const QString& p) {
        return Field{{}, Field::Scalar, p, {}};
    }));
    o.add(QStringLiteral("ok"), f.ok());
    if (f.type == FileType::Program || f.type == FileType::Package) {
        const DecodedProgram& p = f.program;
        o.add(QStringLiteral("program_name"), p.name);
        o.add(QStringLiteral("screen_width"), p.screen_width);
        o.add(QStringLiteral("screen_height"), p.screen_height);
        o.add(QStringLiteral("screen_color"), p.screen_color);
        o.add(QStringLiteral("play_mode"), p.play_mode);
        o.add(QStringLiteral("play_counts"), p.play_counts);
        o.add(QStringLiteral("border_width"), p.thickness);
        o.add(QStringLiteral("record_count"), p.recordCount);
        Field records = Field::list(QStringLiteral("records"));
        for (size_t j = 0; j < p.records.size(); ++j) {
            const DecodedRecord& r = p.records[j];
            Field ro = Field::object();
            ro.add(QStringLiteral("letter"), letter(r.letter))
                .add(QStringLiteral("x"), r.x)
                .add(QStringLiteral("y"), r.y)
                .add(QStringLiteral("width"), r.width)
                .add(QStringLiteral("height"), r.height)
                .add(QStringLiteral("size"), qint64(r.size))
                .add(QStringLiteral("storage"), r.storage);
            // Storage 2 records give an offset; every other storage value gives a file name.
            if (r.storage == 2)
                ro.add(QStringLiteral("offset"), qint64(r.offset));
            else
                ro.add(QStringLiteral("file"), r.fileName);
            // A record gets its data only when a data entry exists at the same index and it is not
            // an empty kind of size zero. An Empty entry with bytes still shows.
            if (j < p.data.size() && (p.data[j].kind != DataKind::Empty || p.data[j].size > 0))
                ro.add(dataFields(p.data[j]));
            records.add(ro);
        }
        o.add(records);
    } else if (f.type == FileType::Data) {
        o.add(dataFields(f.data));
    }
    return o;
}

} // namespace

// The check byte counts as good when the XOR of all bytes is 0; files that are not checksummed get
// no note. Top-level fields follow unindented, since the root object's own key is never printed.
QString dumpDecoded(const DecodedFile& f) {
    // A one-line verdict first; then every field as the JSON has it.
    QString s = QStringLiteral("%1 file, %2 bytes, XOR of all bytes 0x%3%4\n")
                    .arg(QString::fromLatin1(fileTypeName(f.type)))
                    .arg(f.size)
                    .arg(hex(f.xorAll, 2))
                    .arg(f.checksummed ? (f.xorAll == 0 ? QStringLiteral(" (check byte good)")
                                                        : QStringLiteral(" (check byte BAD)"))
                                       : QString());
    for (const Field& c : fileFields(f).children)
        writeText(c, QString(), s);
    return s;
}

// The root of fileFields is always an Object, so toObject keeps all of its fields.
QJsonObject decodedToJson(const DecodedFile& f) {
    return toJson(fileFields(f)).toObject();
}

// A data file's images keep the plain stem. Each entry of f.program.data, whatever the file type,
// adds "_r" and its 0-based index, unlike the 1-based record labels in the text.
std::vector<NamedImage> decodedImages(const DecodedFile& f, const QString& stem) {
    std::vector<NamedImage> out;
    if (f.type == FileType::Data)
        dataImages(f.data, stem, out);
    for (size_t j = 0; j < f.program.data.size(); ++j)
        dataImages(f.program.data[j], stem + QStringLiteral("_r%1").arg(j), out);
    return out;
}

} // namespace ledsmith
