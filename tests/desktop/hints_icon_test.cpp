// The window's WM_HINTS picture, for window managers and pagers that do not read _NET_WM_ICON:
// on a TrueColor desktop the game draws it itself, and it must be the picture the library
// draws from the game's XPM, pixel for pixel, with the same mask.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

#include "desktop_window.h"
#include "window_icon_xpm.h"
#include "x_session.h"

namespace {

using namespace e2e;

// The game's top-level window: the ancestor of its 800 x 600 picture (or the picture itself)
// that holds the window's class.
Window top_level_of(Display* display, Window window) {
    for (int depth = 0; depth < 8 && window != 0; ++depth) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            XFree(hint.res_name);
            XFree(hint.res_class);
            return window;
        }
        const Window parent = desktop::parent_of(display, window);
        if (parent == 0)
            return 0;
        window = parent == DefaultRootWindow(display) ? 0 : parent;
    }
    return 0;
}

class HintsIcon : public ::testing::TestWithParam<int> {};

TEST_P(HintsIcon, IsTheXpmAsTheServerAllocatesItsColours) {
    XSession x(GetParam());
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.start_window_manager()) << x.error();
    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    ASSERT_TRUE(game.start(x.display_name())) << game.error();
    ASSERT_TRUE(x.find_window_of(game.pid())) << x.error() << "\n" << game.stderr_text();
    Display* display = x.display();
    const Window window = top_level_of(display, x.game_window());
    ASSERT_NE(window, 0u) << "no window with a class";

    // The hints the library sets, with a picture and its mask.
    XWMHints* hints = XGetWMHints(display, window);
    ASSERT_NE(hints, nullptr) << "no WM_HINTS";
    const XWMHints seen = *hints;
    XFree(hints);
    ASSERT_TRUE(seen.flags & IconPixmapHint) << "no picture";
    ASSERT_TRUE(seen.flags & IconMaskHint) << "no mask";
    EXPECT_TRUE((seen.flags & InputHint) && seen.input);
    EXPECT_TRUE((seen.flags & StateHint) && seen.initial_state == NormalState);
    EXPECT_TRUE((seen.flags & WindowGroupHint) && seen.window_group == window);

    const int side = static_cast<int>(WINDOW_ICON_ARGB[0]);
    Window root = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    ASSERT_TRUE(XGetGeometry(display, seen.icon_pixmap, &root, &left, &top, &width, &height,
                             &border, &depth));
    EXPECT_EQ(width, static_cast<unsigned>(side));
    EXPECT_EQ(height, static_cast<unsigned>(side));
    EXPECT_EQ(depth, static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    XImage* picture = XGetImage(display, seen.icon_pixmap, 0, 0, static_cast<unsigned>(side),
                                static_cast<unsigned>(side), AllPlanes, ZPixmap);
    XImage* mask = XGetImage(display, seen.icon_mask, 0, 0, static_cast<unsigned>(side),
                             static_cast<unsigned>(side), 1, XYPixmap);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(mask, nullptr);

    // What the XPM gives: a pixel at least half covered shows its colour, as "#RRGGBB" parsed
    // and allocated on this server; any other is outside the mask.
    const Colormap colours = DefaultColormap(display, DefaultScreen(display));
    int differ = 0, shown = 0;
    std::string first;
    for (int y = 0; y < side; ++y)
        for (int px = 0; px < side; ++px) {
            const unsigned long argb = WINDOW_ICON_ARGB[2 + y * side + px];
            const bool covered = (argb >> 24) >= 128;
            const bool in_mask = XGetPixel(mask, px, y) != 0;
            unsigned long expected = 0;
            if (covered) {
                char name[8];
                std::snprintf(name, sizeof name, "#%06lX", argb & 0xFFFFFF);
                XColor colour{};
                ASSERT_TRUE(XParseColor(display, colours, name, &colour));
                ASSERT_TRUE(XAllocColor(display, colours, &colour));
                expected = colour.pixel;
                ++shown;
            }
            const unsigned long pixel = XGetPixel(picture, px, y);
            if (in_mask != covered || (covered && pixel != expected)) {
                if (++differ == 1)
                    first = "(" + std::to_string(px) + ", " + std::to_string(y) + "): mask " +
                            std::to_string(in_mask) + ", pixel " + std::to_string(pixel) +
                            "; the XPM: mask " + std::to_string(covered) + ", pixel " +
                            std::to_string(expected);
            }
        }
    XDestroyImage(picture);
    XDestroyImage(mask);
    RecordProperty("pixels_shown", shown);
    EXPECT_EQ(differ, 0) << differ << " pixels differ, the first " << first;
}

INSTANTIATE_TEST_SUITE_P(Depths, HintsIcon, ::testing::Values(16, 24),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

} // namespace
