#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "game_datafile.h"
#include "state/language.h"
#include "state/settings.h"
#include "state/timers.h"
#include "view/colour.h"
#include "view/status_display.h"
#include "view/texts.h"

namespace {

// One tick is two hundredths of a second, so 50 ticks make a second and 3000 a minute: 149 is 2
// seconds and 49 ticks, shown as 0'02"98. The minute digit stops at 9, so 60000 ticks (20 minutes)
// give 9'00"00. The text keeps seven characters because it is drawn over the pattern 8888888.
TEST(StatusClock, TimeTexts) {
    const struct {
        int32_t ticks;
        const char* text;
    } cases[] = {
        {0, "0'00\"00"},    {1, "0'00\"02"},     {50, "0'01\"00"},   {149, "0'02\"98"},
        {3000, "1'00\"00"}, {29999, "9'59\"98"}, {2999, "0'59\"98"}, {60000, "9'00\"00"},
    };
    for (const auto& c : cases) {
        char text[CLOCK_TEXT_SIZE];
        format_clock(text, c.ticks);
        EXPECT_STREQ(text, c.text) << c.ticks;
        EXPECT_EQ(std::strlen(text), std::strlen("8888888"));
    }
}

class StatusDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(load_game_datafile(), nullptr);
        font = datafile_font(LV_FONT_TEXT_TXT);
        language = LANG_ENGLISH;
        difficulty = DIFFICULTY_MEDIUM;
        new_board();
        clear_to_color(screen.get(), BACKGROUND_COLOUR);
        fps.store(0);
        reset_status();
    }
    void TearDown() override {
        language = LANG_ENGLISH;
        guess_free_mode = false;
    }

    // A copy of the screen's box (x, y, w, h) drawn by `draw` on a fresh bitmap.
    template <typename Draw> bool box_matches(int x, int y, int w, int h, Draw draw) {
        // The bitmap has the full screen size, so `draw` uses the same absolute coordinates as the
        // real code. Pixels outside the box are not compared.
        BITMAP* expected = create_bitmap(800, 600);
        clear_to_color(expected, BACKGROUND_COLOUR);
        draw(expected);
        const bool same = same_pixels(expected, screen.get(), x, y, w, h);
        destroy_bitmap(expected);
        return same;
    }

    MemoryScreen screen;
};

// Each case sets the state, draws once and checks what draw_status() wrote back. The limit of
// 29999 is stored in game_clock itself, even for a finished game: 45000 becomes 29999 while
// shown_time stays at 300.
TEST_F(StatusDisplay, ClockBookkeeping) {
    const struct {
        bool mines_laid;
        int32_t running;
        int32_t clock_before, shown_before;
        int32_t clock_after, shown_after;
    } cases[] = {
        {false, 1, 500, 0, 0, 0},               // held at zero until the first click
        {true, 1, 123, 0, 123, 123},            // follows the clock while the game runs
        {true, 1, 30000, 0, 29999, 29999},      // stops at 9'59"98
        {true, 1, 29999, 0, 29999, 29999},      //
        {true, 1, 29950 + 49, 0, 29999, 29999}, //
        {true, 0, 700, 300, 700, 300},          // a finished game keeps the time it ended with
        {true, 0, 45000, 300, 29999, 300},      //
    };
    for (const auto& c : cases) {
        board.mines_laid = c.mines_laid;
        board.game_running = c.running;
        game_clock.store(c.clock_before);
        shown_time = c.shown_before;
        draw_status();
        EXPECT_EQ(game_clock.load(), c.clock_after) << c.clock_before;
        EXPECT_EQ(shown_time, c.shown_after) << c.clock_before;
    }
}

TEST_F(StatusDisplay, ClockShowsTheLitTimeOverTheUnlitPattern) {
    // Without laid mines draw_status() would set the clock back to zero and the text would be
    // 0'00"00.
    board.mines_laid = true;
    game_clock.store(1234); // 0'24"68
    draw_status();
    // 1234 ticks are 24 seconds and 34 ticks, hence 68 hundredths. The eights go down first with a
    // solid background of 0; the time follows with background -1, which Allegro treats as
    // transparent, so unlit segments show through.
    EXPECT_TRUE(box_matches(348, 44, 120, 40, [](BITMAP* b) {
        FONT* clock = datafile_font(LV_FONT_CLOCK_TXT);
        textout_ex(b, clock, "8888888", 348, 44, LCD_UNLIT_COLOUR, 0);
        textout_ex(b, clock, "0'24\"68", 348, 44, LCD_LIT_COLOUR, -1);
    }));
    // Matching the box would also succeed if both bitmaps lacked a colour, so this counts that lit
    // and unlit pixels are really there.
    int lit = 0, unlit = 0;
    for (int y = 44; y < 84; ++y) {
        for (int x = 348; x < 468; ++x) {
            lit += getpixel(screen.get(), x, y) == LCD_LIT_COLOUR;
            unlit += getpixel(screen.get(), x, y) == LCD_UNLIT_COLOUR;
        }
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(unlit, 0);
}

TEST_F(StatusDisplay, LinesAreRedrawnOnlyWhenTheirValueChanges) {
    board.mines_laid = true;
    game_clock.store(100);
    draw_status();
    // Paint over all three lines: an unchanged value leaves the paint alone.
    const int paint = pack_rgb565(1, 2, 3);
    // The paint erases the pixels but not the remembered values, so any pixel that changes
    // afterwards was drawn by the next draw_status().
    rectfill(screen.get(), 0, 0, 799, 599, paint);
    draw_status();
    EXPECT_EQ(getpixel(screen.get(), 350, 50), paint);
    int painted = 0;
    for (int x = 570; x < 800; ++x)
        painted += getpixel(screen.get(), x, 115) == paint;
    // Columns 570 to 799 make 230 pixels, so the whole row through the count line must still be
    // paint.
    EXPECT_EQ(painted, 230);

    // One input changes for each line: a single tick for the clock, five uncovered cells for the
    // count, and a new frame rate.
    game_clock.store(101);
    board.revealed_count = 5;
    fps.store(60);
    draw_status();
    int clock_pixels = 0, count_pixels = 0, rate_pixels = 0;
    for (int y = 44; y < 60; ++y)
        for (int x = 348; x < 400; ++x)
            clock_pixels += getpixel(screen.get(), x, y) != paint;
    for (int x = 570; x < 800; ++x)
        count_pixels += getpixel(screen.get(), x, 115) != paint;
    // Row 585 crosses the rate line, which starts at 580, and stays above the vsync line at 590.
    for (int x = 720; x < 780; ++x)
        rate_pixels += getpixel(screen.get(), x, 585) != paint;
    EXPECT_GT(clock_pixels, 0);
    EXPECT_GT(count_pixels, 0);
    EXPECT_GT(rate_pixels, 0);
}

TEST_F(StatusDisplay, CellsLeftText) {
    EXPECT_EQ(cells_left(), 221); // medium: 271 cells less 50 mines
    draw_status();
    EXPECT_TRUE(box_matches(570, 110, 230, 10, [](BITMAP* b) {
        textout_ex(b, font, "There are 221 empty hexagons. ", 570, 110, PANEL_TEXT_COLOUR,
                   BACKGROUND_COLOUR);
    }));
    // 271 cells less 50 mines leaves 221 to uncover, and 221 uncovered brings the count to zero.
    board.revealed_count = board.cell_count - mine_count; // every clear cell uncovered: a win
    EXPECT_EQ(cells_left(), 0);
}

TEST_F(StatusDisplay, RateAndVsyncLines) {
    for (bool vsync : {true, false}) {
        vsync_enabled = vsync;
        // The vsync text has to be drawn anew in each round, and the screen is not cleared between
        // rounds. Both texts are nine characters long, so "vsync on " with its trailing blank
        // replaces "vsync off".
        reset_status();
        fps.store(vsync ? 70 : 50);
        draw_status();
        EXPECT_TRUE(box_matches(720, 580, 80, 20, [vsync](BITMAP* b) {
            textout_ex(b, font, vsync ? "FPS: 70   " : "FPS: 50   ", 720, 580, PANEL_TEXT_COLOUR,
                       BACKGROUND_COLOUR);
            textout_ex(b, font, vsync ? "vsync on " : "vsync off", 720, 590, PANEL_TEXT_COLOUR,
                       BACKGROUND_COLOUR);
        })) << vsync;
    }
    // TearDown() restores just the language, so the flag is put back here. The checks above are
    // EXPECTs, which do not leave the test early.
    vsync_enabled = true;
}

TEST_F(StatusDisplay, CellsLeftInEveryLanguage) {
    // The Slovak literal is split after \xE8 because a hex escape takes in every hex digit that
    // follows, and the next letter is an e. Language 7 matches no known language and must fall
    // back to English.
    const struct {
        Language language;
        const char* text;
    } cases[] = {
        {LANG_ENGLISH, "There are 221 empty hexagons. "},
        {LANG_PORTUGUESE, " Faltam abrir 221 hex\xA0gonos.   "},
        {LANG_SLOVAK, "Po\xE8"
                      "et pr\xE1zdnych 221 hexag\xF3nov.    "},
        {7, "There are 221 empty hexagons. "},
    };
    for (const auto& c : cases) {
        language = c.language;
        font = datafile_font(c.language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        // The count is 221 in every round, so without the reset the line would look unchanged and
        // keep the previous language. The screen is not cleared either, so leftovers inside the
        // box would fail the match.
        reset_status();
        draw_status();
        EXPECT_TRUE(box_matches(570, 110, 230, 10, [&c](BITMAP* b) {
            textout_ex(b, font, c.text, 570, 110, PANEL_TEXT_COLOUR, BACKGROUND_COLOUR);
        })) << c.language;
    }
}

// A flood that opens the whole board at once: side 14 with 2 mines goes from 545 cells to 0,
// and the line loses two digits. What the longer line covered must not stay on the screen.
TEST_F(StatusDisplay, AShorterCountLineLeavesNoTraceOfTheLongerOne) {
    const struct {
        Language language;
        const char* text;
    } cases[] = {
        {LANG_ENGLISH, "There are 0 empty hexagons. "},
        {LANG_PORTUGUESE, " Faltam abrir 0 hex\xA0gonos.   "},
        {LANG_SLOVAK, "Po\xE8"
                      "et pr\xE1zdnych 0 hexag\xF3nov.    "},
    };
    for (const auto& c : cases) {
        language = c.language;
        font = datafile_font(c.language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        // With the custom difficulty, new_board() uses the side and mine count set here. A hexagon
        // of side 14 has 3 * 14 * 13 + 1 = 547 cells, and less 2 mines that is 545.
        difficulty = DIFFICULTY_CUSTOM;
        board_side = 14;
        mine_count = 2;
        new_board();
        clear_to_color(screen.get(), BACKGROUND_COLOUR);
        reset_status();
        ASSERT_EQ(cells_left(), 545);
        draw_status();
        board.revealed_count = board.cell_count - mine_count;
        ASSERT_EQ(cells_left(), 0);
        draw_status();
        // The box starts 10 pixels left of and above the text and is 30 high, so stray pixels
        // around the line are caught too.
        EXPECT_TRUE(box_matches(560, 100, 240, 30, [&c](BITMAP* b) {
            textout_ex(b, font, c.text, 570, 110, PANEL_TEXT_COLOUR, BACKGROUND_COLOUR);
        })) << c.language;
        if (c.language == LANG_ENGLISH) {
            // Where the English line's full stop stood before the flood.
            for (int y = 110; y < 120; ++y)
                for (int x = 739; x <= 741; ++x)
                    EXPECT_EQ(getpixel(screen.get(), x, y), BACKGROUND_COLOUR) << x << ", " << y;
        }
    }
}

// In the mode of boards that need no guessing a line under the count says so, and says when
// the first click could lay no such board; out of it, nothing is drawn there.
TEST_F(StatusDisplay, ModeLineInEveryLanguage) {
    for (const Language lang : {LANG_ENGLISH, LANG_PORTUGUESE, LANG_SLOVAK}) {
        language = lang;
        font = datafile_font(lang == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        guess_free_mode = true;
        new_board();
        clear_to_color(screen.get(), BACKGROUND_COLOUR);
        reset_status();
        draw_status();
        EXPECT_TRUE(box_matches(560, 121, 240, 18, [](BITMAP* b) {
            textout_ex(b, font, pick_text(TEXT_GUESS_FREE), 570, 125, PANEL_TEXT_COLOUR,
                       BACKGROUND_COLOUR);
        })) << lang;
        // The first click found no such board in time: the longer line replaces it.
        board.mines_laid = true;
        board.may_need_guess = true;
        draw_status();
        EXPECT_TRUE(box_matches(560, 121, 240, 18, [](BITMAP* b) {
            textout_ex(b, font, pick_text(TEXT_MAY_NEED_GUESS), 570, 125, PANEL_TEXT_COLOUR,
                       BACKGROUND_COLOUR);
        })) << lang;
        // Drawn once: paint over it and it stays painted.
        rectfill(screen.get(), 570, 125, 799, 134, 0x1234);
        draw_status();
        EXPECT_EQ(getpixel(screen.get(), 571, 126), 0x1234);
    }
}

TEST_F(StatusDisplay, WithoutTheModeTheScreenIsAsItWas) {
    // Out of the mode nothing is drawn where its line would be, before the first click or after.
    for (const bool laid : {false, true}) {
        guess_free_mode = false;
        board.may_need_guess = laid; // even a stale mark shows nothing out of the mode
        board.mines_laid = laid;
        clear_to_color(screen.get(), BACKGROUND_COLOUR);
        reset_status();
        draw_status();
        int changed = 0;
        for (int y = 121; y < 140; ++y)
            for (int x = 560; x < 800; ++x)
                changed += getpixel(screen.get(), x, y) != BACKGROUND_COLOUR;
        EXPECT_EQ(changed, 0) << laid;
    }
}

// Whether `font` has a glyph at `c`: a byte it has none for is drawn as its '^'.
bool has_glyph(FONT* f, int c) {
    for (int r = 0; r < get_font_ranges(f); ++r)
        if (c >= get_font_range_begin(f, r) && c <= get_font_range_end(f, r))
            return true;
    return false;
}

TEST_F(StatusDisplay, TheModesTextsHaveEveryGlyphInTheirFonts) {
    FONT* latin = datafile_font(LV_FONT_TEXT_TXT);
    FONT* slovak = datafile_font(LV_FONT_SLOVAK_TXT);
    // The check itself: letters the fonts have, and control codes they lack.
    ASSERT_TRUE(has_glyph(slovak, 0xE1));
    ASSERT_TRUE(has_glyph(latin, 0xC6));
    ASSERT_FALSE(has_glyph(slovak, 0x1B));
    ASSERT_FALSE(has_glyph(latin, 0x1B));
    ASSERT_FALSE(has_glyph(slovak, 0x85)); // ISO-8859-2 has no character there
    for (const TextTriple& t : {TEXT_GUESS_FREE, TEXT_MAY_NEED_GUESS, TEXT_GUESS_FREE_HALL_EASY,
                                TEXT_GUESS_FREE_HALL_MEDIUM, TEXT_GUESS_FREE_HALL_HARD}) {
        for (const auto& [text, f] : {std::pair{t.english, latin}, std::pair{t.portuguese, latin},
                                      std::pair{t.slovak, slovak}})
            for (const char* c = text; *c != '\0'; ++c)
                EXPECT_TRUE(has_glyph(f, static_cast<unsigned char>(*c)))
                    << text << ": byte " << int(static_cast<unsigned char>(*c));
    }
}

} // namespace
