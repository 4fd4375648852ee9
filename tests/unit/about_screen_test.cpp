/*
 * Drives the modal about screen without a player: show_about_screen takes a hook, and each call of
 * that hook sets the mouse for the next step of a script. The fixture fills the screen with a
 * pattern and sets the tick and button state to leftover values; run plays a script and returns
 * how many passes the screen took. Tests then compare that count, the restored pixels and the
 * cleared state. The script, the pass counter and the snapshot bitmap are globals because the hook
 * is a plain function, so they have to be set before the screen opens.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/rules.h"
#include "game_datafile.h"
#include "library_input.h"
#include "screens/about_screen.h"
#include "state/language.h"
#include "state/timers.h"
#include "ui/main_menu.h"
#include "view/colour.h"
#include "view/legacy_text.h"

namespace {

// The "Ok" button: radius 20 at (375, 390); a point on it and one on the panel beside it.
constexpr int OK_CENTRE_X = 395, OK_CENTRE_Y = 407;
// This point lies on the panel, which covers x 200 to 599 and y 150 to 449, so a press here misses
// the button but not the panel.
constexpr int OFF_X = 300, OFF_Y = 300;

// One state of the mouse, not an event: a click takes two steps, one with left true and the next
// with left false.
struct MouseStep {
    bool on_ok;
    bool left;
};

// The script the polling loop plays, one step per pass. Past its end the hook clicks "Ok" so
// that a faulty screen still closes, and the count of passes tells.
const std::vector<MouseStep>* script = nullptr;
// Index of the next step while the hook runs, and the number of passes made once the screen has
// closed.
int passes = 0;
BITMAP* seen_at_second_pass = nullptr;

// Beyond the script, even steps press and odd ones release. If a two-step script failed to close
// the screen, step 2 would press and step 3 release, so run would give 4 instead of 2. A five-step
// script would go on with a release at step 5, a press at 6 and a release at 7, giving 8.
void play_script() {
    const std::size_t step = static_cast<std::size_t>(passes);
    const MouseStep s = step < script->size() ? (*script)[step] : MouseStep{true, step % 2 == 0};
    library_mouse(s.on_ok ? OK_CENTRE_X : OFF_X, s.on_ok ? OK_CENTRE_Y : OFF_Y, s.left ? 1 : 0);
    ++passes;
    // The copy is taken inside the hook, while the screen is still open; once show_about_screen
    // returns, the panel is gone.
    if (passes == 2 && seen_at_second_pass != nullptr)
        blit(screen, seen_at_second_pass, 0, 0, 0, 0, 800, 600);
}

struct LibraryStarted {
    LibraryStarted() { load_game_datafile(); }
};

// The members matter in their order: started is constructed first, so the datafile is loaded
// before screen_bitmap is set up, and SetUp runs after both.
class About : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(datafile, nullptr);
        font = datafile_font(LV_FONT_TEXT_TXT);
        language = LANG_ENGLISH;
        // A screen where every pixel differs from its neighbours.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                putpixel(screen, x, y, (x * 7 + y * 131) & 0xFFFF);
        before = create_bitmap(800, 600);
        blit(screen, before, 0, 0, 0, 0, 800, 600);
        // Leftovers as a busy game could have them. Neither value is what expect_closed_cleanly
        // wants, so the screen itself has to clear them.
        pending_ticks.store(17);
        prev_left = true;
        passes = 0;
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
    }
    void TearDown() override {
        // googletest calls TearDown even when the assertion in SetUp failed; before is then still
        // null, which destroy_bitmap ignores.
        destroy_bitmap(before);
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        library_mouse(mouse_x, mouse_y, 0);
        language = LANG_ENGLISH;
        font = datafile_font(LV_FONT_TEXT_TXT);
        // Both pointers lead to objects of the finished test, so they must not survive into the
        // next one.
        script = nullptr;
        seen_at_second_pass = nullptr;
    }

    // Only the address of steps is kept. A braced list at the call lives until the whole
    // expression ends, which is long enough for the screen to open and close.
    int run(const std::vector<MouseStep>& steps) {
        script = &steps;
        passes = 0;
        show_about_screen(play_script);
        return passes;
    }

    void expect_closed_cleanly() const {
        EXPECT_TRUE(same_pixels(before, screen, 0, 0, 800, 600));
        EXPECT_EQ(pending_ticks.load(), 0);
        EXPECT_FALSE(prev_left);
    }

    LibraryStarted started;
    MemoryScreen screen_bitmap;
    BITMAP* before = nullptr;
};

TEST_F(About, OpensOverTheMiddleAndClosesWithOk) {
    new_game_requested = false;
    BITMAP* seen = create_bitmap(800, 600);
    seen_at_second_pass = seen;
    // The press comes on pass 1 and the release on pass 2, where the snapshot is taken too.
    EXPECT_EQ(run({{true, true}, {true, false}}), 2);
    expect_closed_cleanly();
    EXPECT_FALSE(new_game_requested);

    // While open: the panel, its nine lines, and the raised "Ok" button.
    BITMAP* panel = create_bitmap(400, 300);
    clear_to_color(panel, pack_rgb565(0, 18, 18));
    set_text_mode(-1);
    for (int i = 0; i < ABOUT_LINE_COUNT; ++i)
        print_text_centre(panel, font, 200, about_line_top(i), PANEL_TEXT_COLOUR, "%s",
                          about_text(i));
    BITMAP* panel_on_screen = create_bitmap(400, 300);
    blit(seen, panel_on_screen, 200, 150, 0, 0, 400, 300);
    // The button's box starts at y 390, which is 390 - 150 = 240 rows down the panel, so only the
    // rows above it are compared with the plain copy.
    EXPECT_TRUE(same_pixels(panel, panel_on_screen, 0, 0, 400, 240)); // above the button
    EXPECT_EQ(getpixel(seen, 395, 420), pack_rgb565(18, 42, 12));     // the button's face
    EXPECT_EQ(getpixel(seen, 375, 390), pack_rgb565(0, 18, 18));      // its transparent corner
    EXPECT_EQ(getpixel(seen, 599, 449), pack_rgb565(0, 18, 18));
    EXPECT_TRUE(same_pixels(before, seen, 0, 0, 800, 150)); // nothing outside the panel
    EXPECT_TRUE(same_pixels(before, seen, 0, 450, 800, 150));
    // Together with the two bands above, the strips left and right of the panel make up the whole
    // area outside it.
    EXPECT_TRUE(same_pixels(before, seen, 0, 0, 200, 600));
    EXPECT_TRUE(same_pixels(before, seen, 600, 0, 200, 600));
    destroy_bitmap(panel_on_screen);
    destroy_bitmap(panel);
    destroy_bitmap(seen);
}

TEST_F(About, OnlyAPressAndReleaseOnOkClose) {
    // Passes count from 1. In the first case the button goes down beside Ok, so the release on Ok
    // at pass 3 must not close; the full click at passes 4 and 5 does.
    const struct {
        const char* name;
        std::vector<MouseStep> steps;
        int closing_pass;
    } cases[] = {
        {"press off, release on Ok, then a click",
         {{false, true}, {true, true}, {true, false}, {true, true}, {true, false}},
         5},
        {"press on Ok, drag off, release off, then a click",
         {{true, true}, {false, true}, {false, false}, {true, true}, {true, false}},
         5},
        {"press on Ok, drag off and back, release",
         {{true, true}, {false, true}, {true, true}, {true, false}},
         4},
        {"nothing for a while, then a click",
         {{false, false}, {false, false}, {false, false}, {true, true}, {true, false}},
         5},
    };
    for (const auto& c : cases) {
        // The run before has cleared these, so each case needs its leftovers set again.
        pending_ticks.store(3);
        prev_left = true;
        key[KEY_ESC] = 1; // keys do nothing here
        key[KEY_ENTER] = 1;
        EXPECT_EQ(run(c.steps), c.closing_pass) << c.name;
        expect_closed_cleanly();
    }
}

TEST_F(About, TextsInTheThreeLanguages) {
    // The last row uses 7, a value outside the three languages, and expects the English texts.
    const struct {
        Language language;
        const char* version;
        const char* by;
        const char* date;
    } cases[] = {
        {LANG_ENGLISH, "Version: 1.3 (Windows)", "by", "October 2001"},
        {LANG_PORTUGUESE, "Vers\xC6o 1.3 (Windows)", "por", "Outubro de 2001"},
        {LANG_SLOVAK, "Verzia: 1.3 (Windows)",
         "nap\xED"
         "sal",
         "October 2001"},
        {7, "Version: 1.3 (Windows)", "by", "October 2001"},
    };
#if defined(__clang__)
    // The test expects the version of the compiler that builds it. Clang defines the __GNUC__
    // macros as well, so it has to be asked for first.
    const std::string compiler_version = "Clang " + std::to_string(__clang_major__) + "." +
                                         std::to_string(__clang_minor__) + "." +
                                         std::to_string(__clang_patchlevel__);
#else
    const std::string compiler_version = "GCC " + std::to_string(__GNUC__) + "." +
                                         std::to_string(__GNUC_MINOR__) + "." +
                                         std::to_string(__GNUC_PATCHLEVEL__);
#endif
    for (const auto& c : cases) {
        language = c.language;
        EXPECT_STREQ(about_text(0), "KALEVRIN");
        EXPECT_STREQ(about_text(1), c.version);
        EXPECT_STREQ(about_text(2), c.by);
        EXPECT_STREQ(about_text(8), c.date);
        EXPECT_NE(std::strstr(about_text(6), compiler_version.c_str()), nullptr) << about_text(6);
        EXPECT_NE(std::strstr(about_text(7), "Allegro " ALLEGRO_VERSION_STR), nullptr)
            << about_text(7);
    }
    language = LANG_ENGLISH;
    // Held as a std::string so that the comparisons below are of the characters and not of two
    // addresses.
    const std::string english_build = about_text(6);
    language = LANG_PORTUGUESE;
    EXPECT_NE(english_build, about_text(6)); // translated, not copied
    language = LANG_SLOVAK;
    EXPECT_NE(english_build, about_text(6));
}

TEST_F(About, EveryLineFitsAndUsesOnlyItsLanguagesBytes) {
    const struct {
        Language language;
        int font_object;
        std::string extra_bytes;
    } cases[] = {
        {LANG_ENGLISH, LV_FONT_TEXT_TXT, ""},
        {LANG_PORTUGUESE, LV_FONT_TEXT_TXT, "\x82\xA0\xA1\xC6"},
        {LANG_SLOVAK, LV_FONT_SLOVAK_TXT, "\xA9\xB5\xBB\xBE\xE1\xE8\xE9\xED\xF3"},
    };
    // Written out as numbers, so that a change to the layout in about_line_top shows here.
    const int tops[ABOUT_LINE_COUNT] = {20, 35, 60, 85, 110, 125, 160, 180, 220};
    for (const auto& c : cases) {
        language = c.language;
        for (int i = 0; i < ABOUT_LINE_COUNT; ++i) {
            EXPECT_EQ(about_line_top(i), tops[i]);
            const std::string line = about_text(i);
            EXPECT_FALSE(line.empty()) << i;
            EXPECT_EQ(line.find('%'), std::string::npos) << line;
            // The panel is 400 wide and its lines are centred at 200, so 380 leaves at least 10
            // pixels on each side.
            EXPECT_LE(text_length(datafile_font(c.font_object), line.c_str()), 380) << line;
            for (char byte : line) {
                const auto b = static_cast<unsigned char>(byte);
                EXPECT_TRUE((b >= 0x20 && b < 0x7F) ||
                            c.extra_bytes.find(byte) != std::string::npos)
                    << line << ": byte " << int{b};
            }
        }
    }
}

} // namespace
