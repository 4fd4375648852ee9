/*
 * Tests the hall of fame from the end of a game to the file on disk: the time cells, the offer of
 * a result to its table, the panel's pixels and the modal screen with its buttons. Drawing goes to
 * memory bitmaps and is compared with a reference built from the same primitives. The modal screen
 * is driven through two hooks, one that places the mouse for each pass and one that supplies keys.
 * The state is global, so the fixtures set it up before each test, and tests that loop over cases
 * reset what the previous case changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hall_of_fame_screen_support.h"
#include "screens/name_entry.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "view/texts.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The seven time cells.

TEST(HallOfFameScreenTime, CellsReadMinutesSecondsAndEvenHundredths) {
    // A value counts fiftieths of a second, 3000 to the minute, so each tick adds two hundredths.
    // 1234 is 24 x 50 + 34, hence 24 seconds and 68 hundredths. At 31000 the ten full minutes are
    // shown as 9, while the remaining 1000 ticks still give 20 seconds.
    const struct {
        int32_t v;
        const char* cells[HALL_TIME_CELLS];
    } cases[] = {
        {1234, {"0", "'", "2", "4", "\"", "6", "8"}},  // 24 s and 34 ticks
        {29999, {"9", "'", "5", "9", "\"", "9", "8"}}, // the clock's ceiling
        {0, {"0", "'", "0", "0", "\"", "0", "0"}},
        {50, {"0", "'", "0", "1", "\"", "0", "0"}},
        {149, {"0", "'", "0", "2", "\"", "9", "8"}},
        {3005, {"1", "'", "0", "0", "\"", "1", "0"}},  // 5 ticks are a tenth
        {31000, {"9", "'", "2", "0", "\"", "0", "0"}}, // 10'20": minutes stay 9, seconds wrap
        {36049, {"9", "'", "0", "0", "\"", "9", "8"}}, // 12'00"98
    };
    for (const auto& c : cases) {
        const HallOfFameTimeCells cells = hall_of_fame_time_cells(c.v);
        for (int i = 0; i < HALL_TIME_CELLS; ++i)
            EXPECT_STREQ(cells.text[i], c.cells[i]) << "v " << c.v << ", cell " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The result check.

class HallOfFameScreenResult : public HallOfFameFixture {
  protected:
    // A finished Easy-sized board: 61 cells, 10 mines.
    void finish_game(bool won, int32_t time) {
        // A win means that every cell without a mine is revealed: 61 - 10 = 51. With 37 the game
        // is over but not won.
        board.cell_count = 61;
        mine_count = 10;
        board.revealed_count = won ? 51 : 37;
        board.game_running = 0;
        shown_time = time;
    }
    // Compares with literals and not with the constants the fixture fills the tables from, so a
    // changed default shows up here too.
    static bool all_default(const HallOfFameTable& table) {
        for (const HallOfFameEntry& entry : table.entries)
            if (std::strcmp(entry.name, "Nobody") != 0 || entry.value != 29999)
                return false;
        return true;
    }
};

// The row goes in before the name is known: it carries the time and an empty name, and the default
// rows move down by one. Ranks count from 1, so rank 1 is entries[0].
TEST_F(HallOfFameScreenResult, EasyWinEntersAtRankOneAndRequestsThePanel) {
    finish_game(true, 1234);
    offer_hall_of_fame_result();
    EXPECT_TRUE(result_offered);
    EXPECT_EQ(new_rank, 1);
    EXPECT_TRUE(hall_of_fame_requested);
    EXPECT_STREQ(hall_of_fame[0].entries[0].name, "");
    EXPECT_EQ(hall_of_fame[0].entries[0].value, 1234);
    EXPECT_STREQ(hall_of_fame[0].entries[1].name, "Nobody");
    EXPECT_TRUE(all_default(hall_of_fame[1]));
    EXPECT_TRUE(all_default(hall_of_fame[2]));
    EXPECT_FALSE(file_written()); // the file waits for the name
}

TEST_F(HallOfFameScreenResult, WinGoesToTheTableOfItsDifficulty) {
    for (int32_t level : {DIFFICULTY_MEDIUM, DIFFICULTY_HARD}) {
        for (HallOfFameTable& table : hall_of_fame)
            table.fill("Nobody", 29999);
        // Clears result_offered, without which the second level's win would be taken for one
        // already offered.
        reset_hall_of_fame_state();
        difficulty = level;
        finish_game(true, 777);
        offer_hall_of_fame_result();
        EXPECT_EQ(new_rank, 1);
        // Looks at all the tables, so a win that lands in a wrong table, or in two of them, fails
        // as well.
        for (int t = 0; t < HALL_OF_FAME_TABLES; ++t)
            EXPECT_EQ(hall_of_fame[t].entries[0].value, t == level - 1 ? 777 : 29999)
                << "difficulty " << level << ", table " << t;
    }
}

// Same path as the ordinary win, but guess_free_mode switches the set of tables. The ordinary
// tables are checked after each win, since a result written to both sets would otherwise pass.
TEST_F(HallOfFameScreenResult, InTheModeAWinGoesToTheModesOwnTable) {
    for (int32_t level : {DIFFICULTY_EASY, DIFFICULTY_MEDIUM, DIFFICULTY_HARD}) {
        for (HallOfFameTable& table : guess_free_hall_of_fame)
            table.fill("Nobody", 29999);
        reset_hall_of_fame_state();
        guess_free_mode = true;
        difficulty = level;
        finish_game(true, 555);
        offer_hall_of_fame_result();
        EXPECT_EQ(new_rank, 1);
        EXPECT_TRUE(hall_of_fame_requested);
        for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
            EXPECT_EQ(guess_free_hall_of_fame[t].entries[0].value, t == level - 1 ? 555 : 29999)
                << "difficulty " << level << ", table " << t;
            EXPECT_TRUE(all_default(hall_of_fame[t])) << "difficulty " << level;
        }
    }
    EXPECT_FALSE(file_written());
    EXPECT_FALSE(std::filesystem::exists(GUESS_FREE_FILE_NAME)); // the file waits for the name
}

TEST_F(HallOfFameScreenResult, NothingIsRecordedWithoutATable) {
    // Custom games have no table; a damaged difficulty must not index one either.
    for (int32_t level : {DIFFICULTY_CUSTOM, 4, -1}) {
        difficulty = level;
        // Lets each level be judged by its missing table and not by a flag that an earlier pass
        // may have set.
        result_offered = false;
        finish_game(true, 100);
        offer_hall_of_fame_result();
        EXPECT_EQ(new_rank, 0) << level;
        EXPECT_FALSE(hall_of_fame_requested) << level;
        for (const HallOfFameTable& table : hall_of_fame)
            EXPECT_TRUE(all_default(table)) << level;
    }
}

// A tie does not enter: 5000 is not below the 5000 of row ten. The nine rows above still hold
// 29999, so a plain search from the top would take the time in at rank 1; the refusal has to come
// from comparing with the last row. The result still counts as offered.
TEST_F(HallOfFameScreenResult, TimeNotBelowRowTenRequestsNothing) {
    hall_of_fame[0].entries[9].value = 5000;
    finish_game(true, 5000);
    offer_hall_of_fame_result();
    EXPECT_TRUE(result_offered);
    EXPECT_EQ(new_rank, 0);
    EXPECT_FALSE(hall_of_fame_requested);
    EXPECT_EQ(hall_of_fame[0].entries[9].value, 5000);
    EXPECT_STREQ(hall_of_fame[0].entries[9].name, "Nobody");
}

TEST_F(HallOfFameScreenResult, ResultIsOfferedOncePerGame) {
    finish_game(true, 1234);
    offer_hall_of_fame_result();
    ASSERT_EQ(new_rank, 1);
    // Both outputs are put back by hand, so that a repeated offer would show. A second insertion
    // of 1234 would also push the first one into entries[1], which must still hold 29999.
    new_rank = 0;
    hall_of_fame_requested = false;
    offer_hall_of_fame_result();
    offer_hall_of_fame_result();
    EXPECT_EQ(new_rank, 0);
    EXPECT_FALSE(hall_of_fame_requested);
    EXPECT_EQ(hall_of_fame[0].entries[1].value, 29999);

    // The next game may offer its own result.
    reset_hall_of_fame_state();
    EXPECT_FALSE(result_offered);
    finish_game(true, 1000);
    offer_hall_of_fame_result();
    EXPECT_EQ(new_rank, 1);
    // 1000 beats 1234, so the first game's row has moved down one place.
    EXPECT_EQ(hall_of_fame[0].entries[1].value, 1234);
}

// Two conditions, each broken by itself: first the game is over but cells are left, then all 51
// cells are revealed but the game still runs. Neither may set result_offered, or the real win that
// follows would be lost.
TEST_F(HallOfFameScreenResult, LossOrRunningGameOffersNothing) {
    finish_game(false, 100);
    offer_hall_of_fame_result();
    EXPECT_FALSE(result_offered);
    EXPECT_EQ(new_rank, 0);

    finish_game(true, 100);
    board.game_running = 1;
    offer_hall_of_fame_result();
    EXPECT_FALSE(result_offered);
    EXPECT_EQ(new_rank, 0);
    EXPECT_TRUE(all_default(hall_of_fame[0]));
}

// The whole check with the menu built: a custom game neither records nor opens anything, even
// when the Heroes button is clicked.
class HallOfFameScreenCheck : public HallOfFameScreenResult {
  protected:
    void SetUp() override {
        HallOfFameScreenResult::SetUp();
        ASSERT_TRUE(build_menu());
        // Wiped after the menu is built, so the snapshot below is plain background and whatever a
        // check draws stands out against it.
        clear_to_color(screen, BACKGROUND_COLOUR);
        before = create_bitmap(800, 600);
        blit(screen, before, 0, 0, 0, 0, 800, 600);
    }
    void TearDown() override {
        destroy_bitmap(before);
        HallOfFameScreenResult::TearDown();
    }
    // A click is a press and a later release, and each check takes one look at the mouse, so it
    // needs two checks. The button's x and y are the corner of its box; adding the radius lands
    // inside it.
    void click_heroes_over_two_checks() {
        const HexButton& heroes = heroes_button();
        library_mouse(heroes.x + heroes.radius, heroes.y + heroes.radius, 1);
        check_hall_of_fame();
        library_mouse(heroes.x + heroes.radius, heroes.y + heroes.radius, 0);
        check_hall_of_fame();
    }

    // Built after the base fixture, whose constructor starts the library, and destroyed before it.
    // The screen is therefore already a memory bitmap when SetUp runs.
    MemoryScreen screen_bitmap;
    BITMAP* before = nullptr;
};

TEST_F(HallOfFameScreenCheck, CustomGameWinAndHeroesClickDoNothing) {
    difficulty = DIFFICULTY_CUSTOM;
    finish_game(true, 100);
    // Serves as a tracer: the modal screen leaves this counter at 0 when it closes, so a 5 that
    // survives shows that none was opened.
    pending_ticks.store(5);
    click_heroes_over_two_checks();
    EXPECT_EQ(heroes_button().state, BUTTON_IDLE); // the click was taken
    EXPECT_FALSE(hall_of_fame_requested);
    EXPECT_EQ(new_rank, 0);
    EXPECT_TRUE(same_pixels(before, screen, 0, 0, 800, 600));
    EXPECT_EQ(pending_ticks.load(), 5); // no screen ran
    for (const HallOfFameTable& table : hall_of_fame)
        EXPECT_TRUE(all_default(table));
}

// The request is neither served nor dropped: the flag stays set, and nothing is drawn as long as
// the current difficulty has no table.
TEST_F(HallOfFameScreenCheck, PendingRequestWaitsWhileTheDifficultyHasNoTable) {
    difficulty = DIFFICULTY_CUSTOM;
    hall_of_fame_requested = true;
    check_hall_of_fame();
    EXPECT_TRUE(hall_of_fame_requested);
    EXPECT_TRUE(same_pixels(before, screen, 0, 0, 800, 600));
}

// ---------------------------------------------------------------------------------------------
// The panel, composed off-screen.

class HallOfFameScreenPanel : public HallOfFameFixture {
  protected:
    void SetUp() override {
        HallOfFameFixture::SetUp();
        panel = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
        reference = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
    }
    void TearDown() override {
        destroy_bitmap(panel);
        destroy_bitmap(reference);
        HallOfFameFixture::TearDown();
    }

    // The cell at column `x` of `row` as it should look: a raised hexagon of the colour with
    // the text on it, on a clean panel. Compared where no neighbour reaches.
    bool cell_shows(int x, int row, int red, int green, int blue, int text_colour,
                    const char* text) {
        // The reference is used again by each call, so the cell of the previous call has to go
        // first.
        clear_to_color(reference, HALL_PANEL_COLOUR);
        const int left = hall_cell_left(x, row);
        const int top = hall_cell_top(row);
        draw_hex_raised(reference, left, top, HALL_CELL_RADIUS, red, green, blue);
        // With -1 the text has no background, and the face of the hexagon stays visible around the
        // character. The mode is left that way; the fixture's TearDown makes it opaque again.
        set_text_mode(-1);
        print_text_centre(reference, font, hall_cell_text_x(x, row), hall_cell_text_y(row),
                          text_colour, "%s", text);
        return same_pixels(panel, reference, left + CELL_INNER_DX, top + CELL_INNER_DY,
                           CELL_INNER_W, CELL_INNER_H);
    }

    BITMAP* panel = nullptr;
    BITMAP* reference = nullptr;
};

// The faces a name cell can have. They start from different base colours, (20, 40, 14) and (22,
// 44, 16), and the sunken one is then shaded as well, so a single pixel tells them apart.
constexpr Rgb565 RAISED_NAME_FACE = pack_rgb565(20, 40, 14);
constexpr Rgb565 SUNKEN_NAME_FACE = shade_rgb565(22, 44, 16, SUNKEN_FACE);

// A name ends at its first zero byte or after fifteen characters, whichever comes first. Cells
// before that point are raised and carry a character, the rest are sunken and blank. The rows
// below cover an empty name, a short one, a full one with and without a terminator, and one cut
// short.
TEST_F(HallOfFameScreenPanel, NameCellsAreRaisedWhileTheNameLasts) {
    HallOfFameTable& table = hall_of_fame[0];
    set_name(table.entries[0], "");
    set_name(table.entries[1], "Any");
    std::memcpy(table.entries[2].name, "ABCDEFGHIJKLMNOP", 16); // no terminator at all
    set_name(table.entries[3], "ABCDEFGHIJKLMNO");              // fifteen and a terminator
    table.entries[4].name[0] = 'Q';                             // "Qobody"
    // The bytes "body" stay in the field behind the terminator. Code that tested each byte by
    // itself, without stopping at the zero, would raise cells 2 to 5 of this row.
    table.entries[4].name[1] = '\0';
    draw_hall_of_fame_panel(panel, table, DIFFICULTY_EASY, 0);

    const struct {
        int row;
        int length;
    } rows[] = {{0, 0}, {1, 3}, {2, 15}, {3, 15}, {4, 1}, {5, 6}, {9, 6}};
    for (const auto& r : rows) {
        for (int j = 0; j < HALL_OF_FAME_NAME_LENGTH; ++j) {
            const int left = hall_cell_left(hall_name_cell_x(j), r.row);
            const int top = hall_cell_top(r.row);
            // One pixel, chosen where no character reaches, is enough to tell the two faces apart.
            EXPECT_EQ(cell_face(panel, left, top),
                      j < r.length ? RAISED_NAME_FACE : SUNKEN_NAME_FACE)
                << "row " << r.row << ", cell " << j;
            if (j >= r.length) { // an empty cell shows nothing but its sunken face
                // All 17 x 9 = 153 inner pixels must have the sunken colour, so a character drawn
                // by mistake is noticed.
                EXPECT_EQ(count_in_cell(panel, left, top, SUNKEN_NAME_FACE),
                          CELL_INNER_W * CELL_INNER_H)
                    << "row " << r.row << ", cell " << j;
            }
        }
    }

    // Characters in the name colour, one per cell; the sixteenth byte is never shown.
    const char* any = "Any";
    for (int j = 0; j < 3; ++j) {
        // Each cell is drawn as a text of its own, so a single character needs its own terminator.
        const char text[2] = {any[j], '\0'};
        EXPECT_TRUE(cell_shows(hall_name_cell_x(j), 1, 20, 40, 14, HALL_NAME_COLOUR, text)) << j;
    }
    // Cell 14 is the fifteenth and shows "O"; the "P" behind it has no cell.
    EXPECT_TRUE(cell_shows(hall_name_cell_x(14), 2, 20, 40, 14, HALL_NAME_COLOUR, "O"));
    EXPECT_TRUE(cell_shows(hall_name_cell_x(0), 4, 20, 40, 14, HALL_NAME_COLOUR, "Q"));
}

TEST_F(HallOfFameScreenPanel, TimeCellsShowTheRowsValue) {
    HallOfFameTable& table = hall_of_fame[0];
    table.entries[0].value = 1234;
    table.entries[3].value = 31000;
    draw_hall_of_fame_panel(panel, table, DIFFICULTY_EASY, 0);

    // Row 1 was not changed and shows the default 29999 as 9'59"98. Between two changed rows, it
    // proves that each row reads its own value.
    const struct {
        int row;
        const char* cells[HALL_TIME_CELLS];
    } rows[] = {
        {0, {"0", "'", "2", "4", "\"", "6", "8"}},
        {1, {"9", "'", "5", "9", "\"", "9", "8"}},
        {3, {"9", "'", "2", "0", "\"", "0", "0"}},
    };
    for (const auto& r : rows)
        for (int c = 0; c < HALL_TIME_CELLS; ++c)
            EXPECT_TRUE(cell_shows(HALL_TIME_CELL_X + HALL_CELL_STEP * c, r.row, 14, 40, 20,
                                   HALL_TIME_COLOUR, r.cells[c]))
                << "row " << r.row << ", cell " << c;
}

TEST_F(HallOfFameScreenPanel, OnlyTheNewRowHasTheHighlightedRank) {
    // The argument is a rank and not a row index: 0 highlights nothing, 1 is the first row and 10
    // the last. The same panel is drawn over on each pass, so the highlight of the pass before has
    // to disappear too.
    for (int highlighted : {0, 1, 4, 10}) {
        draw_hall_of_fame_panel(panel, hall_of_fame[0], DIFFICULTY_EASY, highlighted);
        for (int row = 0; row < HALL_OF_FAME_ROWS; ++row) {
            const std::string rank = std::to_string(row + 1);
            const bool is_new = row + 1 == highlighted;
            EXPECT_TRUE(cell_shows(HALL_RANK_CELL_X, row, is_new ? 28 : 24, is_new ? 46 : 44,
                                   is_new ? 10 : 14,
                                   is_new ? HALL_NEW_RANK_COLOUR : HALL_RANK_COLOUR, rank.c_str()))
                << "highlighted " << highlighted << ", row " << row;
        }
    }
}

TEST_F(HallOfFameScreenPanel, TitleOfEachDifficultyInItsColour) {
    const struct {
        int32_t difficulty;
        Language language;
        const TextTriple* title;
        Rgb565 colour;
    } cases[] = {
        {DIFFICULTY_EASY, LANG_ENGLISH, &TEXT_HALL_EASY, HALL_TITLE_EASY_COLOUR},
        {DIFFICULTY_MEDIUM, LANG_ENGLISH, &TEXT_HALL_MEDIUM, HALL_TITLE_MEDIUM_COLOUR},
        {DIFFICULTY_HARD, LANG_ENGLISH, &TEXT_HALL_HARD, HALL_TITLE_HARD_COLOUR},
        {DIFFICULTY_MEDIUM, LANG_PORTUGUESE, &TEXT_HALL_MEDIUM, HALL_TITLE_MEDIUM_COLOUR},
        {DIFFICULTY_HARD, LANG_SLOVAK, &TEXT_HALL_HARD, HALL_TITLE_HARD_COLOUR},
    };
    for (const auto& c : cases) {
        language = c.language;
        // Slovak has a font of its own. It is chosen before the panel is drawn, because the panel
        // and the reference both use the global font and must agree on it.
        font = datafile_font(c.language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        draw_hall_of_fame_panel(panel, hall_of_fame[c.difficulty - 1], c.difficulty, 0);

        clear_to_color(reference, HALL_PANEL_COLOUR);
        set_text_mode(-1);
        print_text_centre(reference, font, 250, 15, c.colour, "%s", pick_text(*c.title));
        // Everything above the first row of cells is the title on the panel colour.
        EXPECT_TRUE(same_pixels(panel, reference, 0, 0, HALL_PANEL_WIDTH, 38))
            << "difficulty " << c.difficulty << ", language " << c.language;
        int lit = 0;
        for (int y = 15; y < 30; ++y)
            for (int x = 0; x < HALL_PANEL_WIDTH; ++x)
                lit += getpixel(panel, x, y) == c.colour;
        EXPECT_GT(lit, 20) << "difficulty " << c.difficulty;
    }
}

TEST_F(HallOfFameScreenPanel, TheModesTablesSaySoInTheirTitles) {
    const struct {
        int32_t difficulty;
        Language language;
        const TextTriple* title;
        Rgb565 colour;
    } cases[] = {
        {DIFFICULTY_EASY, LANG_ENGLISH, &TEXT_GUESS_FREE_HALL_EASY, HALL_TITLE_EASY_COLOUR},
        {DIFFICULTY_MEDIUM, LANG_ENGLISH, &TEXT_GUESS_FREE_HALL_MEDIUM, HALL_TITLE_MEDIUM_COLOUR},
        {DIFFICULTY_HARD, LANG_ENGLISH, &TEXT_GUESS_FREE_HALL_HARD, HALL_TITLE_HARD_COLOUR},
        {DIFFICULTY_EASY, LANG_PORTUGUESE, &TEXT_GUESS_FREE_HALL_EASY, HALL_TITLE_EASY_COLOUR},
        {DIFFICULTY_HARD, LANG_PORTUGUESE, &TEXT_GUESS_FREE_HALL_HARD, HALL_TITLE_HARD_COLOUR},
        {DIFFICULTY_MEDIUM, LANG_SLOVAK, &TEXT_GUESS_FREE_HALL_MEDIUM, HALL_TITLE_MEDIUM_COLOUR},
        {DIFFICULTY_HARD, LANG_SLOVAK, &TEXT_GUESS_FREE_HALL_HARD, HALL_TITLE_HARD_COLOUR},
    };
    // Stays set for all the cases; the fixture's TearDown puts the old mode back.
    guess_free_mode = true;
    for (const auto& c : cases) {
        language = c.language;
        font = datafile_font(c.language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        draw_hall_of_fame_panel(panel, guess_free_hall_of_fame[c.difficulty - 1], c.difficulty, 0);

        clear_to_color(reference, HALL_PANEL_COLOUR);
        set_text_mode(-1);
        print_text_centre(reference, font, 250, 15, c.colour, "%s", pick_text(*c.title));
        EXPECT_TRUE(same_pixels(panel, reference, 0, 0, HALL_PANEL_WIDTH, 38))
            << "difficulty " << c.difficulty << ", language " << c.language;
        // Not the title of the ordinary table.
        const TextTriple* ordinary = c.difficulty == DIFFICULTY_EASY     ? &TEXT_HALL_EASY
                                     : c.difficulty == DIFFICULTY_MEDIUM ? &TEXT_HALL_MEDIUM
                                                                         : &TEXT_HALL_HARD;
        clear_to_color(reference, HALL_PANEL_COLOUR);
        // Text is still transparent from the drawing above. This second reference must differ from
        // the panel: if the mode's texts were the same as the ordinary ones, the first comparison
        // alone would not notice.
        print_text_centre(reference, font, 250, 15, c.colour, "%s", pick_text(*ordinary));
        EXPECT_FALSE(same_pixels(panel, reference, 0, 0, HALL_PANEL_WIDTH, 38));
    }
}

// ---------------------------------------------------------------------------------------------
// The screen itself, driven through its hooks: a scripted mouse and scripted keys.

// Centres of the two buttons (radius 25 at (235, 390) and (535, 390)).
constexpr int OK_X = 260, CLEAR_X = 560, BUTTONS_Y = 411;

// What the mouse does in one pass of the screen's loop; a click takes two steps, a press and a
// release.
struct MouseStep {
    int x;
    int y;
    bool left;
};

// The hooks take no arguments, so the script and the progress through it are kept in globals. The
// pointer refers to a vector owned by the caller of run and is good only while that call lasts.
const std::vector<MouseStep>* script = nullptr;
int passes = 0;
BITMAP* seen_at_second_pass = nullptr;

// Called once in each pass, it puts the mouse where that step says, before counting the pass.
// After the script, even steps press and odd ones release: a two-step script that failed to close
// the screen gets a press at step 2 and a release at step 3, and the wrong number of passes then
// fails the test.
void play_script() {
    const std::size_t step = static_cast<std::size_t>(passes);
    // Past the script's end, click "Ok" so that a faulty screen still closes.
    const MouseStep s =
        step < script->size() ? (*script)[step] : MouseStep{OK_X, BUTTONS_Y, step % 2 == 0};
    library_mouse(s.x, s.y, s.left ? 1 : 0);
    ++passes;
    // The count has already gone up, so 2 means the start of the second pass: the picture taken is
    // what the first pass left on the screen.
    if (passes == 2 && seen_at_second_pass != nullptr)
        blit(screen, seen_at_second_pass, 0, 0, 0, 0, 800, 600);
}

const std::vector<int>* typed = nullptr;
std::size_t keys_read = 0;

// Only scripted keys are counted, so keys_read stops at the length of the script.
int next_key() {
    // Past the script's end, Enter, so that a faulty entry still ends.
    return keys_read < typed->size() ? (*typed)[keys_read++] : NAME_KEY_ENTER;
}

class HallOfFameScreenModal : public HallOfFameFixture {
  protected:
    void SetUp() override {
        HallOfFameFixture::SetUp();
        // A screen where every pixel differs from its neighbours.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                putpixel(screen, x, y, (x * 7 + y * 131) & 0xFFFF);
        // The copy is what the closed screen has to look like. With this pattern, an area restored
        // a pixel off or not at all shows up, which a plain colour would hide.
        before = create_bitmap(800, 600);
        blit(screen, before, 0, 0, 0, 0, 800, 600);
        // Deliberately not the values a closed screen leaves: expect_closed_cleanly wants 0 ticks
        // and no held button, so the screen has to reset both itself.
        pending_ticks.store(23);
        prev_left = true;
        passes = 0;
        keys_read = 0;
    }
    void TearDown() override {
        destroy_bitmap(before);
        script = nullptr;
        typed = nullptr;
        seen_at_second_pass = nullptr;
        // The library's key table is global, and a key left down here would still be down in the
        // next test.
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        HallOfFameFixture::TearDown();
    }

    // Runs the modal screen to its end and returns how many passes it took, which tells the step
    // that closed it. The pass count starts afresh, but keys_read is reset only in SetUp: a second
    // run with keys in the same test would begin where the first one stopped.
    int run(const std::vector<MouseStep>& steps, const std::vector<int>& keys = {}) {
        script = &steps;
        typed = &keys;
        passes = 0;
        show_hall_of_fame_screen(play_script, next_key);
        return passes;
    }

    // What must hold however the screen was left: the pixels under it are back, the ticks that
    // piled up are dropped, the button counts as released and no row waits for a name.
    void expect_closed_cleanly() const {
        EXPECT_TRUE(same_pixels(before, screen, 0, 0, 800, 600));
        EXPECT_EQ(pending_ticks.load(), 0);
        EXPECT_FALSE(prev_left);
        EXPECT_EQ(new_rank, 0);
        // The game's opaque text background is back.
        BITMAP* probe = create_bitmap(8, 8);
        // A blank draws nothing but its background. On a bitmap cleared to 0, the pixel takes the
        // background colour if text is opaque and stays 0 if it is transparent.
        clear_to_color(probe, 0);
        print_text(probe, font, 0, 0, 0xFFFF, " ");
        EXPECT_EQ(getpixel(probe, 1, 1), BACKGROUND_COLOUR);
        destroy_bitmap(probe);
    }

    MemoryScreen screen_bitmap;
    BITMAP* before = nullptr;
};

TEST_F(HallOfFameScreenModal, ShowsThePanelAndClosesWithOk) {
    hall_of_fame[0].entries[2].value = 4321;
    BITMAP* seen = create_bitmap(800, 600);
    seen_at_second_pass = seen;
    // The press alone must not close the screen; the release in the second pass does.
    EXPECT_EQ(run({{OK_X, BUTTONS_Y, true}, {OK_X, BUTTONS_Y, false}}), 2);
    expect_closed_cleanly();
    EXPECT_FALSE(file_written());
    EXPECT_FALSE(hall_of_fame_requested);
    EXPECT_EQ(keys_read, 0u); // no name entry without a new rank

    // While open: the panel as composed, the screen around it untouched.
    BITMAP* panel = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
    draw_hall_of_fame_panel(panel, hall_of_fame[0], DIFFICULTY_EASY, 0);
    BITMAP* expected = create_bitmap(800, 600);
    blit(before, expected, 0, 0, 0, 0, 800, 600);
    blit(panel, expected, 0, 0, HALL_PANEL_X, HALL_PANEL_Y, HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
    // Four strips, above, left, right and below, cover everything but the box with the two
    // buttons. That box is left out because Ok is being pressed when the picture is taken; the
    // buttons are checked by their colour instead.
    EXPECT_TRUE(same_pixels(seen, expected, 0, 0, 800, HALL_PANEL_Y + 235));
    EXPECT_TRUE(same_pixels(seen, expected, 0, 0, HALL_PANEL_X + 80, 600));
    EXPECT_TRUE(same_pixels(seen, expected, 650, 0, 150, 600));
    EXPECT_TRUE(same_pixels(seen, expected, 0, 450, 800, 150));
    // Both buttons are on the panel: their centres show the button colour (18, 42, 12).
    EXPECT_EQ(getpixel(seen, 250, 395), pack_rgb565(18, 42, 12));
    EXPECT_EQ(getpixel(seen, 550, 395), pack_rgb565(18, 42, 12));
    destroy_bitmap(expected);
    destroy_bitmap(panel);
    destroy_bitmap(seen);
}

TEST_F(HallOfFameScreenModal, KeysAndStrayClicksDoNotClose) {
    // Set straight in the library's table, both keys stay down for the whole run. They may not
    // close the screen in any pass.
    key[KEY_ENTER] = 1;
    key[KEY_ESC] = 1;
    // A press on the panel, dragged onto Ok and released there, is no click.
    const std::vector<MouseStep> steps = {{400, 300, false},       {400, 300, true},
                                          {OK_X, BUTTONS_Y, true}, {OK_X, BUTTONS_Y, false},
                                          {400, 300, false},       {OK_X, BUTTONS_Y, true},
                                          {OK_X, BUTTONS_Y, false}};
    // If the drag onto Ok counted as a click, the screen would close in pass 4, and a held key
    // could close it earlier still. Seven passes mean that only the last press and release, both
    // on Ok, did it.
    EXPECT_EQ(run(steps), 7);
    expect_closed_cleanly();
}

TEST_F(HallOfFameScreenModal, ClearFillsTheShownTableInTheLanguageAndSaves) {
    const struct {
        Language language;
        int32_t difficulty;
        std::vector<unsigned char> name;
    } cases[] = {
        {LANG_PORTUGUESE, DIFFICULTY_MEDIUM, {0x4E, 0x69, 0x6E, 0x67, 0x75, 0x82, 0x6D, 0x00}},
        {LANG_SLOVAK, DIFFICULTY_HARD, {'N', 'o', 'b', 'o', 'd', 'y', 0x00}},
        {LANG_ENGLISH, DIFFICULTY_EASY, {'N', 'o', 'b', 'o', 'd', 'y', 0x00}},
    };
    for (const auto& c : cases) {
        // All the tables get a name and a value that are not the defaults, so the cleared table
        // can be told from those that must stay.
        for (HallOfFameTable& table : hall_of_fame) {
            table.order = ORDER_LOWER_FIRST;
            table.fill("Zed", 700);
        }
        HallOfFameTable& shown = hall_of_fame[c.difficulty - 1];
        shown.order = ORDER_HIGHER_FIRST; // Clear keeps whatever order the table had
        set_name(shown.entries[3], "Quick");
        shown.entries[3].value = 10;
        language = c.language;
        difficulty = c.difficulty;
        hall_of_fame_requested = false;
        // The previous case's run has reset both, so they are set again to give
        // expect_closed_cleanly something to check.
        pending_ticks.store(23);
        prev_left = true;

        EXPECT_EQ(run({{CLEAR_X, BUTTONS_Y, true}, {CLEAR_X, BUTTONS_Y, false}}), 2);
        expect_closed_cleanly();
        EXPECT_TRUE(hall_of_fame_requested); // the panel opens again at the next frame
        EXPECT_EQ(shown.order, ORDER_HIGHER_FIRST);
        for (const HallOfFameEntry& entry : shown.entries) {
            // The length includes the closing zero, so a longer name that merely begins the same
            // way fails.
            EXPECT_EQ(std::memcmp(entry.name, c.name.data(), c.name.size()), 0);
            EXPECT_EQ(entry.value, 29999);
        }
        for (int t = 0; t < HALL_OF_FAME_TABLES; ++t)
            if (t != c.difficulty - 1) {
                EXPECT_STREQ(hall_of_fame[t].entries[0].name, "Zed") << t;
            }

        const Bytes file = read_bytes(HALL_OF_FAME_FILE_NAME);
        // Three tables of 204 bytes: 4 for the order, then ten rows of 16 name bytes and a 4-byte
        // value. For Hard the record starts at 408, and the name of its row 3 at 408 + 4 + 60 =
        // 472.
        ASSERT_EQ(file.size(), 612u);
        const std::size_t record = 204 * static_cast<std::size_t>(c.difficulty - 1);
        EXPECT_EQ(Bytes(file.begin() + record, file.begin() + record + 4),
                  (Bytes{0x01, 0x00, 0x00, 0x00}));
        for (int row = 0; row < HALL_OF_FAME_ROWS; ++row) {
            const auto name_at = file.begin() + record + 4 + 20 * row;
            EXPECT_EQ(Bytes(name_at, name_at + c.name.size()), c.name) << row;
            // The value 29999 is 0x752F, stored with its lowest byte first.
            EXPECT_EQ(Bytes(name_at + 16, name_at + 20), (Bytes{0x2F, 0x75, 0x00, 0x00}));
        }
    }
}

TEST_F(HallOfFameScreenModal, WinnerTypesTheNameIntoTheNewRow) {
    // Fills the table directly, without the result check, so new_rank must be set by hand: it
    // tells the screen which row the typed name belongs to.
    hall_of_fame[0].insert("", 1234);
    hall_of_fame[0].insert("", 900); // the new row is rank 1, the earlier one moved to 2
    new_rank = 1;
    // "Ann", one character taken back, then "y" gives "Any".
    const std::vector<int> keys = {'A', 'n', 'n', NAME_KEY_BACKSPACE, 'y', NAME_KEY_ENTER};
    // Still two passes: typing the name uses up no step of the mouse script.
    EXPECT_EQ(run({{OK_X, BUTTONS_Y, true}, {OK_X, BUTTONS_Y, false}}, keys), 2);
    EXPECT_EQ(keys_read, keys.size());
    expect_closed_cleanly();
    EXPECT_STREQ(hall_of_fame[0].entries[0].name, "Any");
    EXPECT_EQ(hall_of_fame[0].entries[0].value, 900);
    // The earlier winner's row is nameless as well, and the typed name must not reach it.
    EXPECT_STREQ(hall_of_fame[0].entries[1].name, "");

    const Bytes file = read_bytes(HALL_OF_FAME_FILE_NAME);
    ASSERT_EQ(file.size(), 612u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), (Bytes{'A', 'n', 'y', 0x00}));
}

TEST_F(HallOfFameScreenModal, InTheModeTheNameAndClearGoToTheModesFileOnly) {
    guess_free_mode = true;
    difficulty = DIFFICULTY_MEDIUM;
    HallOfFameTable& shown = guess_free_hall_of_fame[DIFFICULTY_MEDIUM - 1];
    new_rank = shown.insert("", 4321);
    ASSERT_EQ(new_rank, 1);
    const std::vector<int> keys = {'L', 'o', 'g', NAME_KEY_ENTER};
    EXPECT_EQ(run({{OK_X, BUTTONS_Y, true}, {OK_X, BUTTONS_Y, false}}, keys), 2);
    expect_closed_cleanly();
    EXPECT_STREQ(shown.entries[0].name, "Log");
    EXPECT_FALSE(file_written()); // melhores.lvk is never touched in the mode
    Bytes file = read_bytes(GUESS_FREE_FILE_NAME);
    // The same 612 bytes as the ordinary file, with a 4-byte mode in front. Medium's first row
    // therefore starts at 4 + 204 + 4 = 212, and its value at 228.
    ASSERT_EQ(file.size(), 616u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x01, 0x00, 0x00, 0x00}));
    const std::size_t row = 4 + 204 + 4; // the mode, the Easy table, Medium's order
    EXPECT_EQ(Bytes(file.begin() + row, file.begin() + row + 4), (Bytes{'L', 'o', 'g', 0x00}));
    EXPECT_EQ(Bytes(file.begin() + row + 16, file.begin() + row + 20),
              (Bytes{0xE1, 0x10, 0x00, 0x00})); // 4321

    // The first run has set new_rank back to 0, so no name is asked for this time and the script
    // goes straight to Clear.
    EXPECT_EQ(run({{CLEAR_X, BUTTONS_Y, true}, {CLEAR_X, BUTTONS_Y, false}}), 2);
    expect_closed_cleanly();
    EXPECT_STREQ(shown.entries[0].name, "Nobody");
    EXPECT_FALSE(file_written());
    file = read_bytes(GUESS_FREE_FILE_NAME);
    // The size is unchanged, so the file was written anew and not added to.
    ASSERT_EQ(file.size(), 616u);
    EXPECT_EQ(Bytes(file.begin() + row, file.begin() + row + 7),
              (Bytes{'N', 'o', 'b', 'o', 'd', 'y', 0x00}));
    // The ordinary tables never moved.
    for (const HallOfFameTable& table : hall_of_fame)
        EXPECT_STREQ(table.entries[0].name, "Nobody");
}

} // namespace
