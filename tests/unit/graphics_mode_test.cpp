/*
 * Checks in which order open_game_screen tries the graphics drivers, without opening a real
 * screen. It is handed a fake mode setter that logs each driver in the shared `fake` and fails
 * those the case asks for; the result and the log are then compared with the table.
 */
#include <allegro.h>

#include "frame/graphics_mode.h"

namespace {

// A stand-in for set_gfx_mode that records each request and fails the drivers it is told to.
struct FakeLibrary {
    std::vector<int> cards;
    bool window_fails = false;
    bool full_screen_fails = false;
};
FakeLibrary fake;

int fake_set_gfx_mode(int card, int w, int h, int v_w, int v_h) {
    fake.cards.push_back(card);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(v_w, 0);
    EXPECT_EQ(v_h, 0);
    if (card == GFX_AUTODETECT_WINDOWED)
        return fake.window_fails ? -1 : 0;
    return fake.full_screen_fails ? -1 : 0;
}

struct Case {
    const char* what;
    bool window_fails;
    bool full_screen_fails;
    int result;
    std::vector<int> cards;
};

TEST(GraphicsMode, WindowFirstThenWhateverTheLibraryDetects) {
    const Case cases[] = {
        {"a window", false, false, 0, {GFX_AUTODETECT_WINDOWED}},
        {"no window", true, false, 0, {GFX_AUTODETECT_WINDOWED, GFX_AUTODETECT}},
        {"nothing at all", true, true, -1, {GFX_AUTODETECT_WINDOWED, GFX_AUTODETECT}},
    };
    for (const Case& c : cases) {
        // Replacing the whole object also empties `cards`, so requests of one case do not count in
        // the next.
        fake = FakeLibrary{{}, c.window_fails, c.full_screen_fails};
        EXPECT_EQ(open_game_screen(fake_set_gfx_mode), c.result) << c.what;
        EXPECT_EQ(fake.cards, c.cards) << c.what;
    }
}

} // namespace
