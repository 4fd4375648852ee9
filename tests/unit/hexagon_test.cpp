/*
 * Draws raised and sunken hexagons into small in-memory bitmaps and reads pixels back to pin down
 * their shape, bevel colours and fill behaviour. The fixture starts the library before each test
 * and owns one bitmap at a time, handed out by `make` and freed in `TearDown`. The two
 * `HexagonShades` tests need no fixture because they check just the colour and size arithmetic.
 * Expected shades come partly from literal components and partly from `shade_rgb565`, which the
 * last group of tests checks with numbers of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_allegro.h"
#include "view/colour.h"
#include "view/hexagon.h"

namespace {

class Hexagon : public ::testing::Test {
  protected:
    void SetUp() override { start_headless_allegro(); }
    void TearDown() override {
        if (bitmap)
            destroy_bitmap(bitmap);
    }
    // Overwrites `bitmap` without freeing what it held, so a test that calls this twice must
    // destroy the first bitmap before the second call. The default fill is the mask colour, which
    // lets untouched pixels be told from drawn ones.
    BITMAP* make(int width, int height, int colour = MASK_COLOUR) {
        bitmap = create_bitmap(width, height);
        clear_to_color(bitmap, colour);
        return bitmap;
    }
    struct Box {
        int left, top, right, bottom;
    };
    // The smallest box holding every pixel that is not `background`.
    Box box_of(int background = MASK_COLOUR) const {
        // Starts inverted, so the first differing pixel sets all four sides. A bitmap with no such
        // pixel keeps right and bottom at -1, and its computed width is negative, which cannot
        // pass for a real size.
        Box box{bitmap->w, bitmap->h, -1, -1};
        for (int y = 0; y < bitmap->h; ++y) {
            for (int x = 0; x < bitmap->w; ++x) {
                if (getpixel(bitmap, x, y) == background)
                    continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    BITMAP* bitmap = nullptr;
};

// The ruler hexagon of the game screen, draw_hex_raised(645, 24, 5, 20, 40, 10), as drawn by
// the library's lines: H highlight, L soft light, S shadow, F face, '.' untouched.
TEST_F(Hexagon, RulerHexagonPixelByPixel) {
    const std::vector<std::string> expected = {
        "...HHL....", //
        ".HHFFFLL..", //
        "HFFFFFFFLS", //
        "HFFFFFFFFS", //
        "HFFFFFFFFS", //
        "HFFFFFFFFS", //
        "HFFFFFFFFS", //
        "LFFFFFFFFS", //
        ".LLFFFFFS.", //
        "...LFFSS..", //
        "....LS....", //
    };
    // The base is (20, 40, 10). A highlight adds (5, 10, 5), giving (25, 50, 15); soft light adds
    // (1, 2, 1) and shadow subtracts (9, 18, 9). Green moves twice as far because it has six bits
    // against five.
    const auto colour_of = [](char c) -> int {
        switch (c) {
        case 'H':
            return pack_rgb565(25, 50, 15);
        case 'L':
            return pack_rgb565(21, 42, 11);
        case 'S':
            return pack_rgb565(11, 22, 1);
        case 'F':
            return 0xA50A;
        default:
            return BACKGROUND_COLOUR;
        }
    };
    BITMAP* b = make(800, 60, BACKGROUND_COLOUR);
    draw_hex_raised(b, 645, 24, 5, 20, 40, 10);
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(getpixel(b, 645 + column, 24 + row), colour_of(expected[row][column]))
                << "column " << column << ", row " << row;
    // The grid above covers 10 by 11 pixels only. The box proves that nothing was drawn outside
    // it: 645 + 9 = 654 and 24 + 10 = 34.
    const Box box = box_of(BACKGROUND_COLOUR);
    EXPECT_EQ(box.left, 645);
    EXPECT_EQ(box.right, 654);
    EXPECT_EQ(box.top, 24);
    EXPECT_EQ(box.bottom, 34);
}

TEST_F(Hexagon, BoxSizes) {
    struct Case {
        bool flat;
        int radius, bitmap_size, width, height;
    };
    // Flat-topped shapes measure 2r + 1 across and b + 1 down: for r = 21, b is 36, so 43 by 37.
    // The others are b + 2 wide and 2r + 1 high: for r = 10, b is 17, so 19 by 21.
    const Case cases[] = {
        {false, 5, 20, 10, 11}, {false, 10, 30, 19, 21}, {true, 21, 43, 43, 37},
        {true, 34, 69, 69, 59}, {true, 11, 23, 23, 20},  {true, 25, 51, 51, 44},
    };
    for (const Case& c : cases) {
        make(c.bitmap_size, c.bitmap_size);
        if (c.flat)
            draw_flat_hex_raised(bitmap, 0, 0, c.radius, 18, 42, 12, 2);
        else
            draw_hex_raised(bitmap, 0, 0, c.radius, 18, 42, 12);
        const Box box = box_of();
        EXPECT_EQ(box.left, 0) << c.radius;
        EXPECT_EQ(box.top, 0) << c.radius;
        EXPECT_EQ(box.right - box.left + 1, c.width) << c.radius;
        EXPECT_EQ(box.bottom - box.top + 1, c.height) << c.radius;
        destroy_bitmap(bitmap);
        // Cleared so that `TearDown` does not free the last bitmap a second time.
        bitmap = nullptr;
    }
}

TEST_F(Hexagon, FlatTopBevelsRaisedAndSunken) {
    // r = 11: h 5, a 9, b 19. Left corner (0, 9), right corner (22, 9), edges at y 0 and 19.
    const int red = 16, green = 42, blue = 14;
    const int highlight = shade_rgb565(red, green, blue, HIGHLIGHT);
    const int shadow = shade_rgb565(red, green, blue, SHADOW);
    const int soft = shade_rgb565(red, green, blue, SOFT_SHADOW);
    struct Expect {
        int x, y, raised, sunken;
    };
    // Sinking swaps highlight and shadow but leaves the soft edges as they are, so the two columns
    // differ on the lit and shaded sides and on the face.
    const Expect pixels[] = {
        {10, 0, highlight, shadow},  // top edge
        {10, 1, highlight, shadow},  // second pass of the top edge
        {10, 19, shadow, highlight}, // bottom edge
        {10, 18, shadow, highlight}, // second pass of the bottom edge
        {0, 9, soft, soft},          // left corner: the lower-left edge is drawn last
        {22, 9, shadow, highlight},  // right corner
        {19, 4, soft, soft},         // upper-right edge
        {11, 9, pack_rgb565(red, green, blue), shade_rgb565(red, green, blue, SUNKEN_FACE)},
        {10, 20, MASK_COLOUR, MASK_COLOUR}, // below the shape the face stays transparent
    };
    BITMAP* raised = make(23, 23);
    draw_flat_hex_raised(raised, 0, 0, 11, red, green, blue, 2);
    for (const Expect& p : pixels)
        EXPECT_EQ(getpixel(raised, p.x, p.y), p.raised) << "raised " << p.x << ", " << p.y;
    // `make` is about to replace the fixture's pointer, which is the same bitmap as `raised`.
    destroy_bitmap(raised);
    BITMAP* sunken = make(23, 23);
    draw_flat_hex_sunken(sunken, 0, 0, 11, red, green, blue, 2);
    for (const Expect& p : pixels)
        EXPECT_EQ(getpixel(sunken, p.x, p.y), p.sunken) << "sunken " << p.x << ", " << p.y;
}

// Clamping at both ends of the range. With a full base the highlight cannot get brighter, so side
// and face are both 0xFFFF; with a zero base the shadow cannot get darker, so both are 0.
TEST_F(Hexagon, SaturatedAndZeroComponents) {
    // A base of (31, 63, 31): HIGHLIGHT and SOFT_LIGHT equal the base.
    make(20, 20);
    draw_hex_raised(bitmap, 0, 0, 5, 31, 63, 31);
    EXPECT_EQ(getpixel(bitmap, 0, 4), 0xFFFF);                           // left side
    EXPECT_EQ(getpixel(bitmap, 9, 4), shade_rgb565(31, 63, 31, SHADOW)); // right side
    EXPECT_EQ(getpixel(bitmap, 4, 5), 0xFFFF);                           // face
    destroy_bitmap(bitmap);
    // A base of (0, 0, 0): SHADOW and SUNKEN_FACE are black.
    make(20, 20);
    draw_hex_sunken(bitmap, 0, 0, 5, 0, 0, 0);
    EXPECT_EQ(getpixel(bitmap, 0, 4), 0); // left side, shadow
    EXPECT_EQ(getpixel(bitmap, 9, 4), shade_rgb565(0, 0, 0, HIGHLIGHT));
    EXPECT_EQ(getpixel(bitmap, 4, 5), 0); // sunken face
}

// Mask-coloured pixels count as transparent, so a bevel shade equal to that colour would leave
// holes in a button. All 32 * 64 * 32 bases are tried with four shades, and the first failure
// stops the test.
TEST(HexagonShades, NoShadeOfAnInRangeColourIsTheMaskColour) {
    for (int red = 0; red <= 31; ++red)
        for (int green = 0; green <= 63; ++green)
            for (int blue = 0; blue <= 31; ++blue)
                for (Shade shade : {HIGHLIGHT, SOFT_LIGHT, SOFT_SHADOW, SHADOW})
                    ASSERT_NE(shade_rgb565(red, green, blue, shade), MASK_COLOUR)
                        << red << "," << green << "," << blue;
}

TEST(HexagonShades, PackAndClamp) {
    EXPECT_EQ(pack_rgb565(20, 40, 10), 0xA50A);
    EXPECT_EQ(shade_rgb565(16, 42, 14, -7, -14, -7), pack_rgb565(9, 28, 7));
    EXPECT_EQ(shade_rgb565(16, 42, 14, -10, -20, -10), pack_rgb565(6, 22, 4));
    EXPECT_EQ(shade_rgb565(30, 60, 1, HIGHLIGHT), pack_rgb565(31, 63, 6));
    EXPECT_EQ(shade_rgb565(3, 5, 31, SHADOW), pack_rgb565(0, 0, 22));
    const HexMetrics m[] = {hex_metrics(5), hex_metrics(10), hex_metrics(21), hex_metrics(34)};
    // `b` is computed from the radius and not by doubling `a`, since each is rounded down by
    // itself: r = 10 gives a = 8 but b = 17.
    const int expected[][3] = {{2, 4, 8}, {5, 8, 17}, {10, 18, 36}, {17, 29, 58}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i].h, expected[i][0]);
        EXPECT_EQ(m[i].a, expected[i][1]);
        EXPECT_EQ(m[i].b, expected[i][2]);
    }
    for (int r = 1; r < 250; ++r) {
        EXPECT_EQ(hex_metrics(r).a, 866 * r / 1000) << r;
        EXPECT_EQ(hex_metrics(r).b, 1732 * r / 1000) << r;
    }
}

// The face spreads from the centre until another colour stops it. With no bevel on a plain bitmap
// nothing does, so even opposite corners take the base colour.
TEST_F(Hexagon, ThicknessZeroFillsTheWholeRegion) {
    make(23, 23);
    draw_flat_hex_raised(bitmap, 0, 0, 11, 16, 42, 14, 0);
    EXPECT_EQ(getpixel(bitmap, 0, 0), pack_rgb565(16, 42, 14));
    EXPECT_EQ(getpixel(bitmap, 22, 22), pack_rgb565(16, 42, 14));
}

TEST_F(Hexagon, RaisedOverSunkenKeepsMarksAwayFromTheCentre) {
    make(30, 30);
    draw_hex_sunken(bitmap, 0, 0, 10, 22, 44, 16);
    // A mark in the face, walled off from the centre by a ring of another colour.
    const int ring = pack_rgb565(1, 2, 3), mark = pack_rgb565(4, 5, 6);
    // The ring spans x 2 to 6 and y 8 to 12, which leaves the centre at (8, 10) outside it.
    // Repainting the face from there cannot reach the mark at (4, 10), while the bevel lines are
    // redrawn regardless.
    rect(bitmap, 2, 8, 6, 12, ring);
    putpixel(bitmap, 4, 10, mark);
    draw_hex_raised(bitmap, 0, 0, 10, 22, 44, 16);
    EXPECT_EQ(getpixel(bitmap, 4, 10), mark);
    EXPECT_EQ(getpixel(bitmap, 2, 8), ring);
    EXPECT_EQ(getpixel(bitmap, 8, 10), pack_rgb565(22, 44, 16)); // centre: raised face again
    EXPECT_EQ(getpixel(bitmap, 0, 10), shade_rgb565(22, 44, 16, HIGHLIGHT));
}

} // namespace
