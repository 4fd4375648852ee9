// A press is answered when it is made, not at the next logic tick. With the frames paced by the
// game's clock (F9), a frame follows each tick and the clock on the screen changes with it;
// right after it changes, the next tick is a whole tick away (20 ms). A press made then that is
// answered well before that (by the test's own time stamps) was taken by the game at once: one
// left for the next tick would show only after it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <allegro.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/board_geometry.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr int SIDE = 10; // a fresh directory starts a medium game
constexpr int TEXT_FONT = 1;
// One logic tick, and the bound on an answer counted from the frame of the tick before it:
// the next tick could have taken the press no sooner than a tick after that frame.
constexpr auto TICK = std::chrono::milliseconds(20);
constexpr auto BEFORE_THE_NEXT_TICK = std::chrono::milliseconds(15);
constexpr auto LOOK_DEADLINE = std::chrono::seconds(5);

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Looks again and again, with no pause worth the name, until `condition` holds.
bool look_until(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + LOOK_DEADLINE;
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return condition();
}

BITMAP* picture(int index) {
    return static_cast<BITMAP*>(reference_datafile()[index].dat);
}

class InputWake : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr);
        ASSERT_TRUE(x_.start()) << x_.error();
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game_, why)) << why;
        // Frames paced by the clock: one after each tick.
        ASSERT_TRUE(x_.tap_key(XK_F9));
        ASSERT_TRUE(wait_until([&] {
            return shows(x_.grab(), text_pixels("vsync off", 720, 590, TEXT_FONT, 76));
        })) << "F9 did not turn the retrace wait off";
        // The first click lays the mines and starts the clock.
        const Cell first = board_.cells()[board_.cells().size() / 2];
        int x = 0, y = 0;
        board_.centre(first, x, y);
        ASSERT_TRUE(x_.click_on(x, y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
        ASSERT_TRUE(wait_until([&] { return is_open_picture(board_.shown(x_.grab(), first)); }));
        const Picture window = x_.grab();
        for (const Cell& cell : board_.cells())
            if (board_.shown(window, cell) == PICTURE_COVERED && !target_)
                target_ = cell;
        ASSERT_TRUE(target_) << "no covered cell is left after the first click";
        const std::vector<ExpectedPixel> clock = clock_pixels("0'00\"00");
        for (const ExpectedPixel& p : clock) {
            clock_left_ = std::min(clock_left_, p.x);
            clock_top_ = std::min(clock_top_, p.y);
            clock_right_ = std::max(clock_right_, p.x);
            clock_bottom_ = std::max(clock_bottom_, p.y);
        }
    }

    // The pixels of the target cell outside the arrow of a pointer at (px, py) where face
    // `to` differs from face `from`, with the colours of `to`.
    std::vector<ExpectedPixel> face_change(int from, int to, int px, int py) const {
        const Position corner = cell_corner(target_->x, target_->y);
        std::vector<ExpectedPixel> changed;
        for (int dy = 0; dy < CELL_HEIGHT; ++dy)
            for (int dx = 0; dx < CELL_WIDTH; ++dx) {
                const int x = corner.x + dx, y = corner.y + dy;
                const bool under_arrow = x >= px - 1 && x < px + 9 && y >= py - 1 && y < py + 15;
                const int old_colour = getpixel(picture(from), dx, dy);
                const int new_colour = getpixel(picture(to), dx, dy);
                if (!under_arrow && in_cell_area(dx, dy) && old_colour != new_colour)
                    changed.push_back({x, y, static_cast<uint16_t>(new_colour), "the cell"});
            }
        return changed;
    }

    // The target cell's rectangle of the window: a look at it is quick.
    Picture cell_look() {
        const Position corner = cell_corner(target_->x, target_->y);
        return x_.grab(corner.x, corner.y, CELL_WIDTH, CELL_HEIGHT);
    }

    // Waits for the frame of a logic tick: the clock shows another time. Its moment.
    std::optional<Clock::time_point> next_tick_frame() {
        const auto clock = [&] {
            return x_
                .grab(clock_left_, clock_top_, clock_right_ - clock_left_ + 1,
                      clock_bottom_ - clock_top_ + 1)
                .pixels;
        };
        const std::vector<uint16_t> shown = clock();
        if (!look_until([&] { return clock() != shown; }))
            return std::nullopt;
        return Clock::now();
    }

    void fake_button(int button, bool down) {
        XTestFakeButtonEvent(x_.display(), static_cast<unsigned>(button), down ? True : False,
                             CurrentTime);
        XSync(x_.display(), False); // the server has sent it to the game
        step(std::string(down ? "pressed" : "released") + " button " + std::to_string(button));
    }

    // Presses `button` right after a tick's frame and expects `answer` on the screen before
    // the next tick could have taken the press.
    void press_between_ticks(int button, const std::vector<ExpectedPixel>& answer,
                             const std::string& what) {
        ASSERT_GE(answer.size(), 10u) << what << ": too little of the cell changes to be seen";
        const std::optional<Clock::time_point> tick = next_tick_frame();
        ASSERT_TRUE(tick) << "the clock stopped";
        fake_button(button, true);
        const auto pressed = Clock::now();
        const bool answered = look_until([&] { return shows(cell_look(), answer); });
        const auto seen = Clock::now();
        ASSERT_TRUE(answered) << what << " was never answered";
        step(what + ": answered " + std::to_string(ms(seen - pressed)) + " ms after the press, " +
             std::to_string(ms(seen - *tick)) + " ms after the tick's frame");
        EXPECT_LT(seen - *tick, BEFORE_THE_NEXT_TICK)
            << what << " was answered " << ms(seen - *tick) << " ms after the frame of a tick ("
            << ms(pressed - *tick) << " ms to the press): the next tick, " << ms(TICK)
            << " ms after that tick, could have taken it";
    }

    XSession x_;
    GameProcess game_;
    BoardScreen board_{SIDE};
    std::optional<Cell> target_;
    int clock_left_ = WINDOW_WIDTH, clock_top_ = WINDOW_HEIGHT, clock_right_ = 0, clock_bottom_ = 0;
};

TEST_F(InputWake, APressIsAnsweredBeforeTheNextTickCouldHaveTakenIt) {
    int x = 0, y = 0;
    board_.centre(*target_, x, y);
    // Below and right of the middle, still on the cell: its face shows up and left of the arrow.
    x += 4;
    y += 5;
    const std::optional<Position> hit = cell_at(x, y);
    ASSERT_TRUE(hit && hit->x == target_->x && hit->y == target_->y);
    ASSERT_TRUE(x_.point_at(x, y)) << x_.error();
    for (int round = 0; round < 2; ++round) {
        press_between_ticks(3, face_change(PICTURE_COVERED, PICTURE_FLAG, x, y),
                            "a right press that flags a cell");
        fake_button(3, false);
        press_between_ticks(3, face_change(PICTURE_FLAG, PICTURE_COVERED, x, y),
                            "a right press that takes the flag away");
        fake_button(3, false);
        press_between_ticks(1, face_change(PICTURE_COVERED, PICTURE_OPEN, x, y),
                            "a left press on a covered cell");
        // Off the board with the button held, and let go there: the cell is covered again.
        ASSERT_TRUE(x_.move_pointer(5, 300));
        ASSERT_TRUE(look_until([&] {
            return shows(cell_look(), face_change(PICTURE_OPEN, PICTURE_COVERED, x, y));
        })) << "the pressed cell did not come up again";
        fake_button(1, false);
        ASSERT_TRUE(x_.point_at(x, y)) << x_.error();
    }
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "the game did not end on Escape";
}

} // namespace
