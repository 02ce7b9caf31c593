#include "model/border_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ledsmith {
namespace {

// Thickness of each picture, as listed beside the pictures in the border pattern list.
constexpr int kSingleThickness[kSingleColourBorderCount] = {1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4,
                                                            5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8};
constexpr int kDualThickness[kDualColourBorderCount] = {1, 1, 2, 3, 3, 3, 4, 4, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7, 8};

struct Entry {
    std::string name;
    const BorderPicture* picture;
    int thickness;
    bool dual;
};

std::vector<Entry> allPictures() {
    std::vector<Entry> out;
    for (int i = 0; i < kSingleColourBorderCount; ++i)
        out.push_back({"single " + std::to_string(i), &singleColourBorderPicture(i), kSingleThickness[i], false});
    for (int i = 0; i < kDualColourBorderCount; ++i)
        out.push_back({"dual " + std::to_string(i), &dualColourBorderPicture(i), kDualThickness[i], true});
    return out;
}

// Smallest p dividing 64 such that the picture repeats every p columns, reading across its right
// edge into its left. A motif drawn at a step that does not divide 64 breaks where the border
// repeats the picture and leaves the picture with no period below 64.
int period(const BorderPicture& pic) {
    for (int p = 1; p < 64; ++p) {
        if (64 % p != 0)
            continue;
        bool repeats = true;
        for (int r = 0; r < 8 && repeats; ++r)
            for (int c = 0; c < 64 && repeats; ++c)
                repeats = pic[r][c] == pic[r][(c + p) % 64];
        if (repeats)
            return p;
    }
    return 64;
}

// Builds a picture from rows of '#' (lit in `lit`) and '.', each row given for 64 columns.
BorderPicture fromRows(std::initializer_list<std::string> rows, uint32_t lit) {
    BorderPicture pic{};
    int r = 0;
    for (const std::string& row : rows) {
        for (int c = 0; c < 64; ++c)
            pic[r][c] = row[c] == '#' ? lit : 0;
        ++r;
    }
    return pic;
}

std::string repeated(const std::string& unit) {
    std::string s;
    while (s.size() < 64)
        s += unit;
    return s.substr(0, 64);
}

TEST(BorderPictures, RowsFromTheThicknessOnAreBlackAndEveryPictureIsDrawn) {
    for (const Entry& e : allPictures()) {
        SCOPED_TRACE(e.name);
        int lit = 0;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 64; ++c) {
                if (r >= e.thickness) {
                    ASSERT_EQ((*e.picture)[r][c], 0u) << "row " << r << " column " << c;
                } else if ((*e.picture)[r][c] != 0) {
                    ++lit;
                }
            }
        EXPECT_GT(lit, 0);
        // The first row is the outermost line of the border: it always shows something.
        EXPECT_TRUE(std::any_of((*e.picture)[0].begin(), (*e.picture)[0].end(), [](uint32_t v) { return v; }));
    }
}

TEST(BorderPictures, MotifsRepeatSeamlesslyAlongTheBorder) {
    // The designs as wide as the picture: the halves and the lines of letters.
    const std::set<std::string> fullWidth = {"single 1",  "single 2", "single 24", "single 25",
                                             "single 29", "dual 2",   "dual 17"};
    for (const Entry& e : allPictures()) {
        SCOPED_TRACE(e.name);
        if (!fullWidth.count(e.name)) {
            EXPECT_LE(period(*e.picture), 16);
        }
    }
    // Letters sit in cells of 8 columns with the same blank columns in every cell, so the space
    // between the last letter and the first, where the picture repeats, matches the others.
    for (const BorderPicture* pic : {&singleColourBorderPicture(24), &singleColourBorderPicture(25),
                                     &singleColourBorderPicture(29), &dualColourBorderPicture(17)})
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 64; ++c)
                if (c % 8 == 0 || c % 8 >= 6) {
                    EXPECT_EQ((*pic)[r][c], 0u) << "row " << r << " column " << c;
                }
}

TEST(BorderPictures, PixelsAreTheCardsColours) {
    // Single colour: lit pixels are pure red at full or slightly softer intensity, so the red byte
    // the border rule reads survives the reduction.
    for (int i = 0; i < kSingleColourBorderCount; ++i)
        for (const auto& row : singleColourBorderPicture(i))
            for (uint32_t v : row)
                ASSERT_TRUE(v == 0 || v == 0x0000FF || v == 0x0000ED) << "single " << i << ": " << std::hex << v;
    // Dual colour: red, green or yellow only; across the list all three occur.
    std::set<uint32_t> used;
    for (int i = 0; i < kDualColourBorderCount; ++i)
        for (const auto& row : dualColourBorderPicture(i))
            for (uint32_t v : row) {
                ASSERT_TRUE(v == 0 || v == 0x0000FF || v == 0x00FF00 || v == 0x00FFFF)
                    << "dual " << i << ": " << std::hex << v;
                used.insert(v);
            }
    EXPECT_EQ(used, (std::set<uint32_t>{0, 0x0000FF, 0x00FF00, 0x00FFFF}));
}

TEST(BorderPictures, NamedPatternsAreExact) {
    const std::string half = std::string(32, '#') + std::string(32, '.');
    struct Case {
        int index;
        BorderPicture expected;
    };
    const Case cases[] = {
        {0, fromRows({repeated("####....")}, 0x0000FF)},
        {1, fromRows({half}, 0x0000FF)},
        {2, fromRows({half, half}, 0x0000FF)},
        {5, fromRows({repeated("####...."), repeated("....####"), repeated("####....")}, 0x0000FF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("single " + std::to_string(c.index));
        EXPECT_EQ(singleColourBorderPicture(c.index), c.expected);
    }
}

TEST(BorderPictures, NoTwoPicturesOfAListAreAlike) {
    for (int i = 0; i < kSingleColourBorderCount; ++i)
        for (int j = i + 1; j < kSingleColourBorderCount; ++j)
            EXPECT_NE(singleColourBorderPicture(i), singleColourBorderPicture(j)) << i << " and " << j;
    for (int i = 0; i < kDualColourBorderCount; ++i)
        for (int j = i + 1; j < kDualColourBorderCount; ++j)
            EXPECT_NE(dualColourBorderPicture(i), dualColourBorderPicture(j)) << i << " and " << j;
}

TEST(BorderPictures, IndexWrapsAroundTheList) {
    EXPECT_EQ(&singleColourBorderPicture(30), &singleColourBorderPicture(0));
    EXPECT_EQ(&singleColourBorderPicture(47), &singleColourBorderPicture(17));
    EXPECT_EQ(&singleColourBorderPicture(-1), &singleColourBorderPicture(29));
    EXPECT_EQ(&dualColourBorderPicture(19), &dualColourBorderPicture(0));
    EXPECT_EQ(&dualColourBorderPicture(29), &dualColourBorderPicture(10));
    EXPECT_EQ(&dualColourBorderPicture(-1), &dualColourBorderPicture(18));
}

} // namespace
} // namespace ledsmith
