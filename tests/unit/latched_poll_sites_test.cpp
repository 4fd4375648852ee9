// The places where the game polls its input, fed by presses made and let go between two polls
// (the library's part played by library_input.h): the logic tick's mouse sample, a button's
// update and the menu's keys each see every such press once.
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/rules.h"
#include "game_datafile.h"
#include "library_input.h"
#include "services/mouse_sample.h"
#include "state/settings.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "ui/menu_keys.h"
#include "view/hexagon.h"

namespace {

constexpr int LEFT = 1;
constexpr int RIGHT = 2;
constexpr int BOTH = 3;
constexpr int MIDDLE = 4;

// --- the logic tick ------------------------------------------------------------------------

class TickSample : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        library_release_everything();
        saved_difficulty = difficulty;
        saved_side = board_side;
        saved_mines = mine_count;
        difficulty = DIFFICULTY_CUSTOM;
        board_side = 5;
        mine_count = 5;
        new_board();
        place_board(board_side);
        change_queue.clear();
        reset_pointer_state();
        hint_keep = false;
        tick.skip(); // what the set-up did is no news
    }
    void TearDown() override {
        library_release_everything();
        difficulty = saved_difficulty;
        board_side = saved_side;
        mine_count = saved_mines;
        change_queue.clear();
    }

    // One mine at `mine`, every other cell numbered; nothing uncovered yet.
    static void lay_one_mine(Position mine) {
        board.content[mine.x][mine.y] = CELL_MINE;
        for (int32_t x = 0; x < GRID_SIZE; ++x)
            for (int32_t y = 0; y < GRID_SIZE; ++y)
                if (board.content[x][y] == CELL_COVERED) {
                    int32_t around = 0;
                    for (const Position& n : neighbours(x, y))
                        around += board.content[n.x][n.y] == CELL_MINE ? 1 : 0;
                    board.content[x][y] = CELL_OPEN + around;
                }
        mine_count = 1;
        board.mines_laid = true;
    }

    // A board cell all six of whose neighbours are on the board.
    static Position inner_cell() {
        for (int32_t y = 0; y < GRID_SIZE; ++y)
            for (int32_t x = 0; x < GRID_SIZE; ++x) {
                if (board.content[x][y] == CELL_OUTSIDE)
                    continue;
                const Neighbours around = neighbours(x, y);
                bool inner = around.count == 6;
                for (const Position& n : around)
                    inner = inner && board.content[n.x][n.y] != CELL_OUTSIDE;
                if (inner)
                    return {x, y};
            }
        return {-1, -1};
    }

    static void middle_of(Position cell, int& x, int& y) {
        const Position corner = cell_corner(cell.x, cell.y);
        x = corner.x + 10;
        y = corner.y + 11;
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            process_tick(sample_mouse(tick));
    }

    ButtonLatch tick{LATCH_ALL_BUTTONS};
    int32_t saved_difficulty = 0, saved_side = 0, saved_mines = 0;
};

TEST_F(TickSample, AClickBetweenTwoTicksUncoversTheCell) {
    const Position cell = inner_cell();
    int x = 0, y = 0;
    middle_of(cell, x, y);
    library_tap(x, y, LEFT);
    ticks(3);
    EXPECT_TRUE(board.mines_laid);
    EXPECT_GT(board.view[cell.x][cell.y], CELL_MINE) << "the first click uncovers a clear cell";
}

// A flag toggles: one quick right click between ticks flags the cell, two unflag it again.
TEST_F(TickSample, RightClicksBetweenTicksEachCount) {
    const Position cell = inner_cell();
    const Position mine = neighbours(cell.x, cell.y).items[0];
    lay_one_mine(mine);
    int x = 0, y = 0;
    middle_of(mine, x, y);
    const struct {
        int clicks;
        int32_t after;
    } cases[] = {{1, CELL_FLAG}, {1, CELL_COVERED}, {2, CELL_COVERED}, {3, CELL_FLAG}};
    for (const auto& c : cases) {
        const int32_t before = board.view[mine.x][mine.y];
        for (int i = 0; i < c.clicks; ++i)
            library_tap(x, y, RIGHT);
        ticks(2 * c.clicks + 1);
        EXPECT_EQ(board.view[mine.x][mine.y], c.after)
            << c.clicks << " right clicks on a cell showing " << before;
    }
}

// Both buttons (or the middle one) pressed and let go between ticks on a number whose flag is
// placed: its other neighbours are uncovered, and the flag stays.
TEST_F(TickSample, AChordBetweenTwoTicksUncoversTheNeighbours) {
    for (const int chord : {BOTH, MIDDLE}) {
        SetUp();
        const Position number = inner_cell();
        const Neighbours around = neighbours(number.x, number.y);
        const Position mine = around.items[0];
        lay_one_mine(mine);
        board.view[number.x][number.y] = board.content[number.x][number.y];
        board.view[mine.x][mine.y] = CELL_FLAG;
        int x = 0, y = 0;
        middle_of(number, x, y);
        if (chord == BOTH) {
            library_mouse(x, y, LEFT);
            library_mouse(x, y, BOTH);
            library_mouse(x, y, RIGHT);
            library_mouse(x, y, 0);
        } else {
            library_tap(x, y, MIDDLE);
        }
        ticks(5);
        for (int i = 1; i < around.count; ++i)
            EXPECT_GT(board.view[around.items[i].x][around.items[i].y], CELL_MINE)
                << "neighbour " << i << " after a chord of buttons " << chord;
        EXPECT_EQ(board.view[mine.x][mine.y], CELL_FLAG);
        TearDown();
    }
}

// --- a button ------------------------------------------------------------------------------

class ButtonUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        load_game_datafile();
        library_release_everything();
    }
    void TearDown() override { library_release_everything(); }
};

TEST_F(ButtonUpdate, QuickClicksBetweenUpdatesEachCountOnce) {
    const int inside_x = 100 + 34, inside_y = 50 + hex_metrics(34).a;
    const int outside_x = 20, outside_y = 20;
    const struct {
        const char* what;
        std::vector<std::vector<int>> taps; // x, y of the press, x, y of the release
        int clicks;
        bool shown_sunken;
    } cases[] = {
        {"one click", {{inside_x, inside_y, inside_x, inside_y}}, 1, true},
        {"two clicks",
         {{inside_x, inside_y, inside_x, inside_y}, {inside_x, inside_y, inside_x, inside_y}},
         2,
         true},
        {"pressed on it, let go off it", {{inside_x, inside_y, outside_x, outside_y}}, 0, true},
        {"pressed off it, let go on it", {{outside_x, outside_y, inside_x, inside_y}}, 0, false},
        {"a click elsewhere, then one on it",
         {{outside_x, outside_y, outside_x, outside_y}, {inside_x, inside_y, inside_x, inside_y}},
         1,
         true},
    };
    for (const auto& c : cases) {
        HexButton button(100, 50, 34, BUTTON_SHAPE_HEXAGON);
        library_mouse(outside_x, outside_y, 0);
        EXPECT_FALSE(button.update());
        for (const std::vector<int>& tap : c.taps) {
            library_mouse(tap[0], tap[1], LEFT);
            library_mouse(tap[2], tap[3], 0);
        }
        library_mouse(outside_x, outside_y, 0); // the pointer has gone by the next update
        int clicks = 0;
        bool showed_pressed = false;
        for (int i = 0; i < 10; ++i) {
            clicks += button.update() ? 1 : 0;
            showed_pressed = showed_pressed || button.state == BUTTON_PRESSED;
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(showed_pressed, c.shown_sunken) << c.what;
        EXPECT_EQ(button.state, BUTTON_IDLE) << c.what;
    }
}

// --- the menu's keys -----------------------------------------------------------------------

class MenuKeysPolled : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(load_game_datafile(), nullptr);
        font = datafile_font(LV_FONT_TEXT_TXT);
        library_release_everything();
        mouse_x = 799; // on no button
        mouse_y = 599;
        difficulty = DIFFICULTY_MEDIUM;
        board_side = 10;
        mine_count = 50;
        new_game_requested = false;
        quit_requested = false;
        ASSERT_TRUE(build_menu());
        poll_menu();
    }
    void TearDown() override {
        library_release_everything();
        difficulty = DIFFICULTY_MEDIUM;
        board_side = 10;
        mine_count = 50;
        new_game_requested = false;
        quit_requested = false;
    }
    MemoryScreen screen_bitmap;
};

// Taps made between two frames, each seen at a poll of its own and in order; `mines` and
// `new_games` count what the polls did.
TEST_F(MenuKeysPolled, TapsBetweenFramesEachActOnceInOrder) {
    struct Tap {
        int scancode;
        int character;
        bool shifted;
    };
    const struct {
        const char* what;
        std::vector<Tap> taps;
        int mines_after;
        int boards_ended;
    } cases[] = {
        {"=", {{KEY_EQUALS, '=', false}}, 51, 1},
        {"= twice", {{KEY_EQUALS, '=', false}, {KEY_EQUALS, '=', false}}, 52, 2},
        {"Shift and 0 typing = (Portuguese, German)", {{KEY_0, '=', true}}, 51, 1},
        {"the keypad's +", {{KEY_PLUS_PAD, '+', false}}, 51, 1},
        {"the French - (the 6 key)", {{KEY_6, '-', false}}, 49, 1},
        {"the keypad's -", {{KEY_MINUS_PAD, '-', false}}, 49, 1},
        {"F2 then =", {{KEY_F2, 0, false}, {KEY_EQUALS, '=', false}}, 51, 2},
        {"a key typing nothing of the menu's", {{KEY_0, '0', false}}, 50, 0},
    };
    for (const auto& c : cases) {
        mine_count = 50;
        for (const Tap& tap : c.taps) {
            if (tap.shifted)
                library_press(KEY_LSHIFT, NO_CHARACTER);
            library_key_tap(tap.scancode, tap.character);
            if (tap.shifted)
                library_release(KEY_LSHIFT);
        }
        int boards_ended = 0;
        for (int frame = 0; frame < 10; ++frame) {
            new_game_requested = false;
            poll_menu();
            boards_ended += new_game_requested ? 1 : 0;
        }
        EXPECT_EQ(mine_count, c.mines_after) << c.what;
        EXPECT_EQ(boards_ended, c.boards_ended) << c.what;
        EXPECT_FALSE(quit_requested) << c.what;
    }
}

int passes = 0;
void release_zero_at_the_fifth_pass() {
    if (++passes == 5)
        library_release(KEY_0);
}

// A key that types = held down: it acts once, and the menu waits until it is let go.
TEST_F(MenuKeysPolled, AHeldKeyTypingEqualsActsOnceAndIsWaitedFor) {
    library_press(KEY_LSHIFT, NO_CHARACTER);
    library_press(KEY_0, '=');
    library_release(KEY_LSHIFT);
    poll_menu_controls();
    EXPECT_EQ(mine_count, 51);
    passes = 0;
    wait_for_menu_keys(release_zero_at_the_fifth_pass);
    EXPECT_EQ(passes, 5); // the fifth pass lets it go and sees it let go
    for (int frame = 0; frame < 5; ++frame)
        poll_menu();
    EXPECT_EQ(mine_count, 51);
}

} // namespace
