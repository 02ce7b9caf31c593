#include "player/player_engine.h"

#include "model/palette.h"
#include "player/entry_effects.h"
#include "render/clock_render.h"
#include "render/led_raster.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace ledsmith {

namespace {

constexpr int kMaxBorder = 8;

bool isLit(QRgb p) {
    return (p & 0x00FFFFFFu) != 0;
}

QRgb codeRgb(int code) {
    return bgrToRgb(code_color(code));
}

// Copies `src` to `at`, clipped to `clip`; with `litOnly` dark pixels of `src` leave `dst` as is.
// A `colour` other than 0 paints the lit pixels of a mask in that colour.
void blit(QImage& dst, const QImage& src, QPoint at, const QRect& clip, bool litOnly, QRgb colour = 0) {
    const QRect area = QRect(at, src.size()) & clip & dst.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - at.y()));
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = s[x - at.x()];
            if (litOnly && !isLit(p))
                continue;
            d[x] = colour != 0 && isLit(p) ? colour : p;
        }
    }
}

QImage unpackedMask(const QByteArray& bits, int w, int h) {
    return toWorkFormat(unpackBitmap(reinterpret_cast<const uint8_t*>(bits.constData()), bits.size(), w, h));
}

} // namespace

int borderStepMs(int speed) {
    return 20 * (std::clamp(speed, 0, 15) + 1);
}

QImage rotateForMode(const QImage& image, int mode) {
    if (mode < 1 || mode > 3)
        return image;
    return image.transformed(QTransform().rotate(90.0 * mode));
}

PlayerEngine::PlayerEngine(const ClockSource& clock) : m_clock(clock) {}

bool PlayerEngine::load(const QString& path) {
    m_loaded = false;
    m_windows.clear();
    m_program = DecodedProgram();
    const DecodedFile file = readControllerFile(path);
    if (file.type != FileType::Program && file.type != FileType::Package) {
        m_error = file.problems.isEmpty() ? QStringLiteral("%1 is not a program file").arg(path)
                                          : file.problems.join(QStringLiteral("; "));
        return false;
    }
    if (!file.problems.isEmpty()) {
        m_error = QStringLiteral("%1 is damaged: %2").arg(path, file.problems.join(QStringLiteral("; ")));
        return false;
    }
    return setProgram(file.program);
}

bool PlayerEngine::setProgram(const DecodedProgram& program) {
    m_program = program;
    m_windows.clear();
    m_border = -1;
    m_elapsed = 0;
    m_loaded = false;
    if (program.screen_width <= 0 || program.screen_height <= 0) {
        m_error = QStringLiteral("the program's screen has no size");
        return false;
    }
    for (size_t j = 0; j < program.records.size() && j < program.data.size(); ++j) {
        const DecodedRecord& r = program.records[j];
        const DecodedDataFile& d = program.data[j];
        if (d.kind == DataKind::Border) {
            m_border = int(j);
            continue;
        }
        Window w;
        w.kind = d.kind;
        w.rect = QRect(r.x, r.y, r.width, r.height);
        w.data = int(j);
        switch (d.kind) {
        case DataKind::ImageText: {
            const DecodedImageText& it = d.imageText;
            ImageTextPlay& play = w.imageText;
            for (size_t i = 0; i < it.items.size(); ++i) {
                const DecodedImageTextItem& item = it.items[i];
                for (size_t f = 0; f < item.frames.size(); ++f) {
                    Page p;
                    p.item = int(i);
                    p.frame = int(f);
                    p.effect = item.in_action;
                    if (p.effect == kEffectRandom)
                        p.effect = randomEffect(unsigned(j * 7919 + play.pages.size()));
                    else if (p.effect > kEffectLast)
                        p.effect = kEffectImmediate;
                    p.stepMs = effectStepMs(item.in_speed);
                    p.steps = entrySteps(p.effect, it.width, it.height);
                    p.entryMs = int64_t(p.steps) * p.stepMs;
                    // Frames without a stay (animations) still show for a moment.
                    p.holdMs = item.stay > 0 ? int64_t(item.stay) * 1000 : int64_t(10) * p.stepMs;
                    p.start = play.round;
                    play.round += p.entryMs + p.holdMs;
                    play.pages.push_back(p);
                    play.images.push_back(toWorkFormat(frameImage(it, item.frames[f])));
                }
            }
            break;
        }
        case DataKind::Subtitle: {
            const DecodedSubtitle& st = d.subtitle;
            SubtitlePlay& play = w.subtitle;
            int64_t start = 0;
            for (const DecodedSubtitleItem& item : st.items) {
                SubtitleItemPlay ip;
                for (const SubtitleGlyph& g : item.glyphs) {
                    ip.glyphs.push_back(toWorkFormat(subtitleGlyphImage(g)));
                    ip.width += std::max(g.width, 0);
                }
                ip.right = item.in_action == 1;
                ip.stepMs = effectStepMs(item.in_speed);
                ip.align = item.align;
                ip.start = start;
                play.crossMs = std::max(play.crossMs, start + int64_t(r.width + ip.width) * ip.stepMs);
                // The next item follows `stay` columns behind this one.
                start += int64_t(ip.width + std::max(item.stay, 0)) * ip.stepMs;
                play.items.push_back(std::move(ip));
            }
            play.period = start;
            break;
        }
        case DataKind::Clock:
            for (const DecodedClockGlyph& g : d.clock.glyphs)
                w.clockGlyphs.push_back(unpackedMask(g.bits, g.width, g.height));
            break;
        case DataKind::Dial:
            w.hourMarks = unpackedMask(d.dial.hourMarks, d.dial.width, d.dial.height);
            w.minuteMarks = unpackedMask(d.dial.minuteMarks, d.dial.width, d.dial.height);
            break;
        default:
            break;
        }
        m_windows.push_back(std::move(w));
    }
    m_error.clear();
    m_loaded = true;
    return true;
}

void PlayerEngine::advance(int64_t ms) {
    m_elapsed += std::max<int64_t>(ms, 0);
}

void PlayerEngine::setElapsed(int64_t ms) {
    m_elapsed = std::max<int64_t>(ms, 0);
}

const std::vector<PlayerEngine::Page>& PlayerEngine::pages(int record) const {
    static const std::vector<Page> none;
    for (const Window& w : m_windows)
        if (w.data == record && w.kind == DataKind::ImageText)
            return w.imageText.pages;
    return none;
}

int PlayerEngine::subtitleStepMs(int record) const {
    for (const Window& w : m_windows)
        if (w.data == record && w.kind == DataKind::Subtitle && !w.subtitle.items.empty())
            return w.subtitle.items.front().stepMs;
    return 0;
}

QImage PlayerEngine::frame() const {
    QImage out = makeWorkImage(m_program.screen_width, m_program.screen_height);
    if (!m_loaded || out.isNull())
        return out;
    drawBorder(out);
    const QDateTime now = m_clock.now();
    for (const Window& w : m_windows) {
        switch (w.kind) {
        case DataKind::ImageText:
            drawImageText(out, w);
            break;
        case DataKind::Subtitle:
            drawSubtitle(out, w);
            break;
        case DataKind::Clock:
            drawClock(out, w, now);
            break;
        case DataKind::Dial:
            drawDial(out, w, now);
            break;
        default:
            break;
        }
    }
    return out;
}

void PlayerEngine::drawBorder(QImage& out) const {
    if (m_border < 0)
        return;
    const DecodedBorder& b = m_program.data[size_t(m_border)].border;
    const int W = out.width();
    const int H = out.height();
    const int t = std::min({b.frame_width > 0 ? b.frame_width : m_program.thickness, kMaxBorder, W / 2, H / 2});
    if (t <= 0)
        return;
    const int64_t moved = m_elapsed / borderStepMs(b.frame_speed[0]);
    const int shift = b.frame_action[0] == 1   ? int(moved % kBorderColumns)
                      : b.frame_action[0] == 2 ? -int(moved % kBorderColumns)
                                               : 0;
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const int depth = std::min({x, y, W - 1 - x, H - 1 - y});
            if (depth >= t)
                continue;
            // Position along the ring, clockwise from the top left corner.
            int s;
            if (y == depth)
                s = x;
            else if (W - 1 - x == depth)
                s = W + y;
            else if (H - 1 - y == depth)
                s = W + H + (W - 1 - x);
            else
                s = 2 * W + H + (H - 1 - y);
            const int c = ((s - shift) % kBorderColumns + kBorderColumns) % kBorderColumns;
            const uint32_t colour = b.pattern[depth][c];
            row[x] = colour ? bgrToRgb(colour) : qRgb(0, 0, 0);
        }
    }
}

void PlayerEngine::drawImageText(QImage& out, const Window& w) const {
    const ImageTextPlay& play = w.imageText;
    if (play.round <= 0 || play.pages.empty())
        return;
    const int64_t t = m_elapsed % play.round;
    const auto it =
        std::upper_bound(play.pages.begin(), play.pages.end(), t, [](int64_t v, const Page& p) { return v < p.start; });
    const size_t i = size_t(std::distance(play.pages.begin(), it)) - 1;
    const Page& page = play.pages[i];
    const QImage& next = play.images[i];
    QImage shown = next;
    const int64_t into = t - page.start;
    if (into < page.entryMs) {
        // The very first page enters onto a dark window, later ones over the page before.
        const bool first = m_elapsed < play.round && i == 0;
        const QImage previous = first ? makeWorkImage(next.width(), next.height())
                                      : play.images[(i + play.images.size() - 1) % play.images.size()];
        shown = composeEntry(previous, next, page.effect, int(into / page.stepMs));
    }
    blit(out, shown, w.rect.topLeft(), w.rect, false);
}

void PlayerEngine::drawSubtitle(QImage& out, const Window& w) const {
    const SubtitlePlay& play = w.subtitle;
    blit(out, makeWorkImage(w.rect.width(), w.rect.height()), w.rect.topLeft(), w.rect, false);
    if (play.period <= 0)
        return;
    const int W = w.rect.width();
    const int H = w.rect.height();
    // Earlier rounds may still be crossing the window while a new one enters.
    for (int64_t k = m_elapsed / play.period; k >= 0; --k) {
        const int64_t roundTime = m_elapsed - k * play.period;
        if (roundTime >= play.crossMs)
            break;
        for (const SubtitleItemPlay& item : play.items) {
            const int64_t local = roundTime - item.start;
            if (local < 0)
                continue;
            const int64_t moved = local / item.stepMs;
            if (moved >= W + item.width)
                continue;
            int x = item.right ? int(moved) - item.width : W - int(moved);
            for (const QImage& g : item.glyphs) {
                const int y = item.align == 0 ? 0 : item.align == 2 ? H - g.height() : (H - g.height()) / 2;
                blit(out, g, w.rect.topLeft() + QPoint(x, y), w.rect, true);
                x += g.width();
            }
        }
    }
}

void PlayerEngine::drawClock(QImage& out, const Window& w, const QDateTime& now) const {
    blit(out, makeWorkImage(w.rect.width(), w.rect.height()), w.rect.topLeft(), w.rect, false);
    const DecodedClock& clock = m_program.data[size_t(w.data)].clock;
    const ClockDigits digits = clockDigits(now);
    int colour = 1;
    for (const ClockLineHead& line : clock.lines) {
        int x = line.x;
        for (uint32_t code : line.codes) {
            int glyph = -1;
            switch (clockCodeKind(code)) {
            case ClockCodeKind::Dynamic:
                glyph = clockBaseGlyph(code) + digits.at(clockDigitRow(code), clockDigitColumn(code));
                break;
            case ClockCodeKind::Static:
                glyph = clockStaticGlyph(code);
                break;
            case ClockCodeKind::Colour:
                colour = clockColourCode(code);
                break;
            case ClockCodeKind::DigitColour:
                colour = digits.at(clockDigitRow(code), clockDigitColumn(code));
                break;
            }
            if (glyph < 0 || glyph >= int(w.clockGlyphs.size()))
                continue;
            const QImage& g = w.clockGlyphs[size_t(glyph)];
            blit(out, g, w.rect.topLeft() + QPoint(x, line.y), w.rect, true, codeRgb(colour));
            x += g.width();
        }
    }
}

void PlayerEngine::drawDial(QImage& out, const Window& w, const QDateTime& now) const {
    blit(out, makeWorkImage(w.rect.width(), w.rect.height()), w.rect.topLeft(), w.rect, false);
    const DecodedDial& dial = m_program.data[size_t(w.data)].dial;
    if (dial.elementFlags & 0x20)
        blit(out, w.hourMarks, w.rect.topLeft(), w.rect, true, codeRgb(dial.colorCodes[1]));
    if (dial.elementFlags & 0x10)
        blit(out, w.minuteMarks, w.rect.topLeft(), w.rect, true, codeRgb(dial.colorCodes[2]));
    const QTime t = now.time();
    struct Hand {
        uint8_t flag;
        const DialHandTable& tips;
        int position;
        int width;
        int colourCode;
    };
    // Drawn second, minute, hour, so the hour hand lies on top.
    const Hand hands[] = {
        {0x02, dial.secondHand, t.second(), dial.lineWidths[2], dial.colorCodes[5]},
        {0x04, dial.minuteHand, t.minute(), dial.lineWidths[1], dial.colorCodes[4]},
        {0x08, dial.hourHand, (t.hour() % 12) * 5 + t.minute() / 12, dial.lineWidths[0], dial.colorCodes[3]},
    };
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(w.rect);
    p.translate(w.rect.topLeft());
    const QPoint centre(dial.width / 2, dial.height / 2);
    for (const Hand& h : hands) {
        if (!(dial.elementFlags & h.flag) || h.width <= 0)
            continue;
        const DialPoint tip = h.tips[size_t(std::clamp(h.position, 0, 59))];
        p.setPen(QPen(QColor::fromRgb(codeRgb(h.colourCode)), h.width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, QPoint(int16_t(tip.x), int16_t(tip.y)));
    }
}

} // namespace ledsmith
