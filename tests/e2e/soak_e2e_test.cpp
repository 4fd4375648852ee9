// A player who never lets go of the mouse: the pointer moves every few milliseconds for a long
// time over the board of a running game, then over the open about panel, then over the open
// hall-of-fame panel. Once a second the game must still spend CPU time, still draw its cursor
// where the pointer is and, on the board, still advance its clock. Hiding the pointer while
// the screen is held froze the game within seconds of such motion. The game draws its cursor
// itself only where the server shows no colour cursors (elsewhere the cursor is the window's X
// cursor, which the server draws), so the server here is told to show none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr uint16_t PANEL = 0x0252; // the face of both panels

// Centres of the buttons clicked, and a pixel of each panel that nothing is drawn on.
constexpr int ABOUT_X = 160, ABOUT_Y = 69;        // About, radius 34 at (126, 40)
constexpr int HEROES_X = 54, HEROES_Y = 69;       // Heroes, radius 34 at (20, 40)
constexpr int ABOUT_OK_X = 395, ABOUT_OK_Y = 407; // the about panel's Ok, radius 20 at (375, 390)
constexpr int HALL_OK_X = 260, HALL_OK_Y = 411;   // the hall of fame's Ok, radius 25 at (235, 390)
constexpr int ABOUT_PROBE_X = 205, ABOUT_PROBE_Y = 155;
constexpr int HALL_PROBE_X = 155, HALL_PROBE_Y = 155;

// The clock's digits.
constexpr int CLOCK_X = 348, CLOCK_Y = 44, CLOCK_W = 100, CLOCK_H = 22;

constexpr auto MOVE_INTERVAL = std::chrono::milliseconds(2);
constexpr int STEPS_PER_MOVE = 16;
constexpr auto CHECK_INTERVAL = std::chrono::seconds(1);
// The cursor follows the pointer within milliseconds; a game that does not draw it for this
// long has stopped.
constexpr auto CURSOR_TIMEOUT = std::chrono::seconds(10);

// Seconds of motion over each of the three places: 30, or KALEVRIN_SOAK_SECONDS.
std::chrono::seconds soak_time() {
    const char* text = std::getenv("KALEVRIN_SOAK_SECONDS");
    const long seconds = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 30);
}

struct Area {
    int left, top, width, height;
    const char* name;
};

// A board of side 10, the about panel and the hall-of-fame panel.
constexpr Area BOARD_AREA{220, 181, 380, 328, "the board"};
constexpr Area ABOUT_AREA{200, 150, 400, 300, "the about panel"};
constexpr Area HALL_AREA{150, 150, 500, 300, "the hall-of-fame panel"};

bool same(const Picture& a, const Picture& b) {
    return !a.empty() && !b.empty() && a.pixels == b.pixels;
}

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(x_.set_resources("Xcursor.core: true\n")) << x_.error();
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game_, why)) << why;
    }

    Picture clock() { return x_.grab(CLOCK_X, CLOCK_Y, CLOCK_W, CLOCK_H); }

    void click(int x, int y) {
        ASSERT_TRUE(x_.click_on(x, y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    // Waits until the pixel shows (or, with `shown` false, stops showing) the panel face.
    bool panel_at(int x, int y, bool shown) {
        return wait_until([&] {
            const std::optional<uint16_t> p = x_.pixel(x, y);
            return p && (*p == PANEL) == shown;
        });
    }

    // The checks of every second: the game runs, spends CPU time (a frozen game spends none)
    // and draws its cursor where the pointer stands. `second` is what else must hold.
    void check_alive(int x, int y, long long& cpu, const std::function<void()>& second) {
        ASSERT_TRUE(game_.running()) << "the game ended: " << game_.stderr_text();
        const std::optional<long long> now = cpu_time_ticks(game_.pid());
        ASSERT_TRUE(now.has_value()) << "the game ended";
        if (*now <= cpu) {
            const std::string problem = unanswering_game_report(game_.pid());
            ASSERT_TRUE(problem.empty()) << problem;
        }
        cpu = cpu_time_ticks(game_.pid()).value_or(cpu);
        ASSERT_TRUE(wait_until(
            [&] {
                return x_.cursor_image().has_value() && x_.cursor_image()->blank() &&
                       shows_cursor(x_.grab(), x, y);
            },
            CURSOR_TIMEOUT))
            << "the game's cursor no longer follows the pointer (to " << x << ", " << y << ")\n"
            << unanswering_game_report(game_.pid());
        if (second) {
            ASSERT_NO_FATAL_FAILURE(second());
        }
    }

    // Moves the pointer every few milliseconds along a Lissajous figure over `area` for the
    // soak time, with the checks of check_alive once a second.
    void soak(const Area& area, const std::function<void()>& second = nullptr) {
        long long cpu = cpu_time_ticks(game_.pid()).value_or(0);
        const auto start = Clock::now();
        auto next_check = start + CHECK_INTERVAL;
        int moves = 0, checks = 0;
        double t = 0;
        int x = area.left, y = area.top;
        while (Clock::now() - start < soak_time()) {
            // A burst of small steps, as a quick hand makes them.
            std::vector<std::pair<int, int>> path;
            for (int step = 0; step < STEPS_PER_MOVE; ++step) {
                x = area.left +
                    static_cast<int>((area.width - 1) * (0.5 + 0.5 * std::sin(1.3 * t)));
                y = area.top +
                    static_cast<int>((area.height - 1) * (0.5 + 0.5 * std::sin(1.7 * t)));
                t += 0.002;
                path.emplace_back(x, y);
            }
            ASSERT_TRUE(x_.move_pointer_through(path)) << "the game's window is gone";
            moves += STEPS_PER_MOVE;
            std::this_thread::sleep_for(MOVE_INTERVAL);
            if (Clock::now() >= next_check) {
                ASSERT_NO_FATAL_FAILURE(check_alive(x, y, cpu, second))
                    << "over " << area.name << " after "
                    << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                           .count()
                    << " ms and " << moves << " moves";
                ++checks;
                next_check = Clock::now() + CHECK_INTERVAL;
            }
        }
        RecordProperty(std::string("moves over ") + area.name, moves);
        EXPECT_GE(checks, static_cast<int>(soak_time().count()) / 2)
            << "too few checks over " << area.name;
    }

    XSession x_;
    GameProcess game_;
};

TEST_F(Soak, MouseMotionNeverFreezesTheBoardOrThePanels) {
    // A running game: the first click lays the mines and starts the clock.
    const BoardScreen board(10);
    int cx, cy;
    board.centre({9, 9}, cx, cy);
    ASSERT_NO_FATAL_FAILURE(click(cx, cy));
    ASSERT_TRUE(wait_until([&] {
        return is_open_picture(board.shown(x_.grab(), {9, 9}));
    })) << "the first click uncovered nothing";

    // Over the board the clock goes on in every second.
    Picture last_clock = clock();
    ASSERT_NO_FATAL_FAILURE(soak(BOARD_AREA, [&] {
        Picture now;
        ASSERT_TRUE(wait_until([&] {
            now = clock();
            return !now.empty() && !same(now, last_clock);
        })) << "the clock stopped";
        last_clock = now;
    }));

    ASSERT_NO_FATAL_FAILURE(click(ABOUT_X, ABOUT_Y));
    ASSERT_TRUE(panel_at(ABOUT_PROBE_X, ABOUT_PROBE_Y, true)) << "the about panel did not open";
    ASSERT_NO_FATAL_FAILURE(soak(ABOUT_AREA));
    ASSERT_NO_FATAL_FAILURE(click(ABOUT_OK_X, ABOUT_OK_Y));
    ASSERT_TRUE(panel_at(ABOUT_PROBE_X, ABOUT_PROBE_Y, false)) << "Ok did not close the panel";

    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    ASSERT_TRUE(panel_at(HALL_PROBE_X, HALL_PROBE_Y, true)) << "the hall of fame did not open";
    ASSERT_NO_FATAL_FAILURE(soak(HALL_AREA));
    ASSERT_NO_FATAL_FAILURE(click(HALL_OK_X, HALL_OK_Y));
    ASSERT_TRUE(panel_at(HALL_PROBE_X, HALL_PROBE_Y, false)) << "Ok did not close the panel";

    // The game goes on, and Escape still ends it normally.
    const Picture before = clock();
    EXPECT_TRUE(wait_until([&] { return !same(clock(), before); }))
        << "the clock stopped after the panels";
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status.has_value()) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

} // namespace
