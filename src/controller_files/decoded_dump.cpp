#include "controller_files/decoded_dump.h"

#include "model/palette.h"
#include "render/led_raster.h"
#include "render/led_view.h"

#include <QJsonArray>
#include <QPainter>

namespace ledsmith {

namespace {

QString hex(uint32_t v, int width) {
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

QString letter(uint8_t c) {
    return c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QStringLiteral("0x") + hex(c, 2);
}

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

QString glyphChar(uint16_t code) {
    if (code == 0)
        return QStringLiteral("(empty)");
    if (code == 0x0D)
        return QStringLiteral("CR");
    if (code == 0x0A)
        return QStringLiteral("LF");
    return QString(QChar(code));
}

QJsonArray points(const DialHandTable& t) {
    QJsonArray a;
    for (const DialPoint& p : t)
        a.append(QJsonArray{p.x, p.y});
    return a;
}

void dumpData(const DecodedDataFile& d, QString& s, const QString& indent) {
    s += indent + QStringLiteral("%1 data, %2 bytes").arg(QString::fromLatin1(dataKindName(d.kind))).arg(d.size);
    if (!d.name.isEmpty())
        s += QStringLiteral(", name \"%1\"").arg(d.name);
    s += QLatin1Char('\n');
    switch (d.kind) {
    case DataKind::Border: {
        const DecodedBorder& b = d.border;
        s += indent + QStringLiteral("screen %1 x %2, border width %3, actions %4 %5 %6 %7, speeds %8 %9 %10 %11\n")
                          .arg(b.screen_width)
                          .arg(b.screen_height)
                          .arg(b.frame_width)
                          .arg(b.frame_action[0])
                          .arg(b.frame_action[1])
                          .arg(b.frame_action[2])
                          .arg(b.frame_action[3])
                          .arg(b.frame_speed[0])
                          .arg(b.frame_speed[1])
                          .arg(b.frame_speed[2])
                          .arg(b.frame_speed[3]);
        break;
    }
    case DataKind::ImageText: {
        const DecodedImageText& t = d.imageText;
        s += indent + QStringLiteral("window %1 x %2, %3 plane(s), %4 bytes per row, plane %5 bytes, total_frames %6\n")
                          .arg(t.width)
                          .arg(t.height)
                          .arg(t.planes)
                          .arg(t.bpr)
                          .arg(t.planeSize)
                          .arg(t.total_frames);
        for (size_t i = 0; i < t.items.size(); ++i) {
            const auto& it = t.items[i];
            s +=
                indent + QStringLiteral("  file %1: effect %2, speed %3, align %4, rotate %5, stay %6 s, %7 frame(s)\n")
                             .arg(i + 1)
                             .arg(it.in_action)
                             .arg(it.in_speed)
                             .arg(it.align)
                             .arg(it.rotate)
                             .arg(it.stay)
                             .arg(it.frames.size());
        }
        break;
    }
    case DataKind::Subtitle: {
        const DecodedSubtitle& t = d.subtitle;
        s +=
            indent + QStringLiteral("window %1 x %2, total_frames %3\n").arg(t.width).arg(t.height).arg(t.total_frames);
        for (size_t i = 0; i < t.items.size(); ++i) {
            const auto& it = t.items[i];
            s += indent + QStringLiteral("  file %1: direction %2, speed %3, align %4, rotate %5, gap %6 columns, "
                                         "stay %7 s, split %8, %9 glyph(s)\n")
                              .arg(i + 1)
                              .arg(it.in_action)
                              .arg(it.in_speed)
                              .arg(it.align)
                              .arg(it.rotate)
                              .arg(it.stay)
                              .arg(it.enter_stay)
                              .arg(it.v_align)
                              .arg(it.glyphs.size());
            QString line;
            for (const SubtitleGlyph& g : it.glyphs) {
                line +=
                    QStringLiteral(" %1 %2x%3 c%4").arg(glyphChar(g.code)).arg(g.width).arg(g.height).arg(g.color_code);
                if (g.code == 0x0D)
                    line += QStringLiteral(" next line %1").arg(g.lineWidth);
                line += QLatin1Char(';');
            }
            if (!line.isEmpty())
                s += indent + QStringLiteral("   ") + line + QLatin1Char('\n');
        }
        break;
    }
    case DataKind::Clock: {
        const DecodedClock& c = d.clock;
        s += indent + QStringLiteral("window %1 x %2, %3 glyph(s), %4 line(s), alignment 0x%5, glyph table at %6, "
                                     "bitmaps at %7\n")
                          .arg(c.width)
                          .arg(c.height)
                          .arg(c.glyphCount)
                          .arg(c.lineCount)
                          .arg(hex(uint32_t(c.font_para), 2))
                          .arg(c.glyphTableOffset)
                          .arg(c.firstBitmapOffset);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            QString codes;
            for (uint32_t code : c.lines[i].codes)
                codes += codeText(code);
            s +=
                indent +
                QStringLiteral("  line %1 at (%2, %3): %4\n").arg(i + 1).arg(c.lines[i].x).arg(c.lines[i].y).arg(codes);
        }
        QString glyphs;
        for (const auto& g : c.glyphs)
            glyphs += QStringLiteral(" %1:%2x%3").arg(g.index).arg(g.width).arg(g.height);
        s += indent + QStringLiteral("  glyphs") + glyphs + QLatin1Char('\n');
        break;
    }
    case DataKind::Dial: {
        const DecodedDial& g = d.dial;
        QString colours;
        for (uint8_t c : g.colorCodes)
            colours += QStringLiteral(" %1").arg(c);
        s += indent + QStringLiteral("window %1 x %2, flags 0x%3, colour codes%4, hand widths %5 %6 %7\n")
                          .arg(g.width)
                          .arg(g.height)
                          .arg(hex(g.elementFlags, 2))
                          .arg(colours)
                          .arg(g.lineWidths[0])
                          .arg(g.lineWidths[1])
                          .arg(g.lineWidths[2]);
        s += indent + QStringLiteral("  tips at minute 0: hour (%1, %2), minute (%3, %4), second (%5, %6)\n")
                          .arg(g.hourHand[0].x)
                          .arg(g.hourHand[0].y)
                          .arg(g.minuteHand[0].x)
                          .arg(g.minuteHand[0].y)
                          .arg(g.secondHand[0].x)
                          .arg(g.secondHand[0].y);
        break;
    }
    default:
        break;
    }
}

QJsonObject dataToJson(const DecodedDataFile& d) {
    QJsonObject o;
    o.insert(QStringLiteral("kind"), QString::fromLatin1(dataKindName(d.kind)));
    o.insert(QStringLiteral("size"), qint64(d.size));
    o.insert(QStringLiteral("name"), d.name);
    switch (d.kind) {
    case DataKind::Border: {
        const DecodedBorder& b = d.border;
        QJsonArray actions, speeds, rows;
        for (int i = 0; i < 4; ++i) {
            actions.append(b.frame_action[size_t(i)]);
            speeds.append(b.frame_speed[size_t(i)]);
        }
        for (const auto& row : b.pattern) {
            QJsonArray r;
            for (uint32_t c : row)
                r.append(QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')));
            rows.append(r);
        }
        o.insert(QStringLiteral("screen_width"), b.screen_width);
        o.insert(QStringLiteral("screen_height"), b.screen_height);
        o.insert(QStringLiteral("frame_width"), b.frame_width);
        o.insert(QStringLiteral("frame_action"), actions);
        o.insert(QStringLiteral("frame_speed"), speeds);
        o.insert(QStringLiteral("pattern"), rows);
        break;
    }
    case DataKind::ImageText: {
        const DecodedImageText& t = d.imageText;
        o.insert(QStringLiteral("width"), t.width);
        o.insert(QStringLiteral("height"), t.height);
        o.insert(QStringLiteral("total_frames"), t.total_frames);
        o.insert(QStringLiteral("planes"), t.planes);
        o.insert(QStringLiteral("bpr"), t.bpr);
        o.insert(QStringLiteral("plane_size"), qint64(t.planeSize));
        QJsonArray items;
        for (const auto& it : t.items)
            items.append(QJsonObject{{QStringLiteral("in_action"), it.in_action},
                                     {QStringLiteral("in_speed"), it.in_speed},
                                     {QStringLiteral("align"), it.align},
                                     {QStringLiteral("rotate"), it.rotate},
                                     {QStringLiteral("stay"), it.stay},
                                     {QStringLiteral("frames"), int(it.frames.size())}});
        o.insert(QStringLiteral("files"), items);
        break;
    }
    case DataKind::Subtitle: {
        const DecodedSubtitle& t = d.subtitle;
        o.insert(QStringLiteral("width"), t.width);
        o.insert(QStringLiteral("height"), t.height);
        o.insert(QStringLiteral("total_frames"), qint64(t.total_frames));
        QJsonArray items;
        for (const auto& it : t.items) {
            QJsonArray glyphs;
            for (const SubtitleGlyph& g : it.glyphs)
                glyphs.append(QJsonObject{{QStringLiteral("code"), int(g.code)},
                                          {QStringLiteral("width"), g.width},
                                          {QStringLiteral("height"), g.height},
                                          {QStringLiteral("color_code"), g.color_code},
                                          {QStringLiteral("bpc"), g.bpc},
                                          {QStringLiteral("line_width"), g.lineWidth}});
            items.append(QJsonObject{{QStringLiteral("in_action"), it.in_action},
                                     {QStringLiteral("in_speed"), it.in_speed},
                                     {QStringLiteral("align"), it.align},
                                     {QStringLiteral("rotate"), it.rotate},
                                     {QStringLiteral("stay"), it.stay},
                                     {QStringLiteral("enter_stay"), it.enter_stay},
                                     {QStringLiteral("v_align"), it.v_align},
                                     {QStringLiteral("glyphs"), glyphs}});
        }
        o.insert(QStringLiteral("files"), items);
        break;
    }
    case DataKind::Clock: {
        const DecodedClock& c = d.clock;
        o.insert(QStringLiteral("width"), c.width);
        o.insert(QStringLiteral("height"), c.height);
        o.insert(QStringLiteral("glyph_count"), c.glyphCount);
        o.insert(QStringLiteral("line_count"), c.lineCount);
        o.insert(QStringLiteral("font_para"), c.font_para);
        o.insert(QStringLiteral("glyph_table_offset"), qint64(c.glyphTableOffset));
        o.insert(QStringLiteral("first_bitmap_offset"), qint64(c.firstBitmapOffset));
        QJsonArray lines, glyphs;
        for (const auto& l : c.lines) {
            QJsonArray codes;
            for (uint32_t code : l.codes)
                codes.append(codeText(code));
            lines.append(
                QJsonObject{{QStringLiteral("x"), l.x}, {QStringLiteral("y"), l.y}, {QStringLiteral("codes"), codes}});
        }
        for (const auto& g : c.glyphs)
            glyphs.append(QJsonObject{{QStringLiteral("index"), g.index},
                                      {QStringLiteral("width"), g.width},
                                      {QStringLiteral("height"), g.height},
                                      {QStringLiteral("offset"), qint64(g.offset)}});
        o.insert(QStringLiteral("lines"), lines);
        o.insert(QStringLiteral("glyphs"), glyphs);
        break;
    }
    case DataKind::Dial: {
        const DecodedDial& g = d.dial;
        QJsonArray colours, widths;
        for (uint8_t c : g.colorCodes)
            colours.append(c);
        for (uint8_t w : g.lineWidths)
            widths.append(w);
        o.insert(QStringLiteral("width"), g.width);
        o.insert(QStringLiteral("height"), g.height);
        o.insert(QStringLiteral("bpr"), g.bpr);
        o.insert(QStringLiteral("element_flags"), int(g.elementFlags));
        o.insert(QStringLiteral("color_codes"), colours);
        o.insert(QStringLiteral("line_widths"), widths);
        o.insert(QStringLiteral("hour_hand"), points(g.hourHand));
        o.insert(QStringLiteral("minute_hand"), points(g.minuteHand));
        o.insert(QStringLiteral("second_hand"), points(g.secondHand));
        break;
    }
    default:
        break;
    }
    return o;
}

// The dial as the card would show it at minute position j of each hand: both layers and the hands.
QImage dialComposite(const DecodedDial& d) {
    QImage img = makeWorkImage(d.width, d.height);
    if (img.isNull())
        return img;
    const QImage hours = dialLayerImage(d, d.hourMarks), minutes = dialLayerImage(d, d.minuteMarks);
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, hours);
    p.drawImage(0, 0, minutes);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPoint centre(d.width / 2, d.height / 2);
    const struct {
        const DialHandTable* table;
        int j;
        int width;
        int colour;
    } hands[] = {{&d.hourHand, 50, d.lineWidths[0], d.colorCodes[3]},
                 {&d.minuteHand, 10, d.lineWidths[1], d.colorCodes[4]},
                 {&d.secondHand, 30, d.lineWidths[2], d.colorCodes[5]}};
    for (const auto& h : hands) {
        if (h.width == 0)
            continue;
        p.setPen(QPen(QColor::fromRgb(bgrToRgb(code_color(h.colour))), h.width));
        const DialPoint tip = (*h.table)[size_t(h.j)];
        p.drawLine(centre, QPoint(tip.x, tip.y));
    }
    return img;
}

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

} // namespace

QString dumpDecoded(const DecodedFile& f) {
    QString s = QStringLiteral("%1 file, %2 bytes, XOR of all bytes 0x%3%4\n")
                    .arg(QString::fromLatin1(fileTypeName(f.type)))
                    .arg(f.size)
                    .arg(hex(f.xorAll, 2))
                    .arg(f.checksummed ? (f.xorAll == 0 ? QStringLiteral(" (check byte good)")
                                                        : QStringLiteral(" (check byte BAD)"))
                                       : QString());
    if (f.type == FileType::Program || f.type == FileType::Package) {
        const DecodedProgram& p = f.program;
        s += QStringLiteral("program \"%1\", screen %2 x %3, colour mode %4, play mode %5, count %6, border %7\n")
                 .arg(p.name)
                 .arg(p.screen_width)
                 .arg(p.screen_height)
                 .arg(p.screen_color)
                 .arg(p.play_mode)
                 .arg(p.play_counts)
                 .arg(p.thickness);
        s += QStringLiteral("%1 record(s)\n").arg(p.recordCount);
        for (size_t j = 0; j < p.records.size(); ++j) {
            const DecodedRecord& r = p.records[j];
            s += QStringLiteral("record %1: %2 at (%3, %4) %5 x %6, data %7 bytes ")
                     .arg(j)
                     .arg(letter(r.letter))
                     .arg(r.x)
                     .arg(r.y)
                     .arg(r.width)
                     .arg(r.height)
                     .arg(r.size);
            s += r.storage == 2 ? QStringLiteral("at offset %1\n").arg(r.offset)
                                : QStringLiteral("in %1\n").arg(r.fileName);
            if (j < p.data.size() && (p.data[j].kind != DataKind::Empty || p.data[j].size > 0))
                dumpData(p.data[j], s, QStringLiteral("  "));
        }
    } else if (f.type == FileType::Data) {
        dumpData(f.data, s, QString());
    }
    if (f.problems.isEmpty())
        s += QStringLiteral("no problems\n");
    for (const QString& p : f.problems)
        s += QStringLiteral("PROBLEM: ") + p + QLatin1Char('\n');
    return s;
}

QJsonObject decodedToJson(const DecodedFile& f) {
    QJsonObject o;
    o.insert(QStringLiteral("type"), QString::fromLatin1(fileTypeName(f.type)));
    o.insert(QStringLiteral("size"), qint64(f.size));
    o.insert(QStringLiteral("xor"), int(f.xorAll));
    o.insert(QStringLiteral("checksummed"), f.checksummed);
    QJsonArray problems;
    for (const QString& p : f.problems)
        problems.append(p);
    o.insert(QStringLiteral("problems"), problems);
    o.insert(QStringLiteral("ok"), f.ok());
    if (f.type == FileType::Program || f.type == FileType::Package) {
        const DecodedProgram& p = f.program;
        o.insert(QStringLiteral("program_name"), p.name);
        o.insert(QStringLiteral("screen_width"), p.screen_width);
        o.insert(QStringLiteral("screen_height"), p.screen_height);
        o.insert(QStringLiteral("screen_color"), p.screen_color);
        o.insert(QStringLiteral("play_mode"), p.play_mode);
        o.insert(QStringLiteral("play_counts"), p.play_counts);
        o.insert(QStringLiteral("border_width"), p.thickness);
        o.insert(QStringLiteral("record_count"), p.recordCount);
        QJsonArray records;
        for (size_t j = 0; j < p.records.size(); ++j) {
            const DecodedRecord& r = p.records[j];
            QJsonObject ro{{QStringLiteral("letter"), letter(r.letter)},
                           {QStringLiteral("x"), r.x},
                           {QStringLiteral("y"), r.y},
                           {QStringLiteral("width"), r.width},
                           {QStringLiteral("height"), r.height},
                           {QStringLiteral("size"), qint64(r.size)},
                           {QStringLiteral("storage"), r.storage}};
            if (r.storage == 2)
                ro.insert(QStringLiteral("offset"), qint64(r.offset));
            else
                ro.insert(QStringLiteral("file"), r.fileName);
            if (j < p.data.size() && (p.data[j].kind != DataKind::Empty || p.data[j].size > 0))
                ro.insert(QStringLiteral("data"), dataToJson(p.data[j]));
            records.append(ro);
        }
        o.insert(QStringLiteral("records"), records);
    } else if (f.type == FileType::Data) {
        o.insert(QStringLiteral("data"), dataToJson(f.data));
    }
    return o;
}

std::vector<NamedImage> decodedImages(const DecodedFile& f, const QString& stem) {
    std::vector<NamedImage> out;
    if (f.type == FileType::Data)
        dataImages(f.data, stem, out);
    for (size_t j = 0; j < f.program.data.size(); ++j)
        dataImages(f.program.data[j], stem + QStringLiteral("_r%1").arg(j), out);
    return out;
}

} // namespace ledsmith
