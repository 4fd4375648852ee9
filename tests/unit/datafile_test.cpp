// The built lorvenk.dat: object kinds by index, the glyphs of its four fonts, and the shapes of
// its pictures.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "headless_allegro.h"
#include "state/code_page.h"
#include "view/colour.h"
#include "view/hexagon.h"

namespace {

// The static makes the first caller start Allegro and load the file, in that order; later callers
// get the same pointer. A failed load is kept as null too and not tried again, so tests assert on
// it before they index the data.
DATAFILE* game_data() {
    static DATAFILE* const loaded = [] {
        start_headless_allegro();
        return load_datafile(LORVENK_DAT_PATH);
    }();
    return loaded;
}

// The cast is unchecked: the index must be that of a bitmap, as EveryIndexHoldsItsKindOfObject
// lists them, and the data must have loaded.
BITMAP* picture(int index) {
    return static_cast<BITMAP*>(game_data()[index].dat);
}
FONT* font_object(int index) {
    return static_cast<FONT*>(game_data()[index].dat);
}

// The game's strings are single bytes; set_uformat(U_ASCII) for the time of one rendering.
class SingleByteText {
  public:
    // Allegro reads strings as UTF-8 by default, where a lone byte such as 0xE1 is not a character
    // of its own.
    SingleByteText() : saved(get_uformat()) { set_uformat(U_ASCII); }
    ~SingleByteText() { set_uformat(saved); }
    // A copy would set the old format back a second time, possibly in the middle of another
    // rendering.
    SingleByteText(const SingleByteText&) = delete;
    SingleByteText& operator=(const SingleByteText&) = delete;

  private:
    int saved;
};

// Which pixels a text lights, drawn at (0, 0) on a box as large as the text.
struct Ink {
    int w = 0;
    int h = 0;
    // Row by row, w entries each: in a text 6 wide, pixel (2, 3) is entry 3 * 6 + 2 = 20. It stays
    // empty when w or h is not positive, and at() does not check its arguments.
    std::vector<bool> lit;

    bool at(int x, int y) const { return lit[static_cast<size_t>(y * w + x)]; }
    int count() const {
        int n = 0;
        for (bool on : lit)
            n += on ? 1 : 0;
        return n;
    }
};

// Draws in white on a box cleared to 0, so a pixel that is not 0 is ink. The guard on the text
// format comes first and therefore also covers measuring and the early return.
Ink render(FONT* f, const std::string& text) {
    SingleByteText single_bytes;
    Ink ink;
    ink.w = text_length(f, text.c_str());
    ink.h = text_height(f);
    if (ink.w <= 0 || ink.h <= 0)
        return ink;
    BITMAP* box = create_bitmap(ink.w, ink.h);
    clear_to_color(box, 0);
    // The background colour -1 leaves the pixels around the strokes untouched.
    textout_ex(box, f, text.c_str(), 0, 0, 0xFFFF, -1);
    for (int y = 0; y < ink.h; y++)
        for (int x = 0; x < ink.w; x++)
            ink.lit.push_back(getpixel(box, x, y) != 0);
    destroy_bitmap(box);
    return ink;
}

// Makes exactly one byte, also above 0x7F, where a UTF-8 string would need two.
std::string byte_text(int code) {
    return std::string(1, static_cast<char>(code));
}

// Rendering alone cannot tell whether a code is present, since Allegro draws a substitute glyph
// for a missing one. The end of a range is its last character, so both bounds count as inside.
bool font_has_code(FONT* f, int code) {
    for (int range = 0; range < get_font_ranges(f); range++)
        if (code >= get_font_range_begin(f, range) && code <= get_font_range_end(f, range))
            return true;
    return false;
}

std::string hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// ---------------------------------------------------------------------------------------------

TEST(DatafileObjects, EveryIndexHoldsItsKindOfObject) {
    DATAFILE* data = game_data();
    ASSERT_NE(data, nullptr) << "cannot load " << LORVENK_DAT_PATH;
    int count = 0;
    // An object of type DAT_END closes the array. Counting up to it first keeps the loop below
    // from reading past the end of a shorter file.
    while (data[count].type != DAT_END)
        count++;
    ASSERT_GE(count, 20);
    // Objects 1 and 2 are the text fonts, 16 is the clock's and 18 the ruler's; the other sixteen
    // of the first twenty are bitmaps.
    const int fonts[] = {1, 2, 16, 18};
    for (int index = 0; index < 20; index++) {
        bool is_font = false;
        for (int f : fonts)
            is_font = is_font || f == index;
        EXPECT_EQ(data[index].type, is_font ? DAT_FONT : DAT_BITMAP) << "object " << index;
    }
}

TEST(DatafileObjects, FontsAreSingleColouredSoTheyTakeTheTextColour) {
    ASSERT_NE(game_data(), nullptr);
    for (int index : {1, 2, 16, 18})
        EXPECT_TRUE(is_mono_font(font_object(index))) << "font " << index;
}

// ---------------------------------------------------------------------------------------------
// Text fonts: printable ASCII plus the accented letters of the language's 8-bit set.

struct AccentedLetter {
    // The byte in the language's 8-bit set, while base is the plain ASCII letter it is compared
    // with.
    int code;
    char base;
};

struct TextFontCase {
    int index;
    std::vector<AccentedLetter> accented;
};

// googletest finds this by its name and argument type, so it has to stay in the namespace of
// TextFontCase; failures then name the font instead of dumping the bytes of the struct.
void PrintTo(const TextFontCase& font_case, std::ostream* out) {
    *out << "font object " << font_case.index;
}

class DatafileTextFont : public testing::TestWithParam<TextFontCase> {
  protected:
    void SetUp() override {
        ASSERT_NE(game_data(), nullptr);
        // Set here and not in a constructor, because the assertion above has to stop the test
        // first when the data is missing.
        f = font_object(GetParam().index);
    }
    FONT* f = nullptr;
};

TEST_P(DatafileTextFont, IsAtMostTenPixelsTall) {
    EXPECT_GT(text_height(f), 0);
    EXPECT_LE(text_height(f), 10);
}

TEST_P(DatafileTextFont, HasAGlyphForEveryPrintableAsciiByte) {
    // The 95 codes from space to tilde. Space must have a width but no ink is asked of it.
    for (int code = 0x20; code <= 0x7E; code++) {
        EXPECT_TRUE(font_has_code(f, code)) << hex(code);
        const Ink ink = render(f, byte_text(code));
        EXPECT_GT(ink.w, 0) << hex(code);
        if (code != ' ') {
            EXPECT_GT(ink.count(), 0) << hex(code) << " is blank";
        }
    }
}

TEST_P(DatafileTextFont, AccentedLettersSitAtTheirBytesAboveTheirBaseLetters) {
    for (const AccentedLetter& letter : GetParam().accented) {
        SCOPED_TRACE(hex(letter.code));
        EXPECT_TRUE(font_has_code(f, letter.code));
        const Ink accented = render(f, byte_text(letter.code));
        const Ink base = render(f, std::string(1, letter.base));
        // Both sizes must agree before the loops, which use the base letter's bounds to index both
        // pictures.
        ASSERT_EQ(accented.w, base.w);
        ASSERT_EQ(accented.h, base.h);
        // The letter's body from the fourth row down is the base letter's; the accent makes
        // the top rows differ.
        bool body_same = true;
        bool top_differs = false;
        for (int y = 0; y < base.h; y++)
            for (int x = 0; x < base.w; x++) {
                // Rows 0 to 2 belong to the accent. A single different pixel there is enough, but
                // from row 3 down one different pixel fails the letter.
                if (y >= 3 && accented.at(x, y) != base.at(x, y))
                    body_same = false;
                if (y < 3 && accented.at(x, y) != base.at(x, y))
                    top_differs = true;
            }
        EXPECT_TRUE(body_same);
        EXPECT_TRUE(top_differs);
    }
}

INSTANTIATE_TEST_SUITE_P(DatafileFonts, DatafileTextFont,
                         testing::Values(
                             // English and Portuguese, code page 850.
                             TextFontCase{1, {{0x82, 'e'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xC6, 'a'}}},
                             // Slovak, ISO-8859-2.
                             TextFontCase{2,
                                          {{0xA9, 'S'},
                                           {0xB5, 'l'},
                                           {0xBB, 't'},
                                           {0xBE, 'z'},
                                           {0xE1, 'a'},
                                           {0xE8, 'c'},
                                           {0xE9, 'e'},
                                           {0xED, 'i'},
                                           {0xF3, 'o'}}}),
                         [](const testing::TestParamInfo<TextFontCase>& info) {
                             // googletest requires suffixes that are unique and made of letters,
                             // digits and underscores; a third font would need a name of its own
                             // here.
                             return info.param.index == 1 ? std::string("EnglishPortuguese")
                                                          : std::string("Slovak");
                         });

// Every printable byte of the language's code page has a glyph, and every character its own:
// a typed name shows each of its letters, never the missing-glyph ^ nor another letter's shape.
TEST(DatafileTextFonts, EveryCharacterOfTheCodePageHasAGlyphOfItsOwn) {
    ASSERT_NE(game_data(), nullptr);
    const struct {
        int index;
        Language lang;
        // Code page 850 prints all 128 upper bytes, which makes 223 characters. ISO-8859-2 has
        // control codes at 0x80 to 0x9F, leaving 96 and a total of 191.
        int characters; // printable bytes: ASCII and the code page's upper half
    } fonts[] = {{1, LANG_PORTUGUESE, 95 + 128}, {2, LANG_SLOVAK, 95 + 96}};
    // Shapes that misc-fixed 6x10 itself gives to two characters.
    const std::vector<std::pair<int, int>> same_shape = {{' ', 0xA0}, {'x', 0xD7}};
    for (const auto& font : fonts) {
        FONT* f = font_object(font.index);
        std::vector<std::pair<int, Ink>> seen; // by Unicode character
        for (int code = 0x20; code <= 0xFF; code++) {
            const int unicode = code_page_character(font.lang, code);
            // A result of 0 marks a byte that is no printable character; it is skipped and so is
            // not counted in seen either.
            if (unicode == 0)
                continue;
            SCOPED_TRACE("font " + std::to_string(font.index) + ", byte " + hex(code));
            ASSERT_TRUE(font_has_code(f, code));
            const Ink ink = render(f, byte_text(code));
            // Works both ways: the two kinds of space must be blank, and no other character may
            // be.
            EXPECT_EQ(ink.count() == 0, unicode == ' ' || unicode == 0xA0) << "blank or not";
            for (const auto& [other, other_ink] : seen) {
                // The pairs name the ASCII character first. That is enough, since its byte comes
                // earlier in the loop and it is already in seen when the other one is reached.
                const bool allowed =
                    std::find(same_shape.begin(), same_shape.end(),
                              std::pair<int, int>{other, unicode}) != same_shape.end();
                if (!allowed) {
                    EXPECT_NE(ink.lit, other_ink.lit)
                        << "the same glyph as U+" << std::hex << other << " for U+" << unicode;
                }
            }
            // Added only after the comparison, so a glyph is never compared with itself, and each
            // pair of characters is looked at once.
            seen.emplace_back(unicode, ink);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), font.characters);
    }
}

// Slovak print gives the caron of ľ, Ľ, ť and ď the shape of an apostrophe beside the letter:
// the base letter whole, and the mark right of its ink, in the top rows.
TEST(DatafileTextFonts, SlovakApostropheCaronsStandBesideTheirLetters) {
    ASSERT_NE(game_data(), nullptr);
    FONT* f = font_object(2);
    for (const AccentedLetter letter : {AccentedLetter{0xB5, 'l'}, AccentedLetter{0xA5, 'L'},
                                        AccentedLetter{0xBB, 't'}, AccentedLetter{0xEF, 'd'}}) {
        SCOPED_TRACE(hex(letter.code));
        const Ink accented = render(f, byte_text(letter.code));
        const Ink base = render(f, std::string(1, letter.base));
        ASSERT_EQ(accented.w, base.w);
        int mark = 0;
        for (int y = 0; y < base.h; y++) {
            // Stays -1 in a row where the base letter has no ink, so a mark may then stand in any
            // column of that row.
            int base_right = -1;
            for (int x = 0; x < base.w; x++)
                if (base.at(x, y))
                    base_right = x;
            for (int x = 0; x < base.w; x++) {
                if (base.at(x, y)) {
                    // The accented glyph may add pixels to the letter but must not lose one.
                    EXPECT_TRUE(accented.at(x, y)) << "base pixel (" << x << ", " << y << ")";
                } else if (accented.at(x, y)) {
                    ++mark;
                    EXPECT_LE(y, 2) << "mark pixel (" << x << ", " << y << ")";
                    EXPECT_GT(x, base_right) << "mark pixel (" << x << ", " << y << ")";
                }
            }
        }
        // Guards against a glyph that merely repeats the base letter, which would pass all the
        // checks in the loops.
        EXPECT_GE(mark, 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Cell pictures, objects 3 .. 14.

constexpr int CELL_W = 20;
constexpr int CELL_H = 22;

// How many rows are cut off at the top, and again at the bottom, of column k. The division drops
// the remainder: column 0 gives 10 / 2 = 5, columns 9, 10 and 11 give 0, and column 19 gives 9 / 2
// = 4. The slope is centred on column 10, so the left and right edges differ by one.
int cell_inset(int k) {
    return (k < 10 ? 10 - k : k - 10) / 2;
}

// Both ends count as inside: column 0 covers rows 5 to 16, and column 10 all rows from 0 to 21.
bool in_cell_area(int k, int r) {
    return r >= cell_inset(k) && r <= CELL_H - 1 - cell_inset(k);
}

class DatafileCell : public testing::TestWithParam<int> {
  protected:
    void SetUp() override { ASSERT_NE(game_data(), nullptr); }
};

TEST_P(DatafileCell, FillsExactlyTheCellArea) {
    BITMAP* cell = picture(GetParam());
    ASSERT_EQ(cell->w, CELL_W);
    ASSERT_EQ(cell->h, CELL_H);
    ASSERT_EQ(bitmap_color_depth(cell), 16);
    int wrong = 0;
    for (int r = 0; r < CELL_H; r++)
        for (int k = 0; k < CELL_W; k++) {
            const bool transparent = getpixel(cell, k, r) == MASK_COLOUR;
            // Equal values mean a fault in either direction, a hole inside the cell or paint
            // outside it. After five the test gives up, so a wholly wrong picture does not flood
            // the output.
            if (transparent == in_cell_area(k, r)) {
                ADD_FAILURE() << "pixel (" << k << ", " << r << ")"
                              << (transparent ? " transparent inside" : " opaque outside");
                if (++wrong == 5)
                    return;
            }
        }
}

// The end of Range is left out, so this runs for objects 3 to 14.
INSTANTIATE_TEST_SUITE_P(DatafilePictures, DatafileCell, testing::Range(3, 15));

TEST(DatafileCells, EveryCellStateHasItsOwnPicture) {
    ASSERT_NE(game_data(), nullptr);
    for (int a = 3; a <= 14; a++)
        for (int b = a + 1; b <= 14; b++) {
            bool differ = false;
            // Both loops stop at the first pixel that differs; one is enough to tell two pictures
            // apart.
            for (int r = 0; r < CELL_H && !differ; r++)
                for (int k = 0; k < CELL_W && !differ; k++)
                    differ = getpixel(picture(a), k, r) != getpixel(picture(b), k, r);
            EXPECT_TRUE(differ) << "objects " << a << " and " << b;
        }
}

// Cells of neighbouring rows share the outermost pixel of their slanted edges in the columns
// where |k - 10| is odd. Every picture gives those pixels the same colour, so the seams look
// the same whichever cell was drawn last.
TEST(DatafileCells, SharedEdgePixelsAreTheSameInEveryPicture) {
    ASSERT_NE(game_data(), nullptr);
    for (int k = 0; k < CELL_W; k++) {
        // For the columns left of 10 the remainder is -1 or 0 and not 1, so the test is against 0.
        // Example of a shared pixel: a cell in the next row lies 10 to the right and 17 down.
        // Column 11 of the upper cell ends at row 21, and column 1 of the lower one starts at 17 +
        // 4 = 21.
        if ((k - 10) % 2 == 0)
            continue;
        for (int r : {cell_inset(k), CELL_H - 1 - cell_inset(k)}) {
            const int expected = getpixel(picture(3), k, r);
            for (int index = 4; index <= 14; index++)
                EXPECT_EQ(getpixel(picture(index), k, r), expected)
                    << "object " << index << " at (" << k << ", " << r << ")";
        }
    }
}

// Drawn as the game does, a patch of cells leaves no transparent gap between them.
TEST(DatafileCells, NeighbouringCellsTileWithoutGaps) {
    ASSERT_NE(game_data(), nullptr);
    // Room for the whole patch: 5 * 20 + 10 = 110 pixels across and 4 * 17 + 22 = 90 down. What
    // stays in the mask colour was covered by no cell, since draw_sprite skips the mask pixels of
    // a picture.
    BITMAP* board = create_bitmap(120, 100);
    clear_to_color(board, MASK_COLOUR);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
            draw_sprite(board, picture(3 + (x + 2 * y) % 12), 20 * x + 10 * (y % 2), 17 * y);
    // Inside the patch: right of the first cell of each row, left of the last, rows 1 to 3.
    int gaps = 0;
    // These rows, 17 to 67, begin where the second row of cells starts and end just before the
    // fifth, at 68. The corners cut from one row have to be filled by its neighbours.
    for (int py = 17; py < 17 * 4; py++)
        for (int px = 20; px < 90; px++)
            if (getpixel(board, px, py) == MASK_COLOUR)
                gaps++;
    destroy_bitmap(board);
    EXPECT_EQ(gaps, 0);
}

// ---------------------------------------------------------------------------------------------
// Language emblems: the buttons copy their top-left 26 x 16 pixels with blit.

TEST(DatafileEmblems, CoverTheAreaTheButtonsCopy) {
    ASSERT_NE(game_data(), nullptr);
    const int emblems[] = {0, 15, 17};
    for (int index : emblems) {
        BITMAP* emblem = picture(index);
        // The sizes are asserted first because getpixel gives -1 outside a bitmap, which is not
        // the mask colour and would pass as opaque.
        ASSERT_GE(emblem->w, 26) << "object " << index;
        ASSERT_GE(emblem->h, 16) << "object " << index;
        int transparent = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 26; x++)
                transparent += getpixel(emblem, x, y) == MASK_COLOUR ? 1 : 0;
        EXPECT_EQ(transparent, 0) << "object " << index;
    }
    for (int a = 0; a < 3; a++)
        for (int b = a + 1; b < 3; b++) {
            int differing = 0;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 26; x++)
                    differing +=
                        getpixel(picture(emblems[a]), x, y) != getpixel(picture(emblems[b]), x, y)
                            ? 1
                            : 0;
            // The area has 416 pixels, so more than 104 must differ; a few stray pixels do not
            // make two emblems distinct.
            EXPECT_GT(differing, 26 * 16 / 4) << "objects " << emblems[a] << ", " << emblems[b];
        }
}

// ---------------------------------------------------------------------------------------------
// The clock: "8888888" in the unlit colour, the time over it, both at (348, 44), inside the
// picture drawn at (342, 2).

constexpr int CLOCK_X = 348;
constexpr int CLOCK_Y = 44;
constexpr int FRAME_X = 342;
constexpr int FRAME_Y = 2;

class DatafileClock : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(game_data(), nullptr);
        f = font_object(16);
    }
    FONT* f = nullptr;
};

// The time is drawn over a row of eights, so each character must advance by the same width or the
// digits would slide off the unlit ones behind them. Both strings have seven characters, marks
// included.
TEST_F(DatafileClock, EveryCharacterOfTheTimeHasTheWidthOfAnEight) {
    const int eight = text_length(f, "8");
    ASSERT_GT(eight, 0);
    for (char c : std::string("0123456789'\"")) {
        EXPECT_TRUE(font_has_code(f, c)) << c;
        EXPECT_EQ(text_length(f, std::string(1, c).c_str()), eight) << c;
    }
    EXPECT_EQ(text_length(f, "8888888"), 7 * eight);
    EXPECT_EQ(text_length(f, "9'59\"98"), 7 * eight);
}

TEST_F(DatafileClock, EightLightsEverySegmentThatAnyDigitUses) {
    const Ink eight = render(f, "8");
    for (char c : std::string("0123456789")) {
        SCOPED_TRACE(std::string(1, c));
        const Ink digit = render(f, std::string(1, c));
        ASSERT_EQ(digit.w, eight.w);
        EXPECT_GT(digit.count(), 0);
        int outside = 0;
        // Counts pixels that a digit lights where the eight does not; such a pixel would have no
        // unlit segment under it.
        for (int y = 0; y < digit.h; y++)
            for (int x = 0; x < digit.w; x++)
                outside += digit.at(x, y) && !eight.at(x, y) ? 1 : 0;
        EXPECT_EQ(outside, 0);
        if (c != '8') {
            // Being smaller than the eight, together with lying inside it, means that each other
            // digit leaves some segment dark.
            EXPECT_LT(digit.count(), eight.count());
        }
    }
    for (int a = 0; a < 10; a++)
        for (int b = a + 1; b < 10; b++)
            EXPECT_NE(render(f, std::to_string(a)).lit, render(f, std::to_string(b)).lit)
                << a << " and " << b;
}

TEST_F(DatafileClock, MinuteAndSecondMarksAreVisible) {
    EXPECT_GT(render(f, "'").count(), 0);
    // The two marks must be told apart on the clock, so the one for seconds needs more ink than
    // the one for minutes.
    EXPECT_GT(render(f, "\"").count(), render(f, "'").count());
}

TEST_F(DatafileClock, FrameHoldsTheTimeAndKeepsOffTheBoardAndPanel) {
    BITMAP* frame = picture(19);
    // The largest board starts at y = 133, the side panel at x = 570.
    EXPECT_LE(FRAME_Y + frame->h - 1, 132);
    // From x 342 this allows a width of up to 219, and the line above a height of up to 131 from y
    // 2.
    EXPECT_LE(FRAME_X + frame->w - 1, 560);
    // The text's place within the frame picture: 348 - 342 = 6 across and 44 - 2 = 42 down.
    const int left = CLOCK_X - FRAME_X;
    const int top = CLOCK_Y - FRAME_Y;
    const int w = text_length(f, "8888888");
    const int h = text_height(f);
    ASSERT_LE(left + w, frame->w);
    ASSERT_LE(top + h, frame->h);
    // One pixel round the text is the frame's own, opaque.
    int transparent = 0;
    // The range takes in the text's own box as well as the ring around it, so the frame must be
    // opaque behind the digits too.
    for (int y = top - 1; y <= top + h; y++)
        for (int x = left - 1; x <= left + w; x++)
            transparent += getpixel(frame, x, y) == MASK_COLOUR ? 1 : 0;
    EXPECT_EQ(transparent, 0);
}

// ---------------------------------------------------------------------------------------------
// The board-side ruler: "%2d" at (x, y + 2) on a radius-5 hexagon drawn at (x, y).

class DatafileRuler : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(game_data(), nullptr);
        f = font_object(18);
    }
    FONT* f = nullptr;
};

TEST_F(DatafileRuler, DigitsAreSmallEnoughForTwoInAHexagon) {
    EXPECT_GT(text_height(f), 0);
    EXPECT_LE(text_height(f), 7);
    // The space is included because \"%2d\" puts one before a single digit, and it has to take up
    // room like a digit.
    for (char c : std::string(" 0123456789")) {
        EXPECT_TRUE(font_has_code(f, c)) << c;
        const int w = text_length(f, std::string(1, c).c_str());
        EXPECT_GT(w, 0) << c;
        // Two characters of at most 5 pixels fit the 10 pixels across a radius-5 hexagon.
        EXPECT_LE(w, 5) << c;
        if (c != ' ') {
            EXPECT_GT(render(f, std::string(1, c)).count(), 0) << c;
        }
    }
}

TEST_F(DatafileRuler, NumbersStayOnTheFaceOfTheirHexagon) {
    // Must be built from the same three components as the draw_hex_raised call below, since the
    // face is recognised by this colour alone.
    const Rgb565 face = pack_rgb565(20, 40, 10);
    BITMAP* hexagon = create_bitmap(10, 11);
    // Everything outside the hexagon keeps the mask colour and so does not count as face.
    clear_to_color(hexagon, MASK_COLOUR);
    draw_hex_raised(hexagon, 0, 0, 5, 20, 40, 10);
    for (int n = 1; n <= 14; n++) {
        // Two characters and the closing zero need three bytes, enough for numbers up to 99.
        char text[4];
        std::snprintf(text, sizeof text, "%2d", n);
        const Ink ink = render(f, text);
        ASSERT_LE(ink.w, 10) << text;
        int off_face = 0;
        for (int y = 0; y < ink.h; y++)
            for (int x = 0; x < ink.w; x++)
                if (ink.at(x, y) && getpixel(hexagon, x, y + 2) != face)
                    off_face++;
        EXPECT_EQ(off_face, 0) << text;
        EXPECT_GT(ink.count(), 0) << text;
    }
    destroy_bitmap(hexagon);
}

} // namespace
