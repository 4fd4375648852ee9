// The mine-count keys on the keyboard layouts of other countries: whatever key types =, + or -
// there, and the keypad's + and -, change the mine count by one.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <ostream>
#include <string>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr int MINES = 50; // a fresh directory starts a medium game
constexpr int CELLS = 271;
constexpr int TEXT_FONT = 1;

std::vector<ExpectedPixel> mine_line(int mines) {
    return text_pixels(": " + std::to_string(mines) + " (" + std::to_string(mines * 100 / CELLS) +
                           "%)",
                       619, 73, TEXT_FONT, 170);
}

struct Layout {
    const char* name;
    // What the key right of 0 (where a US keyboard has -) types there: the sign that the
    // layout has taken.
    const char* right_of_zero;
};

// Names the layout in the test's messages.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class KeyboardLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(KeyboardLayout, KeysTypingEqualsPlusAndMinusAndTheKeypadChangeTheMineCount) {
    const Layout& layout = GetParam();
    ASSERT_NE(reference_datafile(), nullptr);
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.set_keyboard_layout(layout.name)) << x.error();
    constexpr int RIGHT_OF_ZERO = 20; // the key code of that key (evdev)
    int per_key = 0;
    KeySym* map = XGetKeyboardMapping(x.display(), RIGHT_OF_ZERO, 1, &per_key);
    ASSERT_NE(map, nullptr);
    const char* typed = XKeysymToString(map[0]);
    EXPECT_STREQ(typed != nullptr ? typed : "", layout.right_of_zero)
        << "the server did not take the " << layout.name << " layout";
    XFree(map);

    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    ASSERT_TRUE(game.start(x.display_name())) << game.error();
    ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    ASSERT_TRUE(wait_until([&] { return shows(x.grab(), mine_line(MINES)); }))
        << "the panel never showed " << MINES << " mines";

    const struct {
        unsigned long keysym;
        const char* what;
        int change;
    } keys[] = {
        {XK_equal, "=", +1},
        {XK_plus, "+", +1},
        {XK_minus, "-", -1},
        {XK_KP_Add, "keypad +", +1},
        {XK_KP_Subtract, "keypad -", -1},
    };
    int mines = MINES;
    for (const auto& k : keys) {
        step(std::string("typing ") + k.what);
        ASSERT_TRUE(x.type_keysym(k.keysym)) << "no key types " << k.what << " on " << layout.name;
        mines += k.change;
        EXPECT_TRUE(wait_until([&] { return shows(x.grab(), mine_line(mines)); }))
            << k.what << " on " << layout.name << " did not make " << mines << " mines";
        if (!shows(x.grab(), mine_line(mines)))
            mines -= k.change; // go on from where the game stands
    }

    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "the game did not end on Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

INSTANTIATE_TEST_SUITE_P(PortugueseGermanFrench, KeyboardLayout,
                         ::testing::Values(Layout{"pt", "apostrophe"}, Layout{"de", "ssharp"},
                                           Layout{"fr", "parenright"}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
