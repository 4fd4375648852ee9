// Every press counts: clicks and keys made while the game does not run at all (stopped with
// SIGSTOP, as a busy machine stalls it) or sent with no hold at all (as remote-desktop and
// automation tools send them) each act exactly once when the game runs again.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;

// A fresh directory starts a medium game: side 10, 50 mines, 271 cells.
constexpr int SIDE = 10;
constexpr int MINES = 50;
constexpr int CELLS = 271;
constexpr int TEXT_FONT = 1;
// How many changes of the keys the game's latch keeps between two polls.
constexpr int LATCH_RING = 256;

// Long enough for many frames and logic ticks: for checks that something did not happen again.
constexpr auto SETTLE = std::chrono::milliseconds(600);
// How long one trial of the counting tests waits for the game's answer: a press the game
// lost never shows, one it took shows within frames.
constexpr auto TRIAL_DEADLINE = std::chrono::seconds(5);

// The buttons pressed here (top-left corner, radius): their middles.
constexpr int ABOUT_X = 126 + 34, ABOUT_Y = 40 + 29;
constexpr int MINES_PLUS_X = 570 + 11, MINES_PLUS_Y = 60 + 9;
// The about screen's Ok button (at (375, 390), radius 20), and a point beside its left corner
// where its raised face shows the base colour.
constexpr int ABOUT_OK_X = 375 + 20, ABOUT_OK_Y = 390 + 17;
constexpr int ABOUT_OK_FACE_X = 375 + 4;
constexpr uint16_t OK_FACE = 0x954C; // (18, 42, 12)
// A point of the about screen's panel (at (200, 150)) that shows its colour.
constexpr int ABOUT_PANEL_X = 210, ABOUT_PANEL_Y = 160;
constexpr uint16_t ABOUT_PANEL = 0x0252;

// The side panel's mine line, as a new board shows it.
std::vector<ExpectedPixel> mine_line(int mines) {
    return text_pixels(": " + std::to_string(mines) + " (" + std::to_string(mines * 100 / CELLS) +
                           "%)",
                       619, 73, TEXT_FONT, 170);
}

class LatchedInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr);
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_NO_FATAL_FAILURE(start_game());
    }

    void start_game() {
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game_, why)) << why;
        ASSERT_TRUE(wait_until([&] { return all_covered(); })) << "the covered board never showed";
        ASSERT_TRUE(wait_until([&] { return shows(x_.grab(), mine_line(MINES)); }))
            << "the panel never showed " << MINES << " mines";
    }

    int shown(Cell cell) { return board_.shown(x_.grab(), cell); }

    bool all_covered() {
        const Picture window = x_.grab();
        for (const Cell& cell : board_.cells())
            if (board_.shown(window, cell) != PICTURE_COVERED)
                return false;
        return true;
    }

    std::optional<Cell> covered_cell() {
        const Picture window = x_.grab();
        for (const Cell& cell : board_.cells())
            if (board_.shown(window, cell) == PICTURE_COVERED)
                return cell;
        return std::nullopt;
    }

    bool about_open() {
        const std::optional<uint16_t> p = x_.pixel(ABOUT_PANEL_X, ABOUT_PANEL_Y);
        return p && *p == ABOUT_PANEL;
    }

    // What `act` does with the game stopped: the game runs again only after it.
    void while_stopped(const std::function<void()>& act) {
        ASSERT_TRUE(game_.freeze()) << game_.error();
        act();
        ASSERT_TRUE(game_.thaw()) << game_.error();
    }

    // A person's click (held HOLD_TIME) at a window point, the pointer taken away at once after.
    void click_at(int x, int y, int button = 1) {
        ASSERT_TRUE(x_.move_pointer(x, y));
        x_.click(button);
        ASSERT_TRUE(x_.park_pointer());
    }

    // The same, all at once: no hold, no pause.
    void click_at_instantly(int x, int y, int button = 1) {
        ASSERT_TRUE(x_.move_pointer(x, y));
        x_.click_instantly(button);
        ASSERT_TRUE(x_.park_pointer());
    }

    XSession x_;
    GameProcess game_;
    BoardScreen board_{SIDE};
};

// Each press made while the game is stopped acts once it runs again, once: a click on a
// covered cell, a right click, a click on About and one on its Ok, F2 and =.
TEST_F(LatchedInput, EachPressMadeWhileTheGameIsStoppedCountsOnce) {
    step("1. a click on a covered cell, the pointer gone before the game runs");
    const Cell first = board_.cells()[board_.cells().size() / 2];
    int x = 0, y = 0;
    board_.centre(first, x, y);
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { click_at(x, y); }));
    ASSERT_TRUE(wait_until([&] { return is_open_picture(shown(first)); }))
        << "the click made while the game was stopped did not uncover the cell";

    step("2. a right click on a covered cell: flagged, and not unflagged again");
    const std::optional<Cell> flagged = covered_cell();
    ASSERT_TRUE(flagged) << "no covered cell is left";
    board_.centre(*flagged, x, y);
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { click_at(x, y, 3); }));
    ASSERT_TRUE(wait_until([&] { return shown(*flagged) == PICTURE_FLAG; }))
        << "the right click made while the game was stopped placed no flag";
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(shown(*flagged), PICTURE_FLAG) << "the right click counted twice";

    step("3. a click on About opens the about screen");
    // The cell under the about screen's Ok (the one whose middle is nearest), to see that the
    // click on Ok never reaches it.
    const std::optional<Cell> under_ok = [&]() -> std::optional<Cell> {
        std::optional<Cell> nearest;
        int best = 20 * 20;
        for (const Cell& cell : board_.cells()) {
            int cx = 0, cy = 0;
            board_.centre(cell, cx, cy);
            const int d =
                (cx - ABOUT_OK_X) * (cx - ABOUT_OK_X) + (cy - ABOUT_OK_Y) * (cy - ABOUT_OK_Y);
            if (d < best) {
                best = d;
                nearest = cell;
            }
        }
        return nearest;
    }();
    ASSERT_TRUE(under_ok) << "no cell lies under the about screen's Ok";
    const int under_ok_before = shown(*under_ok);
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { click_at(ABOUT_X, ABOUT_Y); }));
    ASSERT_TRUE(wait_until([&] { return about_open(); }))
        << "the click on About made while the game was stopped did not open the about screen";

    step("4. a click on Ok, once it shows, closes it for good");
    ASSERT_TRUE(wait_until([&] {
        const std::optional<uint16_t> p = x_.pixel(ABOUT_OK_FACE_X, ABOUT_OK_Y);
        return p && *p == OK_FACE;
    })) << "the about screen's Ok never showed";
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { click_at(ABOUT_OK_X, ABOUT_OK_Y); }));
    ASSERT_TRUE(wait_until([&] { return !about_open(); }))
        << "the click on Ok made while the game was stopped did not close the about screen";
    std::this_thread::sleep_for(SETTLE);
    EXPECT_FALSE(about_open()) << "the about screen opened again";
    EXPECT_EQ(shown(*under_ok), under_ok_before) << "the click on Ok reached the board";
    EXPECT_EQ(shown(*flagged), PICTURE_FLAG);

    step("5. F2 starts a new game");
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { ASSERT_TRUE(x_.tap_key(XK_F2)); }));
    ASSERT_TRUE(wait_until([&] { return all_covered(); }))
        << "F2 tapped while the game was stopped started no new game";
    EXPECT_TRUE(shows(x_.grab(), mine_line(MINES)));

    step("6. = makes one mine more, once");
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] { ASSERT_TRUE(x_.tap_key(XK_equal)); }));
    ASSERT_TRUE(wait_until([&] { return shows(x_.grab(), mine_line(MINES + 1)); }))
        << "= tapped while the game was stopped did not make " << MINES + 1 << " mines";
    std::this_thread::sleep_for(SETTLE);
    EXPECT_TRUE(shows(x_.grab(), mine_line(MINES + 1))) << "= counted more than once";

    step("7. = twice while stopped: two mines more, one after the other");
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] {
        ASSERT_TRUE(x_.tap_key(XK_equal));
        ASSERT_TRUE(x_.tap_key(XK_equal));
    }));
    ASSERT_TRUE(wait_until([&] { return shows(x_.grab(), mine_line(MINES + 3)); }))
        << "two taps of = made while the game was stopped did not make " << MINES + 3 << " mines";

    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "the game did not end on Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

// How many of `trials` presses the game took: `press` makes one, and `taken` tells (polled up
// to TRIAL_DEADLINE) whether the game has answered it; `prepare` runs before each.
struct Tally {
    int taken = 0;
    int trials = 0;
};

Tally count_presses(const std::string& what, int trials, const std::function<void()>& prepare,
                    const std::function<void()>& press, const std::function<bool()>& taken) {
    Tally tally;
    for (int i = 0; i < trials; ++i) {
        prepare();
        step(what + ", trial " + std::to_string(i + 1));
        press();
        if (wait_until(taken, TRIAL_DEADLINE))
            ++tally.taken;
        ++tally.trials;
    }
    std::printf("%s: %d of %d taken\n", what.c_str(), tally.taken, tally.trials);
    std::fflush(stdout);
    return tally;
}

class CountedPresses : public LatchedInput {
  protected:
    // The three places the game polls, pressed `trials` times each: a right click on a cell
    // (the logic tick's sample), a click on the mines-plus button (a button's update) and =
    // (the menu's keys). Instantly: each with no hold at all; otherwise each made while the
    // game is stopped.
    void count_every_kind(bool instantly, int trials) {
        const std::string how = instantly ? "instant " : "while stopped: ";
        const auto made = [&](const std::function<void()>& act) {
            if (instantly)
                act();
            else
                ASSERT_NO_FATAL_FAILURE(while_stopped(act));
        };
        const auto click = [&](int x, int y, int button) {
            if (instantly)
                click_at_instantly(x, y, button);
            else
                click_at(x, y, button);
        };

        // Mines are laid by a first click; right clicks then toggle a flag.
        const Cell first = board_.cells()[board_.cells().size() / 2];
        int x = 0, y = 0;
        board_.centre(first, x, y);
        ASSERT_TRUE(x_.click_on(x, y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
        ASSERT_TRUE(wait_until([&] { return is_open_picture(shown(first)); }))
            << "the first click uncovered nothing";
        const std::optional<Cell> target = covered_cell();
        ASSERT_TRUE(target) << "no covered cell is left";
        board_.centre(*target, x, y);
        int face = PICTURE_COVERED;
        const Tally right = count_presses(
            how + "right clicks on a cell", trials, [&] { face = shown(*target); },
            [&] { made([&] { click(x, y, 3); }); },
            [&] {
                return shown(*target) == (face == PICTURE_FLAG ? PICTURE_COVERED : PICTURE_FLAG);
            });
        EXPECT_EQ(right.taken, right.trials) << how << "right clicks on a cell";

        // Each click on mines plus and each = makes one mine more, and a new board.
        int mines = MINES;
        const auto note_mines = [&] {
            const Picture window = x_.grab();
            for (int m = MINES; m <= MINES + 2 * trials; ++m)
                if (shows(window, mine_line(m)))
                    mines = m;
        };
        const auto one_more = [&] { return shows(x_.grab(), mine_line(mines + 1)); };
        const Tally plus = count_presses(
            how + "clicks on mines plus", trials, note_mines,
            [&] { made([&] { click(MINES_PLUS_X, MINES_PLUS_Y, 1); }); }, one_more);
        EXPECT_EQ(plus.taken, plus.trials) << how << "clicks on the mines-plus button";
        const Tally keys = count_presses(
            how + "taps of =", trials, note_mines,
            [&] {
                made([&] {
                    if (instantly)
                        ASSERT_TRUE(x_.tap_key_instantly(XK_equal));
                    else
                        ASSERT_TRUE(x_.tap_key(XK_equal));
                });
            },
            one_more);
        EXPECT_EQ(keys.taken, keys.trials) << how << "taps of =";
    }
};

// More key changes than the latch's ring keeps, made while the game is stopped: each tap that
// adds a mine is a new board, taken one a frame, while the library hands the game all of them
// at once when it runs again. As with the buttons, the newest are kept: at least the last 127
// taps of 140 (the ring's 256 changes, less the F9 tap after them) count, each once. The taps
// go to = and the keypad's + in turn: the library takes a release and a press of one key at
// the same moment for the key's own repeat.
TEST_F(LatchedInput, KeysPastTheRingKeepTheNewest) {
    constexpr int TAPS = 140;
    ASSERT_NO_FATAL_FAILURE(while_stopped([&] {
        for (int i = 0; i < TAPS; ++i)
            ASSERT_TRUE(x_.tap_key_instantly(i % 2 == 0 ? XK_equal : XK_KP_Add));
        // Taken after every =: once it shows, the game has taken all it kept of them.
        ASSERT_TRUE(x_.tap_key_instantly(XK_F9));
    }));
    ASSERT_TRUE(wait_until([&] {
        return shows(x_.grab(), text_pixels("vsync off", 720, 590, TEXT_FONT, 80));
    })) << "F9, tapped after the =, never took effect";
    int mines = -1;
    const Picture window = x_.grab();
    for (int m = MINES; m <= MINES + TAPS; ++m)
        if (shows(window, mine_line(m)))
            mines = m;
    RecordProperty("taps_counted", mines - MINES);
    EXPECT_GE(mines - MINES, (LATCH_RING - 2) / 2) << "the newest taps were not all counted";
    EXPECT_LE(mines - MINES, TAPS) << "a tap counted twice";
}

TEST_F(CountedPresses, MadeWhileTheGameIsStoppedTenOfTen) {
    count_every_kind(false, 10);
}

TEST_F(CountedPresses, SentWithNoHoldTwentyOfTwenty) {
    count_every_kind(true, 20);
}

} // namespace
