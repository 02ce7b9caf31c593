/*
 * Turns decoded LED sign programs into screen images for any moment of playback.
 * PlayerEngine::setProgram builds one timed window for each program record, giving image-text
 * pages start and entry times and giving subtitles a strip with an arrival table. frameAt then
 * draws the border and each window from those tables, the ms offset and a wall-clock time.
 * PlayerShow runs several engines one after another from cumulative start times, and maps a show
 * time to a program, a local time and a padded frame. programPaths finds the files a path holds.
 * frameAt draws nothing until setProgram has succeeded.
 */
#include "player/player_engine.h"

#include "model/palette.h"
#include "player/entry_effects.h"
#include "render/clock_render.h"
#include "render/led_raster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <map>

namespace ledsmith {

namespace {

// Upper limit on border thickness, applied together with half the screen width and half the screen
// height.
constexpr int kMaxBorder = 8;

// Only the RGB bits are tested and alpha is ignored, so an opaque black pixel counts as dark.
bool isLit(QRgb p) {
    return (p & 0x00FFFFFFu) != 0;
}

// Looks up a palette code with code_color and converts the result from BGR to RGB order.
QRgb codeRgb(int code) {
    return bgrToRgb(code_color(code));
}

// Copies `src` to `at`, clipped to `clip`; with `litOnly` dark pixels of `src` leave `dst` as is.
// A `colour` other than 0 paints the lit pixels of a mask in that colour.
void blit(QImage& dst, const QImage& src, QPoint at, const QRect& clip, bool litOnly, QRgb colour = 0) {
    // The intersection keeps every visited pixel inside the source placed at `at`, the clip and
    // the destination, so both scanline indexes stay in range.
    const QRect area = QRect(at, src.size()) & clip & dst.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - at.y()));
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = s[x - at.x()];
            if (litOnly && !isLit(p))
                continue;
            // A `colour` of 0 means the source pixel is kept as it is, so opaque-free black cannot
            // be used as a recolour.
            d[x] = colour != 0 && isLit(p) ? colour : p;
        }
    }
}

// Unpacks a packed bitmap of w by h from the raw bytes and converts it to the working image
// format.
QImage unpackedMask(const QByteArray& bits, int w, int h) {
    return toWorkFormat(unpackBitmap(reinterpret_cast<const uint8_t*>(bits.constData()), bits.size(), w, h));
}

} // namespace

// The speed is clamped to 0..15 and each step adds 20 ms, so speed 0 gives 20 ms and speed 15
// gives 320 ms.
int borderStepMs(int speed) {
    return 20 * (std::clamp(speed, 0, 15) + 1);
}

// Modes 1, 2 and 3 rotate by 90, 180 and 270 degrees. Any other mode returns the image unchanged.
QImage rotateForMode(const QImage& image, int mode) {
    if (mode < 1 || mode > 3)
        return image;
    return image.transformed(QTransform().rotate(90.0 * mode));
}

// Both step rules forward to the namespace-level functions of the same name.
int PlaybackRules::effectStepMs(int speed) const {
    return ledsmith::effectStepMs(speed);
}

int PlaybackRules::borderStepMs(int speed) const {
    return ledsmith::borderStepMs(speed);
}

// stay is given in seconds: stay 3 gives 3000 ms, and stay 0 with a 40 ms step gives 400 ms.
int64_t PlaybackRules::pageHoldMs(int stay, int stepMs) const {
    // Frames without a stay (animations) still show for a moment.
    return stay > 0 ? int64_t(stay) * 1000 : int64_t(10) * stepMs;
}

// A single default instance is built on the first call and shared afterwards.
const PlaybackRules& PlaybackRules::standard() {
    static const PlaybackRules rules;
    return rules;
}

// play_counts below 1 counts as 1. By-seconds mode lasts counts seconds, so 5 gives 5000.
// Continuous mode with a single program returns -1, meaning it has no end. Any other case plays
// whole rounds: 3 counts of a 12000 ms round give 36000.
int64_t programDurationMs(int play_mode, int play_counts, int64_t roundMs, bool alone) {
    const int64_t counts = std::max(play_counts, 1);
    if (play_mode == kPlayBySeconds)
        return counts * 1000;
    if (play_mode == kPlayContinuous && alone)
        return -1;
    return counts * std::max<int64_t>(roundMs, 1);
}

PlayerEngine::PlayerEngine(const ClockSource& clock, const PlaybackRules& rules) : m_clock(clock), m_rules(rules) {}

// State is reset before reading, so a failed load leaves the engine unloaded with m_error
// describing the file.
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

// Everything is reset and m_loaded stays false until the end, so a rejected program leaves nothing
// drawable. Records and data entries are paired by index. A border entry becomes m_border, and
// every other entry becomes a Window whose timeline is built now.
bool PlayerEngine::setProgram(const DecodedProgram& program, bool alone) {
    m_program = program;
    m_windows.clear();
    m_border = -1;
    m_elapsed = 0;
    m_round = 0;
    m_alone = alone;
    m_loaded = false;
    if (program.screen_width <= 0 || program.screen_height <= 0) {
        m_error = QStringLiteral("the program's screen has no size");
        return false;
    }
    bool counted = false;
    // Entries beyond the shorter of the two lists are ignored.
    for (size_t j = 0; j < program.records.size() && j < program.data.size(); ++j) {
        const DecodedRecord& r = program.records[j];
        const DecodedDataFile& d = program.data[j];
        if (d.kind == DataKind::Border) {
            // When several border entries exist, the last one is used.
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
                    // The random choice is seeded from the data index and the page count, so the
                    // same program gets the same effects each time it is set. Effect numbers above
                    // kEffectLast fall back to immediate.
                    if (p.effect == kEffectRandom)
                        p.effect = randomEffect(unsigned(j * 7919 + play.pages.size()));
                    else if (p.effect > kEffectLast)
                        p.effect = kEffectImmediate;
                    // A step of at least 1 ms keeps the later division of time by stepMs in
                    // drawImageText from dividing by zero.
                    p.stepMs = std::max(m_rules.effectStepMs(item.in_speed), 1);
                    // Pages follow each other: 10 steps of 20 ms give a 200 ms entry, and a stay
                    // of 3 adds 3000 ms, so the next page starts 3200 ms later.
                    p.steps = entrySteps(p.effect, it.width, it.height);
                    p.entryMs = int64_t(p.steps) * p.stepMs;
                    p.holdMs = std::max<int64_t>(m_rules.pageHoldMs(item.stay, p.stepMs), 1);
                    p.start = play.round;
                    play.round += p.entryMs + p.holdMs;
                    play.pages.push_back(p);
                    // images is parallel to pages, so index i of each belongs to the same page.
                    play.images.push_back(toWorkFormat(frameImage(it, item.frames[f])));
                }
            }
            // The program round is the longest window timeline, taken over the image-text rounds
            // and the subtitle runs.
            if (play.round > 0) {
                counted = true;
                m_round = std::max(m_round, play.round);
            }
            break;
        }
        case DataKind::Subtitle:
            buildSubtitle(w, d.subtitle);
            if (w.subtitle.runMs > 0) {
                counted = true;
                m_round = std::max(m_round, w.subtitle.runMs);
            }
            break;
        case DataKind::Clock:
            // The glyph masks keep their order, so drawClock can index them by glyph number.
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
    // With no timed window the round falls back to emptyRoundMs, at least 1, so durations and the
    // modulo in positionAt are never zero.
    if (!counted)
        m_round = std::max<int64_t>(m_rules.emptyRoundMs(), 1);
    m_error.clear();
    m_loaded = true;
    return true;
}

// Only a single program in continuous mode repeats without end. This also selects the looping
// strip in buildSubtitle.
bool PlayerEngine::loops() const {
    return m_alone && m_program.play_mode == kPlayContinuous;
}

int64_t PlayerEngine::durationMs() const {
    return programDurationMs(m_program.play_mode, m_program.play_counts, m_round, m_alone);
}

// The strip: every item's glyphs side by side, lines cut into segments when the item is
// segmented, with the stops of 停留 at the offsets where a line sits where it should stay.
void PlayerEngine::buildSubtitle(Window& w, const DecodedSubtitle& st) const {
    // step[c] holds the milliseconds needed to move past strip column c, and stops maps a strip
    // offset to extra hold time. cursor is the strip column where the next glyph goes.
    SubtitlePlay& play = w.subtitle;
    if (st.items.empty())
        return;
    const int W = w.rect.width();
    const int H = w.rect.height();
    // The first item's in_action sets the scroll direction for the whole strip.
    play.right = st.items.front().in_action == 1;
    std::vector<int> step;            // per strip column
    std::map<int64_t, int64_t> stops; // offset -> hold
    int cursor = 0;
    int lastEnd = -1; // end of the last segment, -1 before the first
    int lastStep = 1;
    int tailGap = 0;
    // pad extends step up to column `to`, giving each new column `ms`.
    auto pad = [&](int to, int ms) {
        while (int(step.size()) < to)
            step.push_back(ms);
    };
    for (size_t i = 0; i < st.items.size(); ++i) {
        const DecodedSubtitleItem& item = st.items[i];
        const int ms = std::max(m_rules.effectStepMs(item.in_speed), 1);
        if (i == 0)
            play.firstStepMs = ms;
        // The previous item's stay is used as a gap in columns, and that gap moves at the previous
        // item's step.
        if (i > 0)
            cursor += std::max(st.items[i - 1].stay, 0);
        pad(cursor, lastStep);
        // v_align 1 or 2 turns each line into a separate segment with segmentGap(W) columns
        // between segments.
        const bool segmented = item.v_align == 1 || item.v_align == 2;
        // enter_stay is given in seconds and becomes a hold in milliseconds.
        const int64_t hold = int64_t(std::max(item.enter_stay, 0)) * 1000;
        size_t g = 0;
        while (g < item.glyphs.size()) {
            // One line: up to and including its line break.
            size_t end = g;
            // The scan ends just after a 0x0D glyph. A 0x0A glyph does not end the line, and
            // neither break code adds width.
            int width = 0;
            while (end < item.glyphs.size()) {
                const SubtitleGlyph& glyph = item.glyphs[end++];
                const bool lineBreak = glyph.code == 0x0D || glyph.code == 0x0A;
                if (!lineBreak)
                    width += std::max(glyph.width, 0);
                if (glyph.code == 0x0D)
                    break;
            }
            // A non-empty segment after the first one starts at least one gap past the end of the
            // previous segment.
            if (segmented && width > 0 && lastEnd >= 0)
                cursor = std::max(cursor, lastEnd + m_rules.segmentGap(W));
            pad(cursor, ms);
            const int start = cursor;
            for (; g < end; ++g) {
                const SubtitleGlyph& glyph = item.glyphs[g];
                if (glyph.code == 0x0D || glyph.code == 0x0A || glyph.width <= 0)
                    continue;
                const int h = glyph.height;
                // align 0 puts the glyph at the top and 2 at the bottom, and anything else centres
                // it: with H 16 and h 12, y is 8 - 6 = 2.
                const int y = item.align == 0 ? 0 : item.align == 2 ? H - h : H / 2 - h / 2;
                // A place records the index of its image and its strip column.
                play.places.push_back({int(play.images.size()), cursor, y});
                play.images.push_back(toWorkFormat(subtitleGlyphImage(glyph)));
                cursor += glyph.width;
            }
            pad(cursor, ms);
            if (width > 0) {
                if (hold > 0) {
                    // Offset o puts strip column c at window column W - o + c (mirrored to the right).
                    const int at = item.v_align == 1 && width < W ? W - (W - width) / 2 : W;
                    stops[start + at] += hold;
                }
                // Only lines that have width move lastEnd, so empty lines never push the next
                // segment.
                lastEnd = cursor;
            }
            // The gap kept after the last line is used as the spacing between copies of a looping
            // strip.
            tailGap = segmented ? m_rules.segmentGap(W) : std::max(item.stay, 0);
        }
        lastStep = ms;
    }
    // length is the total number of strip columns, and an empty strip leaves runMs at 0.
    play.length = cursor;
    if (play.length <= 0)
        return;
    int travel;
    // A looping strip travels one period per run, and later copies follow it. A single run travels
    // length + W, so at the final offset the last column sits at window column -1.
    if (loops()) {
        play.period = play.length + tailGap;
        pad(play.period, lastStep);
        travel = play.period;
    } else {
        travel = play.length + W;
        pad(travel, lastStep);
    }
    // arrival[o] is the time in ms at which offset o is reached. arrival[0] is 0, and there is one
    // more entry than travel.
    play.arrival.assign(size_t(travel) + 1, 0);
    for (int o = 0; o < travel; ++o) {
        int64_t held = 0;
        // For a looping strip, stops are folded by offset modulo period, including those past
        // travel, so every hold lands inside one period.
        const int64_t key = play.period > 0 ? o % play.period : o;
        if (auto it = stops.find(key); it != stops.end())
            held = it->second;
        if (play.period > 0)
            for (auto it = stops.lower_bound(travel); it != stops.end(); ++it)
                if (it->first % play.period == o)
                    held += it->second;
        // For example, a 30 ms step plus a 2000 ms stop at offset 42 make arrival[43] equal
        // arrival[42] + 2030.
        play.arrival[size_t(o) + 1] = play.arrival[size_t(o)] + held + step[size_t(o)];
    }
    // runMs is the duration of one full pass.
    play.runMs = play.arrival.back();
}

// Negative amounts are ignored, so elapsed time never goes backwards.
void PlayerEngine::advance(int64_t ms) {
    m_elapsed += std::max<int64_t>(ms, 0);
}

void PlayerEngine::setElapsed(int64_t ms) {
    m_elapsed = std::max<int64_t>(ms, 0);
}

// Returns the pages of the image-text window for record, or a static empty vector when there is
// none, so the reference is always valid.
const std::vector<PlayerEngine::Page>& PlayerEngine::pages(int record) const {
    static const std::vector<Page> none;
    for (const Window& w : m_windows)
        if (w.data == record && w.kind == DataKind::ImageText)
            return w.imageText.pages;
    return none;
}

// Only the first image-text window with a positive round counts. Time wraps by that window's
// round, and upper_bound finds the last page that starts at or before it. Returns -1 when no such
// window exists.
int PlayerEngine::pageAt(int64_t ms, int* record) const {
    for (const Window& w : m_windows) {
        if (w.kind != DataKind::ImageText || w.imageText.round <= 0)
            continue;
        const auto& pages = w.imageText.pages;
        const int64_t t = std::max<int64_t>(ms, 0) % w.imageText.round;
        const auto it =
            std::upper_bound(pages.begin(), pages.end(), t, [](int64_t v, const Page& p) { return v < p.start; });
        if (record)
            *record = w.data;
        // The first page starts at 0, so the result is at least 0 whenever a window matched.
        return int(std::distance(pages.begin(), it)) - 1;
    }
    return -1;
}

// Gives the first item's step, or 0 when record is not a subtitle window.
int PlayerEngine::subtitleStepMs(int record) const {
    for (const Window& w : m_windows)
        if (w.data == record && w.kind == DataKind::Subtitle)
            return w.subtitle.firstStepMs;
    return 0;
}

// ms is split into completed runs and a remainder. upper_bound on arrival gives the largest o
// whose arrival is at or before the remainder: with arrivals 0, 30, 60, 90 and t 75, o is 2.
int64_t PlayerEngine::stripOffset(const SubtitlePlay& play, int64_t ms) const {
    if (play.runMs <= 0)
        return 0;
    ms = std::max<int64_t>(ms, 0);
    const int64_t cycle = ms / play.runMs;
    const int64_t t = ms % play.runMs;
    const auto it = std::upper_bound(play.arrival.begin(), play.arrival.end(), t);
    const int64_t o = int64_t(std::distance(play.arrival.begin(), it)) - 1;
    // A looping strip keeps moving on; a run starts again from the edge.
    return play.period > 0 ? cycle * play.period + o : o;
}

// Returns -1 when record is not a subtitle window.
int64_t PlayerEngine::subtitleOffsetAt(int record, int64_t ms) const {
    for (const Window& w : m_windows)
        if (w.data == record && w.kind == DataKind::Subtitle)
            return stripOffset(w.subtitle, ms);
    return -1;
}

// Until a program is loaded this returns a blank image of the screen size. The border is drawn
// first, then windows in record order, so a later window covers an earlier one where they overlap.
// `now` is used only by clock and dial windows.
QImage PlayerEngine::frameAt(int64_t ms, const QDateTime& now) const {
    QImage out = makeWorkImage(m_program.screen_width, m_program.screen_height);
    if (!m_loaded || out.isNull())
        return out;
    ms = std::max<int64_t>(ms, 0);
    drawBorder(out, ms);
    for (const Window& w : m_windows) {
        switch (w.kind) {
        case DataKind::ImageText:
            drawImageText(out, w, ms);
            break;
        case DataKind::Subtitle:
            drawSubtitle(out, w, ms);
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

// Each ring pixel gets a depth, its distance from the outer edge, and a position s along its ring.
// Its colour is pattern[depth][(s - shift) mod kBorderColumns]. The pattern moves one column per
// border step: forward for action 1, backward for action 2, and not at all otherwise.
void PlayerEngine::drawBorder(QImage& out, int64_t ms) const {
    if (m_border < 0)
        return;
    const DecodedBorder& b = m_program.data[size_t(m_border)].border;
    const int W = out.width();
    const int H = out.height();
    // frame_width takes priority, and the program thickness is used only when frame_width is 0 or
    // less.
    const int t = std::min({b.frame_width > 0 ? b.frame_width : m_program.thickness, kMaxBorder, W / 2, H / 2});
    if (t <= 0)
        return;
    const int64_t moved = ms / std::max(m_rules.borderStepMs(b.frame_speed[0]), 1);
    const int shift = b.frame_action[0] == 1   ? int(moved % kBorderColumns)
                      : b.frame_action[0] == 2 ? -int(moved % kBorderColumns)
                                               : 0;
    auto paint = [&](int x, int y, int depth) {
        // Position along the ring, clockwise from the top left corner.
        int s;
        // The sides are tested against depth, so inner rings use their own corners. With W 64,
        // pixel (63, 0) at depth 0 is on the top row and gets s 63.
        if (y == depth)
            s = x;
        else if (W - 1 - x == depth)
            s = W + y;
        else if (H - 1 - y == depth)
            s = W + H + (W - 1 - x);
        else
            s = 2 * W + H + (H - 1 - y);
        // The double modulo keeps c in range when s - shift is negative: s 3 and shift 5 give
        // kBorderColumns - 2.
        const int c = ((s - shift) % kBorderColumns + kBorderColumns) % kBorderColumns;
        const uint32_t colour = b.pattern[depth][c];
        // Pattern entries are BGR, and 0 paints black.
        reinterpret_cast<QRgb*>(out.scanLine(y))[x] = colour ? bgrToRgb(colour) : qRgb(0, 0, 0);
    };
    for (int y = 0; y < H; ++y) {
        // Rows within t of the top or bottom are painted across their full width, with depth being
        // the smallest distance to the left, right, top or bottom.
        const int edge = std::min(y, H - 1 - y);
        if (edge < t) {
            for (int x = 0; x < W; ++x)
                paint(x, y, std::min({x, W - 1 - x, edge}));
            continue;
        }
        // Away from the top and bottom only the side columns belong to the ring.
        for (int x = 0; x < t; ++x) {
            paint(x, y, x);
            paint(W - 1 - x, y, x);
        }
    }
}

// Time wraps by the window round, and the current page is the last one started. During its entry,
// composeEntry blends the previous image into this page at step into / stepMs. After the entry,
// the page is copied whole.
void PlayerEngine::drawImageText(QImage& out, const Window& w, int64_t ms) const {
    const ImageTextPlay& play = w.imageText;
    if (play.round <= 0 || play.pages.empty())
        return;
    const int64_t t = ms % play.round;
    const auto it =
        std::upper_bound(play.pages.begin(), play.pages.end(), t, [](int64_t v, const Page& p) { return v < p.start; });
    // frameAt clamps ms to 0 and the first page starts at 0, so i never underflows.
    const size_t i = size_t(std::distance(play.pages.begin(), it)) - 1;
    const Page& page = play.pages[i];
    const QImage& next = play.images[i];
    const int64_t into = t - page.start;
    if (into < page.entryMs) {
        // The very first page enters onto a dark window, later ones over the page before.
        const bool first = ms < play.round && i == 0;
        const QImage previous = first ? makeWorkImage(next.width(), next.height())
                                      : play.images[(i + play.images.size() - 1) % play.images.size()];
        // With a 20 ms step and 130 ms into the entry, step 6 is shown.
        blit(out, composeEntry(previous, next, page.effect, int(into / page.stepMs)), w.rect.topLeft(), w.rect, false);
        return;
    }
    blit(out, next, w.rect.topLeft(), w.rect, false);
}

// The window is cleared to black even when there is no strip. Glyphs are copied as lit-only masks,
// so the black background shows between strokes.
void PlayerEngine::drawSubtitle(QImage& out, const Window& w, int64_t ms) const {
    const SubtitlePlay& play = w.subtitle;
    {
        const QRect area = w.rect & out.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)) + area.left(), area.width(), qRgb(0, 0, 0));
    }
    if (play.runMs <= 0)
        return;
    const int W = w.rect.width();
    const int64_t offset = stripOffset(play, ms);
    // Copies of a looping strip that may be on the window: the newest and the ones before it.
    std::vector<int64_t> bases{0};
    // Copies of a looping strip start one period apart. k counts down from the newest copy while
    // the older ones could still be on the window.
    if (play.period > 0) {
        bases.clear();
        for (int64_t k = offset / play.period; k >= 0 && offset - k * play.period < play.length + W + play.period; --k)
            bases.push_back(k * play.period);
    }
    for (int64_t base : bases) {
        const int64_t o = offset - base; // columns this copy has moved
        if (o <= 0 || o >= play.length + W + 1)
            continue;
        for (const GlyphPlace& g : play.places) {
            const QImage& img = play.images[size_t(g.image)];
            // Scrolling left, strip column g.x is at W - o + g.x, so with W 64 and o 10 it is at
            // 54. Scrolling right mirrors this.
            const int64_t x = play.right ? o - g.x - img.width() : W - o + g.x;
            if (x >= W || x + img.width() <= 0)
                continue;
            blit(out, img, w.rect.topLeft() + QPoint(int(x), g.y), w.rect, true);
        }
    }
}

// The window is cleared, then each line's codes are drawn from line.x. Glyph codes draw and
// advance x by the glyph width. Colour codes change the colour of the glyphs after them, and that
// colour carries over into later lines.
void PlayerEngine::drawClock(QImage& out, const Window& w, const QDateTime& now) const {
    blit(out, makeWorkImage(w.rect.width(), w.rect.height()), w.rect.topLeft(), w.rect, false);
    const DecodedClock& clock = m_program.data[size_t(w.data)].clock;
    const ClockDigits digits = clockDigits(now);
    int colour = 1;
    for (const ClockLineHead& line : clock.lines) {
        int x = line.x;
        for (uint32_t code : line.codes) {
            // Codes that pick no glyph, or a glyph index outside clockGlyphs, draw nothing and do
            // not advance x.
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

// The window is cleared, then the hour and minute marks are drawn as recoloured masks when flags
// 0x20 and 0x10 are set. Each hand whose flag is set and whose width is positive is drawn as a
// line from the centre to its tip.
void PlayerEngine::drawDial(QImage& out, const Window& w, const QDateTime& now) const {
    blit(out, makeWorkImage(w.rect.width(), w.rect.height()), w.rect.topLeft(), w.rect, false);
    const DecodedDial& dial = m_program.data[size_t(w.data)].dial;
    // colorCodes index 1 colours the hour marks, 2 the minute marks, and 3, 4 and 5 the hour,
    // minute and second hands.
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
    // The painter is clipped to the window and translated to its corner, so the centre and tips
    // are window-relative.
    const QPoint centre(dial.width / 2, dial.height / 2);
    for (const Hand& h : hands) {
        if (!(dial.elementFlags & h.flag) || h.width <= 0)
            continue;
        // Positions index a 60-entry tip table. The hour hand uses (hour % 12) * 5 + minute / 12,
        // so 14:36 gives 10 + 3 = 13.
        const DialPoint tip = h.tips[size_t(std::clamp(h.position, 0, 59))];
        p.setPen(QPen(QColor::fromRgb(codeRgb(h.colourCode)), h.width, Qt::SolidLine, Qt::RoundCap));
        // Tip coordinates are read as signed 16-bit values.
        p.drawLine(centre, QPoint(int16_t(tip.x), int16_t(tip.y)));
    }
}

PlayerShow::PlayerShow(const ClockSource& clock, const PlaybackRules& rules) : m_clock(clock), m_rules(rules) {}

// m_error is left as it was, so a failure message set just before a clear survives it.
void PlayerShow::clear() {
    m_programs.clear();
    m_starts.clear();
    m_labels.clear();
    m_size = QSize();
    m_cycle = 0;
}

// A missing path and a path holding no programs get different messages. Any file that is not a
// program, or that has problems, fails the whole load and names that file.
bool PlayerShow::load(const QString& path) {
    clear();
    const QStringList paths = programPaths(path);
    if (paths.isEmpty()) {
        m_error = QFileInfo(path).exists() ? QStringLiteral("%1 holds no program").arg(path)
                                           : QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    std::vector<DecodedProgram> programs;
    QStringList labels;
    for (const QString& p : paths) {
        const DecodedFile file = readControllerFile(p);
        if (file.type != FileType::Program && file.type != FileType::Package) {
            m_error = QStringLiteral("%1 is not a program file").arg(p);
            return false;
        }
        if (!file.problems.isEmpty()) {
            m_error = QStringLiteral("%1 is damaged: %2").arg(p, file.problems.join(QStringLiteral("; ")));
            return false;
        }
        programs.push_back(file.program);
        labels << file.program.name;
    }
    return setPrograms(programs, labels);
}

// Each engine starts where the previous durations end: durations of 10000 and 25000 give starts 0
// and 10000 and a cycle of 35000. The show size is the largest width and height. Any rejected
// program clears everything and reports its 1-based number.
bool PlayerShow::setPrograms(const std::vector<DecodedProgram>& programs, const QStringList& labels) {
    clear();
    // Only a single-program show is alone, so only that case can loop without end.
    const bool alone = programs.size() == 1;
    for (size_t i = 0; i < programs.size(); ++i) {
        auto engine = std::make_unique<PlayerEngine>(m_clock, m_rules);
        if (!engine->setProgram(programs[i], alone)) {
            m_error = QStringLiteral("program %1: %2").arg(i + 1).arg(engine->error());
            clear();
            return false;
        }
        m_size = m_size.expandedTo(engine->screenSize());
        m_starts.push_back(m_cycle);
        const int64_t d = engine->durationMs();
        // A duration of -1 makes the cycle -1, which marks an endless show.
        m_cycle = d < 0 ? -1 : m_cycle + d;
        m_labels << (i < size_t(labels.size()) ? labels[qsizetype(i)] : programs[i].name);
        m_programs.push_back(std::move(engine));
    }
    if (m_programs.empty()) {
        m_error = QStringLiteral("no program to play");
        return false;
    }
    m_error.clear();
    return true;
}

// Show time wraps by the cycle when it is positive, and upper_bound picks the program. With starts
// 0 and 10000, a cycle of 35000 and ms 47000, t is 12000, so program 1 plays at local 2000.
PlayerShow::Position PlayerShow::positionAt(int64_t ms) const {
    Position p;
    if (m_programs.empty())
        return p;
    ms = std::max<int64_t>(ms, 0);
    // A cycle of -1 means one endless program, so ms is used unwrapped.
    const int64_t t = m_cycle > 0 ? ms % m_cycle : ms;
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), t);
    p.program = int(std::distance(m_starts.begin(), it)) - 1;
    p.local = t - m_starts[size_t(p.program)];
    const PlayerEngine& e = *m_programs[size_t(p.program)];
    // The round total is reported only when the duration is finite and counted in rounds, not in
    // seconds.
    p.round = p.local / std::max<int64_t>(e.roundMs(), 1);
    if (e.durationMs() >= 0 && e.program().play_mode != kPlayBySeconds)
        p.rounds = e.durationMs() / std::max<int64_t>(e.roundMs(), 1);
    int record = -1;
    p.page = e.pageAt(p.local, &record);
    p.pages = record >= 0 ? int(e.pages(record).size()) : 0;
    return p;
}

// With m_clockStart set, clocks follow show time from that start. Otherwise they read the live
// clock.
QDateTime PlayerShow::timeAt(int64_t ms) const {
    return m_clockStart.isValid() ? m_clockStart.addMSecs(ms) : m_clock.now();
}

// Returns a null image when no programs are set.
QImage PlayerShow::frameAt(int64_t ms) const {
    const Position p = positionAt(ms);
    if (p.program < 0)
        return {};
    const PlayerEngine& e = *m_programs[size_t(p.program)];
    QImage frame = e.frameAt(p.local, timeAt(ms));
    // Frames of the largest program size are returned directly.
    if (frame.size() == m_size)
        return frame;
    // A smaller program sits at the top left of the sign.
    QImage out = makeWorkImage(m_size.width(), m_size.height());
    blit(out, frame, QPoint(0, 0), out.rect(), false);
    return out;
}

// The text holds the program number, count and label, then the round, but only when the round
// total is known, then the page when there is one, then the local time in seconds to one decimal.
QString PlayerShow::statusAt(int64_t ms) const {
    const Position p = positionAt(ms);
    if (p.program < 0)
        return QCoreApplication::translate("PlayerEngine", "无节目");
    QString s = QCoreApplication::translate("PlayerEngine", "节目 %1/%2 %3")
                    .arg(p.program + 1)
                    .arg(programCount())
                    .arg(m_labels.value(p.program));
    if (p.rounds > 0)
        s += QCoreApplication::translate("PlayerEngine", " · 第 %1/%2 轮").arg(p.round + 1).arg(p.rounds);
    if (p.page >= 0)
        s += QCoreApplication::translate("PlayerEngine", " · 页 %1/%2").arg(p.page + 1).arg(p.pages);
    s += QCoreApplication::translate("PlayerEngine", " · %1 s").arg(double(p.local) / 1000.0, 0, 'f', 1);
    return s;
}

// A missing path gives an empty list, and a file gives itself.
QStringList programPaths(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return {path};
    const QDir dir(path);
    QStringList out;
    // The generated-file folder: tmp/prgK/, the package preferred over the bare program file.
    for (int k = 1;; ++k) {
        // Numbering stops at the first k that has neither file.
        const QString sub = QStringLiteral("prg%1").arg(k);
        const QString prz = dir.filePath(sub + QLatin1Char('/') + sub + QStringLiteral(".prz"));
        const QString prg = dir.filePath(sub + QLatin1Char('/') + sub + QStringLiteral(".prg"));
        if (QFileInfo::exists(prz))
            out << prz;
        else if (QFileInfo::exists(prg))
            out << prg;
        else
            break;
    }
    if (!out.isEmpty())
        return out;
    // A folder of packages: a card's slots (slotN.prz) or a USB stick's prgK.prz, in number order.
    std::map<std::pair<int, int>, QString> numbered;
    // Slot files come first, then prg files, each in numeric order. Names with the same kind and
    // number keep only one file.
    static const QRegularExpression name(QStringLiteral("^(slot|prg)(\\d+)\\.prz$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& f : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(f);
        if (m.hasMatch())
            numbered[{m.captured(1).compare(QLatin1String("slot"), Qt::CaseInsensitive) == 0 ? 0 : 1,
                      m.captured(2).toInt()}] = dir.filePath(f);
    }
    for (const auto& [key, file] : numbered)
        out << file;
    return out;
}

} // namespace ledsmith
