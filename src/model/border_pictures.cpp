#include "model/border_pictures.h"

#include <initializer_list>
#include <string_view>

namespace ledsmith {

namespace {

// Lit pixels of the single-colour pictures. The border rule keeps only the red byte, so every lit
// pixel carries it; the softer red is used by the lettering so both intensities occur.
constexpr uint32_t kLit = 0x0000FF;
constexpr uint32_t kLitSoft = 0x0000ED;
constexpr uint32_t kR = 0x0000FF;
constexpr uint32_t kG = 0x00FF00;
constexpr uint32_t kY = 0x00FFFF;

constexpr int kWidth = 64;

// Draws into one picture; columns wrap so a shape cut by the right edge continues at the left,
// which keeps every row seamless along the border.
class Painter {
public:
    explicit Painter(BorderPicture& picture) : picture_(picture) {}

    void set(int x, int y, uint32_t colour) {
        if (y >= 0 && y < 8)
            picture_[y][((x % kWidth) + kWidth) % kWidth] = colour;
    }

    void row(int y, uint32_t colour) {
        for (int x = 0; x < kWidth; ++x)
            set(x, y, colour);
    }

    // A small bitmap drawn as text: '#' in `colour`, 'R', 'G', 'Y' in those colours, anything else
    // left as it is.
    template <class Rows> void stamp(int x, int y, const Rows& rows, uint32_t colour) {
        int dy = 0;
        for (std::string_view line : rows) {
            for (int dx = 0; dx < int(line.size()); ++dx) {
                switch (line[dx]) {
                case '#':
                    set(x + dx, y + dy, colour);
                    break;
                case 'R':
                    set(x + dx, y + dy, kR);
                    break;
                case 'G':
                    set(x + dx, y + dy, kG);
                    break;
                case 'Y':
                    set(x + dx, y + dy, kY);
                    break;
                default:
                    break;
                }
            }
            ++dy;
        }
    }

    void stamp(int x, int y, std::initializer_list<std::string_view> rows, uint32_t colour) {
        stamp<std::initializer_list<std::string_view>>(x, y, rows, colour);
    }

    // The same bitmap every `period` columns from `x`.
    template <class Rows> void repeat(int x, int y, int period, const Rows& rows, uint32_t colour) {
        for (int at = x; at < x + kWidth; at += period)
            stamp(at, y, rows, colour);
    }
    void repeat(int x, int y, int period, std::initializer_list<std::string_view> rows, uint32_t colour) {
        repeat<std::initializer_list<std::string_view>>(x, y, period, rows, colour);
    }

private:
    BorderPicture& picture_;
};

// 5 x 7 capitals, only the letters our lettering needs.
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
};

const Glyph* glyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.letter == c)
            return &g;
    return nullptr; // a blank
}

// Eight letters in cells of 8 columns fill the 64 columns exactly, so the line tiles.
// `tall` repeats the glyphs' middle row to make them 8 rows high.
void letters(Painter& p, std::string_view text, uint32_t colour, bool tall = false,
             std::initializer_list<uint32_t> cycle = {}) {
    for (int i = 0; i < int(text.size()); ++i) {
        uint32_t c = cycle.size() == 0 ? colour : cycle.begin()[i % cycle.size()];
        const Glyph* g = glyph(text[i]);
        if (!g)
            continue;
        int y = 0;
        for (std::string_view line : g->rows) {
            for (int copy = 0; copy < ((tall && y == 3) ? 2 : 1); ++copy) {
                for (int dx = 0; dx < int(line.size()); ++dx)
                    if (line[dx] == '#')
                        p.set(i * 8 + 1 + dx, y + copy + (tall && y > 3 ? 1 : 0), c);
            }
            ++y;
        }
    }
}

// Shapes shared by both lists, 7 x 7 unless noted.
// clang-format off
const std::initializer_list<std::string_view> kDiamondOutline = {
    "...#...",
    "..#.#..",
    ".#...#.",
    "#.....#",
    ".#...#.",
    "..#.#..",
    "...#...",
};
const std::initializer_list<std::string_view> kDiamondFilled = {
    "...#...",
    "..###..",
    ".#####.",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
};
const std::initializer_list<std::string_view> kRing = {
    "..###..",
    ".#...#.",
    "#.....#",
    "#.....#",
    "#.....#",
    ".#...#.",
    "..###..",
};
const std::initializer_list<std::string_view> kDisc = {
    "..###..",
    ".#####.",
    "#######",
    "#######",
    "#######",
    ".#####.",
    "..###..",
};
const std::initializer_list<std::string_view> kInnerRing = {
    "..#..",
    ".#.#.",
    "..#..",
};
// The Greek key: a base line with a hook rising from it, 8 columns per unit.
const std::initializer_list<std::string_view> kMeander = {
    ".######.",
    ".#....#.",
    ".#.##.#.",
    ".#..#.#.",
    ".####.#.",
    "......#.",
    "########",
};
const std::initializer_list<std::string_view> kRing6 = {
    "..##..",
    ".#..#.",
    "#....#",
    "#....#",
    ".#..#.",
    "..##..",
};
const std::initializer_list<std::string_view> kHeartOutline = {
    ".##.##.",
    "#..#..#",
    "#.....#",
    "#.....#",
    ".#...#.",
    "..#.#..",
    "...#...",
    ".......",
};
const std::initializer_list<std::string_view> kHeartFilled = {
    ".##.##.",
    "#######",
    "#######",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
    ".......",
};
// clang-format on

// A wave of period 16 over rows 0..6: the row of each column, joined vertically.
constexpr int kWave[16] = {3, 2, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 5, 4};

void wave(Painter& p, int shift, uint32_t colour) {
    for (int x = 0; x < kWidth; ++x) {
        int y = kWave[(x + shift) % 16];
        int next = kWave[(x + shift + 1) % 16];
        p.set(x, y, colour);
        // Close steps of more than one row so the line stays unbroken.
        for (int between = y + 1; between < next; ++between)
            p.set(x, between, colour);
        for (int between = next + 1; between < y; ++between)
            p.set(x, between, colour);
    }
}

using Pictures30 = std::array<BorderPicture, kSingleColourBorderCount>;
using Pictures19 = std::array<BorderPicture, kDualColourBorderCount>;

Pictures30 drawSingle() {
    Pictures30 all{};
    auto on = [&](int index) { return Painter(all[index]); };
    {
        Painter p = on(0); // dashes, 4 lit and 4 dark
        p.repeat(0, 0, 8, {"####"}, kLit);
    }
    {
        Painter p = on(1); // half lit, half dark
        p.stamp(0, 0, {std::string_view("################################")}, kLit);
    }
    {
        Painter p = on(2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 32; ++x)
                p.set(x, y, kLit);
    }
    {
        Painter p = on(3); // double line
        p.row(0, kLit);
        p.row(2, kLit);
    }
    {
        Painter p = on(4); // solid line with a dotted line inside
        p.row(0, kLit);
        p.repeat(0, 2, 2, {"#"}, kLit);
    }
    {
        Painter p = on(5); // checkerboard of 4 x 1 blocks
        for (int y = 0; y < 3; ++y)
            p.repeat(y % 2 == 0 ? 0 : 4, y, 8, {"####"}, kLit);
    }
    {
        Painter p = on(6); // zigzag
        p.repeat(0, 0, 4, {"#...", ".#.#", "..#."}, kLit);
    }
    {
        Painter p = on(7); // long blocks
        p.repeat(0, 0, 16, {"############", "############", "############"}, kLit);
    }
    {
        Painter p = on(8); // crosses
        p.repeat(0, 0, 4, {".#..", "###.", ".#.."}, kLit);
    }
    {
        Painter p = on(9); // slanted stripes
        p.repeat(0, 0, 8, {"..##", ".##.", "##.."}, kLit);
    }
    {
        Painter p = on(10); // ladder
        p.row(0, kLit);
        p.row(3, kLit);
        p.repeat(0, 1, 4, {"#", "#"}, kLit);
    }
    {
        Painter p = on(11); // checkerboard of 4 x 2 blocks
        p.repeat(0, 0, 8, {"####", "####", "....####", "....####"}, kLit);
    }
    {
        Painter p = on(12); // wide zigzag
        p.repeat(0, 0, 8, {"#......#", ".#....#.", "..#..#..", "...##..."}, kLit);
    }
    {
        Painter p = on(13); // brick wall
        p.row(0, kLit);
        p.row(2, kLit);
        p.repeat(0, 1, 8, {"#...", "", "....#"}, kLit);
    }
    {
        Painter p = on(14); // outlined squares with a dot between
        p.repeat(0, 0, 8, {"####", "#..#..#.", "#..#..#.", "####"}, kLit);
    }
    {
        Painter p = on(15); // lattice between two lines
        p.row(0, kLit);
        p.row(4, kLit);
        p.repeat(0, 1, 4, {"#.#", ".#", "#.#"}, kLit);
    }
    {
        Painter p = on(16); // arrows
        p.repeat(0, 0, 8, {"##", "####", "######", "######", "####", "##"}, kLit);
    }
    {
        Painter p = on(17); // chain of outlined diamonds
        p.repeat(0, 0, 8, kDiamondOutline, kLit);
        p.repeat(7, 3, 8, {"#"}, kLit);
    }
    {
        Painter p = on(18); // chain of rings
        p.repeat(0, 0, 8, kRing, kLit);
        p.repeat(7, 3, 8, {"#"}, kLit);
    }
    {
        Painter p = on(19); // discs
        p.repeat(0, 0, 8, kDisc, kLit);
    }
    {
        Painter p = on(20); // filled diamonds
        p.repeat(0, 0, 8, kDiamondFilled, kLit);
    }
    {
        Painter p = on(21); // double rings
        p.repeat(0, 0, 8, kRing, kLit);
        p.repeat(1, 2, 8, kInnerRing, kLit);
    }
    {
        Painter p = on(22);
        wave(p, 0, kLit);
    }
    {
        Painter p = on(23);
        p.repeat(0, 0, 8, kMeander, kLit);
    }
    {
        Painter p = on(24);
        letters(p, "LED SIGN", kLitSoft);
    }
    {
        Painter p = on(25);
        letters(p, "WELCOME ", kLitSoft);
    }
    {
        Painter p = on(26); // rings between bars
        p.row(0, kLit);
        p.row(7, kLit);
        p.repeat(1, 1, 8, kRing6, kLit);
    }
    {
        Painter p = on(27);
        p.repeat(0, 0, 8, kHeartOutline, kLit);
    }
    {
        Painter p = on(28);
        p.repeat(0, 0, 8, kHeartFilled, kLit);
    }
    {
        Painter p = on(29);
        letters(p, "LEDSMITH", kLit, true);
    }
    return all;
}

Pictures19 drawDual() {
    Pictures19 all{};
    auto on = [&](int index) { return Painter(all[index]); };
    {
        Painter p = on(0); // dashes, red and green
        p.repeat(0, 0, 8, {"RRRRGGGG"}, 0);
    }
    {
        Painter p = on(1); // red, yellow and green dashes with a gap
        p.repeat(0, 0, 16, {"RRRRYYYYGGGG"}, 0);
    }
    {
        Painter p = on(2); // halves, the colours crossed on the second row
        for (int x = 0; x < kWidth; ++x) {
            p.set(x, 0, x < 32 ? kR : kG);
            p.set(x, 1, x < 32 ? kG : kR);
        }
    }
    {
        Painter p = on(3); // checkerboard of 4 x 1 blocks
        p.repeat(0, 0, 8, {"RRRRGGGG", "GGGGRRRR", "RRRRGGGG"}, 0);
    }
    {
        Painter p = on(4); // three coloured lines
        p.row(0, kR);
        p.row(1, kY);
        p.row(2, kG);
    }
    {
        Painter p = on(5); // red zigzag with green dots
        p.repeat(0, 0, 4, {"R..G", ".R.R", "G.R."}, 0);
    }
    {
        Painter p = on(6); // ladder, red rails and green rungs
        p.row(0, kR);
        p.row(3, kR);
        p.repeat(0, 1, 4, {"G", "G"}, 0);
    }
    {
        Painter p = on(7); // red bricks, green joints
        p.repeat(0, 0, 8, {"GGGGGGGG", "GRRRRRRR", "GGGGGGGG", "RRRRGRRR"}, 0);
    }
    {
        Painter p = on(8); // checkerboard of 4 x 2 blocks
        p.repeat(0, 0, 8, {"RRRRYYYY", "RRRRYYYY", "YYYYRRRR", "YYYYRRRR"}, 0);
    }
    {
        Painter p = on(9); // yellow squares with red centres
        p.repeat(0, 0, 8, {"YYYY", "YRRY..G.", "YRRY..G.", "YYYY"}, 0);
    }
    {
        Painter p = on(10); // red diamonds with green centres
        p.repeat(0, 0, 8, kDiamondOutline, kR);
        p.repeat(3, 3, 8, {"G"}, 0);
        p.repeat(7, 3, 8, {"Y"}, 0);
    }
    {
        Painter p = on(11); // rings in turn red and green
        p.repeat(0, 0, 16, kRing, kR);
        p.repeat(8, 0, 16, kRing, kG);
        p.repeat(7, 3, 8, {"Y"}, 0);
    }
    {
        Painter p = on(12); // discs in turn red and green
        p.repeat(0, 0, 16, kDisc, kR);
        p.repeat(8, 0, 16, kDisc, kG);
    }
    {
        Painter p = on(13); // filled diamonds, yellow edges on red
        p.repeat(0, 0, 8, kDiamondFilled, kR);
        p.repeat(0, 0, 8, kDiamondOutline, kY);
    }
    {
        Painter p = on(14); // double rings, red outside and green inside
        p.repeat(0, 0, 8, kRing, kR);
        p.repeat(1, 2, 8, kInnerRing, kG);
    }
    {
        Painter p = on(15); // two waves crossing
        wave(p, 8, kG);
        wave(p, 0, kR);
    }
    {
        Painter p = on(16);
        p.repeat(0, 0, 8, kMeander, kY);
    }
    {
        Painter p = on(17);
        letters(p, "LED SIGN", 0, false, {kR, kG, kY});
    }
    {
        Painter p = on(18); // hearts in turn red and yellow, green edged
        p.repeat(0, 0, 16, kHeartFilled, kR);
        p.repeat(8, 0, 16, kHeartFilled, kY);
        p.repeat(0, 0, 8, kHeartOutline, kG);
    }
    return all;
}

int wrap(int index, int count) {
    return ((index % count) + count) % count;
}

} // namespace

const BorderPicture& singleColourBorderPicture(int index) {
    static const Pictures30 pictures = drawSingle();
    return pictures[wrap(index, kSingleColourBorderCount)];
}

const BorderPicture& dualColourBorderPicture(int index) {
    static const Pictures19 pictures = drawDual();
    return pictures[wrap(index, kDualColourBorderCount)];
}

} // namespace ledsmith
