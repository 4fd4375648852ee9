// The game's window made fullscreen by the window manager (openbox grants it to any window,
// however fixed its size): the picture sits in the middle, on the background's colour, and
// answers clicks where it is shown; the margins take none. Back in a window, it is where it
// was. Depth 24 under openbox.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;

constexpr int DESKTOP_DEPTH = 24;
constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;
constexpr uint16_t BACKGROUND_COLOUR = 0x43D4;
constexpr uint16_t PANEL_COLOUR = 0x0252;
constexpr int ABOUT_OK_X = 395, ABOUT_OK_Y = 407;
constexpr int ABOUT_PROBE_X = 210, ABOUT_PROBE_Y = 160;

// What a pager or the window's menu sends for it: _NET_WM_STATE_FULLSCREEN added to or
// removed from the client's state.
void ask_for_fullscreen(Display* display, Window client, bool fullscreen) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullscreen ? 1 : 0; // add, remove
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

std::pair<int, int> size_of(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

TEST(DesktopFullscreen, ThePictureSitsInTheMiddleAndTakesClicksWhereItIsShown) {
    XSession x(DESKTOP_DEPTH);
    x.set_screen_size(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.start_window_manager()) << x.error();
    ASSERT_NO_FATAL_FAILURE(read_colour_conversion(x));
    x.set_colour_conversion(colours_at_depth_24);
    GameProcess game(MEMORY_FOLDER);
    ASSERT_TRUE(game.copy_datafile() && game.start(x.display_name())) << game.error();
    ASSERT_TRUE(x.find_game_window(game.pid())) << x.error();
    Display* display = x.display();
    const Window client = client_of(display, x.game_window());

    ask_for_fullscreen(display, client, true);
    ASSERT_TRUE(wait_until([&] {
        return size_of(display, client) == std::pair(SCREEN_WIDTH, SCREEN_HEIGHT);
    })) << "openbox did not make the window fullscreen";
    // The picture's own window, the one 800 x 600 window of the game's now.
    ASSERT_TRUE(x.find_game_window(game.pid())) << x.error();
    const std::pair<int, int> middle{(SCREEN_WIDTH - WINDOW_WIDTH) / 2,
                                     (SCREEN_HEIGHT - WINDOW_HEIGHT) / 2};
    std::pair<int, int> origin;
    EXPECT_TRUE(wait_until([&] {
        return x.window_origin(origin.first, origin.second) && origin == middle;
    })) << "the picture is at ("
        << origin.first << ", " << origin.second << ")";

    // The margins on all four sides, in the background's colour.
    const std::pair<int, int> margins[] = {{10, 10},
                                           {1013, 10},
                                           {10, 757},
                                           {1013, 757},
                                           {middle.first - 1, 384},
                                           {512, 40},
                                           {1024 - middle.first, 384},
                                           {512, 767}};
    for (const auto& [mx, my] : margins) {
        std::optional<uint16_t> shown;
        EXPECT_TRUE(wait_until([&] {
            const Picture pixel = x.grab_screen(mx, my, 1, 1);
            shown = pixel.empty() ? std::nullopt : std::optional(pixel.at(mx, my));
            return shown == BACKGROUND_COLOUR;
        })) << "the margin at ("
            << mx << ", " << my << ") shows " << hex16(shown.value_or(0));
    }

    // A click in the left margin, where the window's own positions would be Easy's: nothing.
    ASSERT_TRUE(x.move_pointer_on_screen(EASY_X, middle.second + EASY_Y));
    x.click();
    // A click on the picture's About, where it is shown, opens the panel; Ok closes it.
    ASSERT_TRUE(x.click_on(ABOUT_X, ABOUT_Y)) << x.error();
    EXPECT_TRUE(wait_until([&] { return x.pixel(ABOUT_PROBE_X, ABOUT_PROBE_Y) == PANEL_COLOUR; }))
        << "the about panel did not open";
    ASSERT_TRUE(x.click_on(ABOUT_OK_X, ABOUT_OK_Y)) << x.error();
    EXPECT_TRUE(wait_until([&] { return x.pixel(ABOUT_PROBE_X, ABOUT_PROBE_Y) != PANEL_COLOUR; }))
        << "the about panel did not close";
    // The margin's click, taken before About's, chose nothing: the board is Medium's still.
    EXPECT_FALSE(shows_small_board(x)) << "a click in the margin chose Easy";

    // Back in a window: the picture fills it again.
    ask_for_fullscreen(display, client, false);
    ASSERT_TRUE(wait_until([&] {
        return size_of(display, client) == std::pair(WINDOW_WIDTH, WINDOW_HEIGHT);
    })) << "openbox did not make the window a window again";
    int client_x = 0, client_y = 0;
    Window child = 0;
    ASSERT_TRUE(XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &client_x,
                                      &client_y, &child));
    EXPECT_TRUE(wait_until([&] {
        return x.window_origin(origin.first, origin.second) &&
               origin == std::pair(client_x, client_y);
    })) << "the picture is not at the window's corner";
    ASSERT_TRUE(x.click_on(EASY_X, EASY_Y)) << x.error();
    EXPECT_TRUE(wait_until([&] { return shows_small_board(x); })) << "no Easy board";
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    EXPECT_TRUE(status && status->exited && status->code == 0);
}

} // namespace
