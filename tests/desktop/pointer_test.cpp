// The pointer on a desktop: the game never moves the X pointer, not even when it stands where
// the window comes up, and shows the game's arrow at the picture's scale as the window's X
// cursor (or draws it, over a blank X cursor, where the server shows no colour cursors).
// Clicks land where the pointer stands, whether a mouse moves it by steps (a relative pointer)
// or a tablet or a remote desktop puts it at places (an absolute one). Depth 24 under openbox.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;

constexpr int DESKTOP_DEPTH = 24;
constexpr uint16_t PANEL_COLOUR = 0x0252;
constexpr int ABOUT_PROBE_X = 210, ABOUT_PROBE_Y = 160;
constexpr int MEDIUM_SIDE = 10;
// The frame-rate line, and the text font it is printed in.
constexpr int FPS_X = 720, FPS_Y = 580, FPS_WIDTH = 80;
constexpr int TEXT_FONT = 1;

struct PointerCase {
    const char* name;
    int scale;
    bool colour_cursors; // whether the server shows colour X cursors
};

void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopPointer : public ::testing::TestWithParam<PointerCase> {
  protected:
    void SetUp() override {
        const PointerCase& c = GetParam();
        x_.set_depth(DESKTOP_DEPTH);
        x_.set_screen_size(1000 * c.scale, 800 * c.scale);
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(x_.start_window_manager()) << x_.error();
        ASSERT_NO_FATAL_FAILURE(read_colour_conversion(x_));
        x_.set_colour_conversion(colours_at_depth_24);
        x_.set_picture_scale(c.scale);
        if (!c.colour_cursors) {
            ASSERT_TRUE(x_.set_resources("Xcursor.core: true\n"));
        }
        options_.arguments = {"--scale", std::to_string(c.scale)};
    }

    // Where the window manager puts the game's window: a first run, quit at once.
    std::pair<int, int> window_place() {
        GameProcess first;
        EXPECT_TRUE(first.copy_datafile() && first.start(x_.display_name(), options_))
            << first.error();
        EXPECT_TRUE(x_.find_game_window(first.pid())) << x_.error();
        std::pair<int, int> place{-1, -1};
        EXPECT_TRUE(x_.window_origin(place.first, place.second));
        const std::optional<ExitStatus> status = quit_with_escape(x_, first);
        EXPECT_TRUE(status && status->exited && status->code == 0);
        return place;
    }

    // Whether the frame-rate line shows a rate measured over a whole second: the library's
    // timers have then run for more than a second.
    bool measured_a_rate() {
        const Picture window = x_.grab();
        return shows(window, text_pixels("FPS: ", FPS_X, FPS_Y, TEXT_FONT, 30)) &&
               !shows(window, text_pixels("FPS: 0   ", FPS_X, FPS_Y, TEXT_FONT, FPS_WIDTH));
    }

    XSession x_;
    GameProcess game_;
    LaunchOptions options_;
};

TEST_P(DesktopPointer, StaysWhereItStoodAndClicksLandUnderIt) {
    const PointerCase& c = GetParam();
    const int k = c.scale;
    const auto [left, top] = window_place();
    ASSERT_FALSE(HasFailure());

    // A covered cell away from the middle of the window, where the library puts its pointer.
    const BoardScreen medium(MEDIUM_SIDE);
    const Cell cell = medium.cells().front();
    int cell_x = 0, cell_y = 0;
    medium.centre(cell, cell_x, cell_y);
    const std::pair<int, int> placed{left + cell_x * k, top + cell_y * k};
    ASSERT_TRUE(x_.move_pointer_on_screen(placed.first, placed.second));

    ASSERT_TRUE(game_.copy_datafile());
    ASSERT_TRUE(game_.start(x_.display_name(), options_)) << game_.error();
    ASSERT_TRUE(x_.find_game_window(game_.pid())) << x_.error();
    ASSERT_EQ(x_.pointer_position(), std::pair(cell_x, cell_y))
        << "the window came up elsewhere: the pointer is not over the cell";
    ASSERT_TRUE(wait_until([&] { return measured_a_rate(); })) << "no frame rate measured";
    EXPECT_EQ(x_.pointer_on_screen(), placed) << "the game moved the pointer";

    const std::optional<CursorImage> cursor = x_.cursor_image();
    ASSERT_TRUE(cursor);
    if (c.colour_cursors) {
        std::string why;
        EXPECT_TRUE(is_game_arrow(*cursor, k, &why)) << why;
    } else {
        EXPECT_TRUE(cursor->blank()) << "an X cursor shows beside the drawn one";
        EXPECT_TRUE(wait_until([&] { return shows_cursor(x_.grab(), cell_x, cell_y); }))
            << "the game draws no arrow where the pointer stands";
    }

    // A click with no move before it opens the cell under the pointer (looked at with the
    // pointer parked, off the cell a drawn arrow would cover).
    x_.click();
    ASSERT_TRUE(x_.park_pointer());
    EXPECT_TRUE(wait_until([&] { return is_open_picture(medium.shown(x_.grab(), cell)); }))
        << "the cell under the pointer did not open";

    // A relative pointer, moved by steps onto Easy: the click lands there.
    const std::optional<std::pair<int, int>> parked = x_.pointer_position();
    ASSERT_EQ(parked, std::pair(WINDOW_WIDTH - 1, WINDOW_HEIGHT - 1));
    ASSERT_TRUE(x_.move_pointer_by((EASY_X - parked->first) * k, (EASY_Y - parked->second) * k));
    ASSERT_EQ(x_.pointer_position(), std::pair(EASY_X, EASY_Y));
    x_.click();
    EXPECT_TRUE(wait_until([&] { return shows_small_board(x_); })) << "no Easy board";

    // An absolute pointer, put onto About: so does this one.
    ASSERT_TRUE(x_.move_pointer(ABOUT_X, ABOUT_Y));
    x_.click();
    EXPECT_TRUE(wait_until([&] { return x_.pixel(ABOUT_PROBE_X, ABOUT_PROBE_Y) == PANEL_COLOUR; }))
        << "the about panel did not open";
    EXPECT_EQ(x_.pointer_position(), std::pair(ABOUT_X, ABOUT_Y)) << "the game moved the pointer";
}

INSTANTIATE_TEST_SUITE_P(Pointers, DesktopPointer,
                         ::testing::Values(PointerCase{"ColourCursorAtScaleOne", 1, true},
                                           PointerCase{"ColourCursorAtScaleTwo", 2, true},
                                           PointerCase{"DrawnPointerAtScaleOne", 1, false}),
                         [](const ::testing::TestParamInfo<PointerCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
