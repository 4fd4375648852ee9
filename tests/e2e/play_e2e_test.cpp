// Playing in the real window: uncovering, the clock, the count of cells left, flags, a loss.
#include <gtest/gtest.h>

#include <thread>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;

// A fresh directory starts a medium game: side 10, 50 mines, 221 clear cells.
constexpr int SIDE = 10;
constexpr int MINES = 50;
constexpr int TEXT_FONT = 1;

// Long enough for several frames and logic ticks, for checks that something did not happen.
constexpr auto SETTLE = std::chrono::milliseconds(600);

class Play : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr);
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
        ASSERT_TRUE(game_.start(x_.display_name())) << game_.error();
        ASSERT_TRUE(x_.find_game_window(game_.pid())) << x_.error() << "\n" << game_.stderr_text();
        ASSERT_TRUE(x_.park_pointer());
        ASSERT_TRUE(wait_until([&] {
            return shown(Cell{9, 9}) == PICTURE_COVERED;
        })) << "the covered board never appeared";
    }

    int shown(Cell cell) { return board_.shown(x_.grab(), cell); }

    // Clicks the middle of a cell with `button`, once the game has seen the pointer there,
    // and parks the pointer out of the way.
    void click(Cell cell, int button = 1) {
        int x, y;
        board_.centre(cell, x, y);
        ASSERT_TRUE(x_.click_on(x, y, button)) << "the game never showed the pointer there";
        ASSERT_TRUE(x_.park_pointer_seen());
    }

    // Waits until the cell shows something other than `picture`; returns what it shows then.
    int wait_for_change(Cell cell, int picture) {
        int now = picture;
        wait_until([&] {
            now = shown(cell);
            return now != picture && now != -1;
        });
        return now;
    }

    std::vector<ExpectedPixel> cells_left_text(int count) {
        return text_pixels("There are " + std::to_string(count) + " empty hexagons. ", 570, 110,
                           TEXT_FONT, 200);
    }

    XSession x_;
    GameProcess game_;
    BoardScreen board_{SIDE};
};

TEST_F(Play, FirstClickUncoversTheCellAndStartsTheClock) {
    const auto zero = clock_pixels("0'00\"00");
    EXPECT_TRUE(wait_until([&] { return shows(x_.grab(), zero); }))
        << joined(mismatches(x_.grab(), zero));
    EXPECT_TRUE(shows(x_.grab(), cells_left_text(221)))
        << joined(mismatches(x_.grab(), cells_left_text(221)));
    // Before the first click the clock stands still however long the player waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(shows(x_.grab(), zero)) << joined(mismatches(x_.grab(), zero));

    click({9, 9});
    const int picture = wait_for_change({9, 9}, PICTURE_COVERED);
    EXPECT_TRUE(is_open_picture(picture)) << "the first click shows picture " << picture;

    // The clock runs from the click and keeps going.
    EXPECT_TRUE(wait_until([&] { return !shows(x_.grab(), zero); })) << "the clock never started";
    const Picture first = x_.grab();
    EXPECT_TRUE(wait_until([&] {
        const Picture later = x_.grab(348, 44, 100, 22);
        for (int y = 44; y < 66; ++y)
            for (int x = 348; x < 448; ++x)
                if (later.at(x, y) != first.at(x, y))
                    return true;
        return false;
    })) << "the clock does not advance";
    EXPECT_FALSE(shows(x_.grab(), cells_left_text(221))) << "the count of cells left stayed";
}

TEST_F(Play, RightButtonFlagsOnlyOnceTheMinesAreLaid) {
    click({3, 3}, 3);
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(shown({3, 3}), PICTURE_COVERED) << "a flag before the first uncovering click";

    click({9, 9});
    ASSERT_TRUE(is_open_picture(wait_for_change({9, 9}, PICTURE_COVERED)));
    // A cell still covered after the first click's flood.
    const Picture window = x_.grab();
    Cell covered{-1, -1};
    for (const Cell& cell : board_.cells())
        if (board_.shown(window, cell) == PICTURE_COVERED)
            covered = cell;
    ASSERT_NE(covered.x, -1) << "the first click opened the whole board";

    click(covered, 3);
    EXPECT_EQ(wait_for_change(covered, PICTURE_COVERED), PICTURE_FLAG);
    click(covered, 1); // a flagged cell ignores the left button
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(shown(covered), PICTURE_FLAG);
    click(covered, 3);
    EXPECT_EQ(wait_for_change(covered, PICTURE_FLAG), PICTURE_COVERED);
}

TEST_F(Play, LosingShowsEveryMineStopsTheClockAndFreezesTheBoard) {
    // Uncover covered cells one after another until one is a mine.
    bool lost = false;
    for (const Cell& cell : board_.cells()) {
        if (shown(cell) != PICTURE_COVERED)
            continue;
        click(cell);
        const int picture = wait_for_change(cell, PICTURE_COVERED);
        ASSERT_TRUE(picture == PICTURE_MINE || is_open_picture(picture))
            << "cell (" << cell.x << ", " << cell.y << ") shows " << picture;
        if (picture == PICTURE_MINE) {
            lost = true;
            break;
        }
    }
    ASSERT_TRUE(lost) << "every clear cell was uncovered without touching a mine";

    // Every mine is shown: fifty cells with the mine picture, nothing flagged.
    int mines = 0;
    ASSERT_TRUE(wait_until([&] {
        const Picture window = x_.grab();
        mines = 0;
        for (const Cell& cell : board_.cells())
            mines += board_.shown(window, cell) == PICTURE_MINE;
        return mines == MINES;
    })) << mines
        << " mines shown";

    // The clock has stopped, and the board ignores the mouse.
    const Picture before = x_.grab();
    Cell covered{-1, -1};
    for (const Cell& cell : board_.cells())
        if (board_.shown(before, cell) == PICTURE_COVERED)
            covered = cell;
    ASSERT_NE(covered.x, -1);
    click(covered);
    click(covered, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const Picture after = x_.grab();
    EXPECT_EQ(board_.shown(after, covered), PICTURE_COVERED);
    int changed = 0;
    for (int y = 44; y < 66; ++y)
        for (int x = 348; x < 448; ++x)
            changed += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(changed, 0) << "the clock moved after the loss";
    EXPECT_TRUE(game_.running());
}

} // namespace
