// The mine-count keys on the keyboard layouts of other countries: whatever key types =, + or -
// there, and the keypad's + and -, change the mine count by one; no letter and no dead key
// changes it, under the C locale as under a UTF-8 one.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr int MINES = 50; // a fresh directory starts a medium game
constexpr int MEDIUM_SIDE = 10;
constexpr int TEXT_FONT = 1;

// Cells of a board of side n: 3n(n - 1) + 1.
constexpr int cells_of(int side) {
    return 3 * side * (side - 1) + 1;
}

std::vector<ExpectedPixel> mine_line(int mines, int cells = cells_of(MEDIUM_SIDE)) {
    return text_pixels(": " + std::to_string(mines) + " (" + std::to_string(mines * 100 / cells) +
                           "%)",
                       619, 73, TEXT_FONT, 170);
}

std::vector<ExpectedPixel> cell_count_line(int side) {
    return text_pixels("          Hexagons: " + std::to_string(cells_of(side)), 600, 40, TEXT_FONT,
                       170);
}

struct Layout {
    const char* name;
    // What the key right of 0 (where a US keyboard has -) types there: the sign that the
    // layout has taken.
    const char* right_of_zero;
    // The game's LANG: empty for none (the C locale), or a UTF-8 locale.
    const char* locale;
};

// Names the layout in the test's messages.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name << (*layout.locale != '\0' ? " under " : "") << layout.locale;
}

class KeyboardLayout : public ::testing::TestWithParam<Layout> {
  protected:
    // Starts the game on the layout, in a fresh directory (a medium board, 50 mines), and
    // waits until the panel shows the mine count.
    void SetUp() override {
        const Layout& layout = GetParam();
        ASSERT_NE(reference_datafile(), nullptr);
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

        ASSERT_TRUE(game.copy_datafile()) << game.error();
        LaunchOptions options;
        options.environment =
            std::vector<std::string>{"HOME=" + game.directory(), "PATH=/usr/bin:/bin"};
        if (*layout.locale != '\0')
            options.environment->push_back(std::string("LANG=") + layout.locale);
        ASSERT_TRUE(game.start(x.display_name(), options)) << game.error();
        ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
        ASSERT_TRUE(x.park_pointer_seen()) << x.error();
        ASSERT_TRUE(wait_until([&] { return shows(x.grab(), mine_line(MINES)); }))
            << "the panel never showed " << MINES << " mines";
    }
    void TearDown() override {
        if (!game.running())
            return;
        const std::optional<ExitStatus> status = quit_with_escape(x, game);
        ASSERT_TRUE(status) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    }

    XSession x;
    GameProcess game;
};

TEST_P(KeyboardLayout, KeysTypingEqualsPlusAndMinusAndTheKeypadChangeTheMineCount) {
    const Layout& layout = GetParam();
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
}

bool is_dead_key(KeySym keysym) {
    return keysym >= XK_dead_grave && keysym <= 0xFE8F; // the dead keys' block
}

// A letter beyond a..z: Latin-1's (but for the signs x and the division sign), or one of the
// Latin-2, -3 and -4 keysyms. a..z themselves always have their own scancodes.
bool is_national_letter(KeySym keysym) {
    return (keysym >= 0xC0 && keysym <= 0xFF && keysym != XK_multiply && keysym != XK_division) ||
           (keysym >= 0x1A1 && keysym <= 0x3FE);
}

// Every letter of the layout that a..z do not cover and every dead key, on the first and
// second levels of the main keys, changes nothing: the library hands its spare KEY_EQUALS and
// KEY_MINUS to some of them. Each is followed by Up or Down, which change the board's side: once
// the new side shows, the key before it has been taken, and the mine count must still be 50.
TEST_P(KeyboardLayout, LettersAndDeadKeysLeaveTheMineCountAlone) {
    const Layout& layout = GetParam();
    int first = 0, last = 0, per_key = 0;
    XDisplayKeycodes(x.display(), &first, &last);
    KeySym* map =
        XGetKeyboardMapping(x.display(), static_cast<KeyCode>(first), last - first + 1, &per_key);
    ASSERT_NE(map, nullptr);
    std::vector<KeySym> keysyms;
    for (int k = first; k <= last; ++k)
        for (int level = 0; level < std::min(per_key, 2); ++level) {
            const KeySym sym = map[(k - first) * per_key + level];
            if ((is_dead_key(sym) || is_national_letter(sym)) &&
                std::find(keysyms.begin(), keysyms.end(), sym) == keysyms.end())
                keysyms.push_back(sym);
        }
    XFree(map);
    ASSERT_GE(keysyms.size(), 3u) << "no letters or dead keys found on " << layout.name;

    int side = MEDIUM_SIDE;
    int mines = MINES;
    for (const KeySym sym : keysyms) {
        const char* name = XKeysymToString(sym);
        const std::string what = name != nullptr ? name : std::to_string(sym);
        step("typing " + what);
        ASSERT_TRUE(x.type_keysym(sym)) << what;
        const KeySym marker = side == MEDIUM_SIDE ? XK_Up : XK_Down;
        side = side == MEDIUM_SIDE ? MEDIUM_SIDE + 1 : MEDIUM_SIDE;
        ASSERT_TRUE(x.type_keysym(marker));
        const int cells = cells_of(side);
        int shown = 0; // the mine count beside the new side: one more, the same or one fewer
        ASSERT_TRUE(wait_until([&] {
            const Picture window = x.grab();
            if (!shows(window, cell_count_line(side)))
                return false;
            for (const int m : {mines, mines + 1, mines - 1})
                if (shows(window, mine_line(m, cells)))
                    shown = m;
            return shown != 0;
        })) << "the board of side "
            << side << " never showed after " << what << " on " << layout.name;
        EXPECT_EQ(shown, mines) << what << " on " << layout.name << " changed the mine count";
        mines = shown; // go on from where the game stands
    }
}

// The layouts where the library gives KEY_EQUALS and KEY_MINUS to other keys, and Slovak, which
// has = and - unshifted but dead keys beside them; each under the C locale and a UTF-8 one.
const Layout LAYOUTS[] = {
    {"pt", "apostrophe", ""}, {"pt", "apostrophe", "C.UTF-8"},
    {"de", "ssharp", ""},     {"de", "ssharp", "C.UTF-8"},
    {"fr", "parenright", ""}, {"fr", "parenright", "C.UTF-8"},
    {"ch", "apostrophe", ""}, {"ch", "apostrophe", "C.UTF-8"},
    {"it", "apostrophe", ""}, {"it", "apostrophe", "C.UTF-8"},
    {"no", "plus", ""},       {"no", "plus", "C.UTF-8"},
    {"hu", "udiaeresis", ""}, {"hu", "udiaeresis", "C.UTF-8"},
    {"es", "apostrophe", ""}, {"es", "apostrophe", "C.UTF-8"},
    {"sk", "equal", ""},      {"sk", "equal", "C.UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardLayout, ::testing::ValuesIn(LAYOUTS),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name) +
                                    (*info.param.locale != '\0' ? "_Utf8Locale" : "");
                         });

// The key of the mode of boards that need no guessing: the one that types g, and where the
// key at G's place types no Latin letter, that key, under the C locale and a UTF-8 one. Each
// case types the other key first: had it toggled the mode too, the line would be off again.
struct ModeKeyLayout {
    const char* name;
    const char* at_g_place;  // what the key at G's place (key code 42) types there
    unsigned long mode_key;  // the key that toggles the mode
    unsigned long other_key; // one that does not
    bool utf8;
};

void PrintTo(const ModeKeyLayout& layout, std::ostream* out) {
    *out << layout.name << (layout.utf8 ? " under C.UTF-8" : " under C");
}

class ModeKeyOnLayouts : public ::testing::TestWithParam<ModeKeyLayout> {};

TEST_P(ModeKeyOnLayouts, TheKeyTypingGOrAtGsPlaceTogglesTheModeAndNoOther) {
    const ModeKeyLayout& layout = GetParam();
    ASSERT_NE(reference_datafile(), nullptr);
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.set_keyboard_layout(layout.name)) << x.error();
    constexpr int G_PLACE = 42; // evdev
    int per_key = 0;
    KeySym* map = XGetKeyboardMapping(x.display(), G_PLACE, 1, &per_key);
    ASSERT_NE(map, nullptr);
    const char* typed = XKeysymToString(map[0]);
    EXPECT_STREQ(typed != nullptr ? typed : "", layout.at_g_place)
        << "the server did not take the " << layout.name << " layout";
    XFree(map);

    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    LaunchOptions options;
    if (layout.utf8)
        options.environment = std::vector<std::string>{"HOME=" + game.directory(),
                                                       "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    ASSERT_TRUE(game.start(x.display_name(), options)) << game.error();
    ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    ASSERT_TRUE(wait_until([&] { return shows(x.grab(), mine_line(MINES)); }))
        << "no board on the screen";
    const std::vector<ExpectedPixel> on = text_pixels("No guessing", 570, 125, TEXT_FONT, 200);
    std::vector<ExpectedPixel> off;
    for (int px = 570; px < 770; ++px)
        off.push_back({px, 130, 0x43D4, "no mode line"});

    for (const bool mode_after : {true, false}) {
        step(mode_after ? "turning the mode on" : "turning the mode off");
        ASSERT_TRUE(x.type_keysym(layout.other_key)) << "no key types the other key";
        ASSERT_TRUE(x.type_keysym(layout.mode_key)) << "no key types the mode's key";
        EXPECT_TRUE(wait_until([&] { return shows(x.grab(), mode_after ? on : off); }))
            << layout.name << ": the mode did not turn " << (mode_after ? "on" : "off");
    }

    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "the game did not end on Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

INSTANTIATE_TEST_SUITE_P(
    LatinCyrillicGreek, ModeKeyOnLayouts,
    ::testing::Values(ModeKeyLayout{"us", "g", XK_g, XK_h, false},
                      ModeKeyLayout{"us(dvorak)", "i", XK_g, XK_i, false},
                      ModeKeyLayout{"ru", "Cyrillic_pe", XK_Cyrillic_pe, XK_Cyrillic_ghe, false},
                      ModeKeyLayout{"ru", "Cyrillic_pe", XK_Cyrillic_pe, XK_Cyrillic_ghe, true},
                      ModeKeyLayout{"gr", "Greek_gamma", XK_Greek_gamma, XK_Greek_eta, true}),
    [](const ::testing::TestParamInfo<ModeKeyLayout>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '(' || c == ')')
                c = '_';
        return name + (info.param.utf8 ? "Utf8" : "C");
    });

} // namespace
