/*
 * Checks how the game picks its picture scale and which graphics modes it then asks for, without
 * opening a window. The code under test takes the library calls as arguments, so fakes stand in
 * for them: one logs each mode request and fails on demand, the other reports a made-up desktop.
 * Their settings are globals, which each case sets anew before its call.
 */
#include <gtest/gtest.h>

#include <allegro.h>
#include <vector>

#include "frame/graphics_mode.h"

namespace {

struct Request {
    int card;
    int width;
    int height;
    friend bool operator==(const Request&, const Request&) = default;
};

// A stand-in for set_gfx_mode that records each request and opens only what it is told to.
struct FakeLibrary {
    std::vector<Request> requests;
    bool large_window_fails = false;
    bool window_fails = false;
    bool full_screen_fails = false;
};
FakeLibrary fake;

// Tells requests apart by card, then by width: a window wider than 800 is a scaled one. So the
// scaled window, the plain window and the last resort can fail independently.
int fake_set_gfx_mode(int card, int w, int h, int, int) {
    fake.requests.push_back({card, w, h});
    if (card != GFX_AUTODETECT_WINDOWED)
        return fake.full_screen_fails ? -1 : 0;
    if (w > 800)
        return fake.large_window_fails ? -1 : 0;
    return fake.window_fails ? -1 : 0;
}

constexpr int WINDOW = GFX_AUTODETECT_WINDOWED;
constexpr int ANY = GFX_AUTODETECT;

struct ScaleCase {
    const char* what;
    int scale;
    bool large_window_fails, window_fails, full_screen_fails;
    int result;
    int scale_after;
    std::vector<Request> requests;
};

TEST(GraphicsModeScale, TheScaledWindowFirstThenScaleOneAsEver) {
    const ScaleCase cases[] = {
        {"scale 2", 2, false, false, false, 0, 2, {{WINDOW, 1600, 1200}}},
        {"scale 3", 3, false, false, false, 0, 3, {{WINDOW, 2400, 1800}}},
        {"scale 1", 1, false, false, false, 0, 1, {{WINDOW, 800, 600}}},
        {"no scaled window",
         3,
         true,
         false,
         false,
         0,
         1,
         {{WINDOW, 2400, 1800}, {WINDOW, 800, 600}}},
        {"no window at all",
         2,
         true,
         true,
         false,
         0,
         1,
         {{WINDOW, 1600, 1200}, {WINDOW, 800, 600}, {ANY, 800, 600}}},
        {"nothing",
         2,
         true,
         true,
         true,
         -1,
         1,
         {{WINDOW, 1600, 1200}, {WINDOW, 800, 600}, {ANY, 800, 600}}},
    };
    for (const ScaleCase& c : cases) {
        fake = FakeLibrary{{}, c.large_window_fails, c.window_fails, c.full_screen_fails};
        // A copy, because open_game_screen writes back the scale it ended with: 3 becomes 1 when
        // the 2400 x 1800 window fails and 800 x 600 opens.
        int scale = c.scale;
        EXPECT_EQ(open_game_screen(fake_set_gfx_mode, scale), c.result) << c.what;
        EXPECT_EQ(scale, c.scale_after) << c.what;
        EXPECT_EQ(fake.requests, c.requests) << c.what;
    }
}

// A stand-in for get_desktop_resolution.
int desktop_width = 0, desktop_height = 0, desktop_result = 0, desktop_asked = 0;
int fake_desktop(int* width, int* height) {
    ++desktop_asked;
    *width = desktop_width;
    *height = desktop_height;
    return desktop_result;
}

TEST(GraphicsModeScale, TheCommandLineBeforeTheDesktop) {
    // A requested scale of 0 leaves the choice to the desktop. The expected scales match the
    // smaller whole quotient: 2560 / 800 gives 3 and 1440 / 600 gives 2, so 2. With a failed query
    // the size is ignored, though 3840 x 2160 would give 3.
    const struct {
        const char* what;
        int requested;
        int width, height, result;
        int scale;
        bool desktop_asked;
    } cases[] = {
        {"2560 x 1440", 0, 2560, 1440, 0, 2, true},
        {"3840 x 2160", 0, 3840, 2160, 0, 3, true},
        {"1920 x 1080", 0, 1920, 1080, 0, 1, true},
        {"no desktop size", 0, 3840, 2160, -1, 1, true},
        {"--scale 1 on a large desktop", 1, 3840, 2160, 0, 1, false},
        {"--scale 4 on a small desktop", 4, 1024, 768, 0, 4, false},
        {"--scale 8", 8, 1024, 768, 0, 8, false},
    };
    for (const auto& c : cases) {
        desktop_width = c.width;
        desktop_height = c.height;
        desktop_result = c.result;
        desktop_asked = 0;
        EXPECT_EQ(choose_picture_scale(c.requested, fake_desktop), c.scale) << c.what;
        EXPECT_EQ(desktop_asked != 0, c.desktop_asked) << c.what;
    }
}

} // namespace
