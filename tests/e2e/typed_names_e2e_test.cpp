// Names typed into the hall of fame with real key presses on the keyboards of the players the
// game speaks to: Portuguese and Brazilian, Slovak, German and French, dead keys where the
// layout has no key for a letter, under the C locale (no LANG, as a session may start the game)
// and under a UTF-8 locale. The file holds the name in the language's code page, and the panel
// shows each letter with its own glyph.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <allegro.h>
#include <iconv.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game_screen.h"
#include "robot_player.h"
#include "state/code_page.h"
#include "state/language.h"
#include "view/hexagon.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Bytes = std::vector<uint8_t>;

constexpr int EASY_SIDE = 5, EASY_MINES = 10;
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);

constexpr uint16_t PANEL = 0x0252;
constexpr int PANEL_X = 150, PANEL_Y = 150;
constexpr int HEROES_X = 54, HEROES_Y = 69;    // flower button at (20, 40), radius 34
constexpr int OK_X = 260, OK_Y = 411;          // panel button at (235, 390), radius 25
constexpr uint16_t PANEL_BUTTON_FACE = 0x954C; // (18, 42, 12), the raised face
constexpr int NAME_CELLS = 15;
constexpr size_t FILE_SIZE = 612;
constexpr size_t FIRST_EASY_NAME = 4; // the Easy table's first row

bool panel_shown(const Picture& window) {
    return !window.empty() && window.at(160, 160) == PANEL && window.at(640, 440) == PANEL;
}

// --- what a name cell of the first row shows ---------------------------------------------------

struct CellStyle {
    int red, green, blue; // the raised face
    uint16_t text;
    int text_box; // -1 for none
};
constexpr CellStyle TYPED{22, 44, 16, 0x8284, 0xB590}; // while and after the winner types
constexpr CellStyle SHOWN{20, 40, 14, 0xFFF5, -1};     // the panel drawn again

// The pixels of name cell j of the first row showing `byte` in the datafile's font `font`:
// rows 3..17 of its 19 x 21 box, which no other row's cells reach.
std::vector<ExpectedPixel> name_cell(int j, int font, int byte, const CellStyle& style) {
    constexpr int BOX_WIDTH = 19, BOX_HEIGHT = 21;
    std::vector<ExpectedPixel> expected;
    BITMAP* box = create_bitmap(BOX_WIDTH, BOX_HEIGHT);
    if (box == nullptr)
        return expected;
    set_uformat(U_ASCII);
    clear_to_color(box, PANEL);
    draw_hex_raised(box, 0, 0, 10, style.red, style.green, style.blue);
    const char text[2] = {static_cast<char>(byte), '\0'};
    textout_centre_ex(box, static_cast<FONT*>(reference_datafile()[font].dat), text, 9, 6,
                      style.text, style.text_box);
    const int left = PANEL_X + 30 + 20 * j, top = PANEL_Y + 40;
    for (int dy = 3; dy <= 17; ++dy)
        for (int dx = 0; dx < BOX_WIDTH; ++dx)
            expected.push_back({left + dx, top + dy, static_cast<uint16_t>(getpixel(box, dx, dy)),
                                "name cell " + std::to_string(j)});
    destroy_bitmap(box);
    return expected;
}

bool same_pixels(const std::vector<ExpectedPixel>& a, const std::vector<ExpectedPixel>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].colour != b[i].colour)
            return false;
    return true;
}

std::string utf8(int c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// What the first row's name cells show in `window`, read back glyph by glyph: each cell as the
// character of the first byte whose glyph it shows ("^" for the ^ glyph, which is also what a
// byte without a glyph shows), up to the first cell that shows none (an empty one).
std::string shown_name(const Picture& window, int font, Language lang, const CellStyle& style) {
    std::string name;
    for (int j = 0; j < NAME_CELLS; ++j) {
        int shown = 0;
        for (int byte = 0x20; byte <= 0xFF && shown == 0; ++byte)
            if (shows(window, name_cell(j, font, byte, style)))
                shown = byte;
        if (shown == 0)
            break;
        name += utf8(code_page_character(lang, shown));
    }
    return name;
}

// The bytes of a name decoded from the language's code page, through the C library's tables.
std::string decoded(const Bytes& bytes, Language lang) {
    const iconv_t converter = iconv_open("UTF-8", lang == LANG_SLOVAK ? "ISO-8859-2" : "IBM850");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "(no converter)";
    std::string in(bytes.begin(), bytes.end());
    std::string out(4 * in.size() + 4, '\0');
    char* in_at = in.data();
    char* out_at = out.data();
    size_t in_left = in.size(), out_left = out.size();
    const size_t converted = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    iconv_close(converter);
    if (converted == static_cast<size_t>(-1))
        return "(not in the code page)";
    out.resize(out.size() - out_left);
    return out;
}

std::string hex_bytes(const Bytes& bytes) {
    std::string text;
    char one[4];
    for (const uint8_t b : bytes) {
        std::snprintf(one, sizeof one, "%02X ", b);
        text += one;
    }
    return text;
}

// --- the cases -------------------------------------------------------------------------------

struct TypedName {
    const char* layout;
    Language lang;
    // The keys as the player presses them, by keysym name; dead keys before their letters.
    std::vector<const char*> keys;
    // The name the file holds, decoded from the language's code page: the € that a German
    // player typed is not taken; ř, which code page 850 lacks, comes without its caron.
    const char* stored;
};

const TypedName NAMES[] = {
    {"pt",
     LANG_PORTUGUESE,
     {"M", "dead_acute", "a", "r", "i", "o", "space", "C", "o", "n", "c", "e", "i", "ccedilla",
      "dead_tilde", "a", "o"},
     "Mário Conceição"},
    {"br",
     LANG_PORTUGUESE,
     {"dead_circumflex", "A", "n", "g", "e", "l", "a", "space", "S", "i", "m", "dead_tilde", "o",
      "e", "s"},
     "Ângela Simões"},
    {"sk",
     LANG_SLOVAK,
     {"dead_caron", "L", "u", "b", "o", "scaron", "space", "dead_caron", "S", "tcaron", "a", "s",
      "t", "n", "yacute"},
     "Ľuboš Šťastný"},
    {"de",
     LANG_ENGLISH,
     {"J", "udiaeresis", "r", "g", "e", "n", "EuroSign", "space", "D", "v", "o", "dead_caron", "r",
      "dead_acute", "a", "k"},
     "Jürgen Dvorák"},
    {"fr",
     LANG_ENGLISH,
     {"Z", "o", "dead_diaeresis", "e", "space", "F", "r", "a", "n", "ccedilla", "o", "i", "s"},
     "Zoë François"},
};

// The game's environment: no locale at all, or a UTF-8 one. C.UTF-8 is in every C library; the
// UTF-8 locales of these players' languages compose dead keys by the same table (en_US.UTF-8's,
// and pt_BR.UTF-8's adds only ´ c).
const char* const LOCALES[] = {"", "C.UTF-8"};

using NameCase = std::tuple<TypedName, const char*>;

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << std::get<0>(c).layout << " under " << (*std::get<1>(c) ? std::get<1>(c) : "C");
}

class TypedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TypedNames, TheFileHoldsTheNameInTheLanguagesCodePageAndThePanelShowsEachLetter) {
    const auto& [name, locale] = GetParam();
    ASSERT_NE(reference_datafile(), nullptr);
    const int font = name.lang == LANG_SLOVAK ? 2 : 1;
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.set_keyboard_layout(name.layout)) << x.error();

    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    // An Easy game in the case's language: difficulty 1, side 5, 10 mines, vsync, language.
    const Bytes prefs = {1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 1, static_cast<uint8_t>(name.lang),
                         0, 0, 0};
    ASSERT_TRUE(game.write_file("prefere.lvk", prefs)) << game.error();
    LaunchOptions options;
    options.environment =
        std::vector<std::string>{"HOME=" + game.directory(), "PATH=/usr/bin:/bin"};
    if (*locale != '\0')
        options.environment->push_back(std::string("LANG=") + locale);
    ASSERT_TRUE(game.start(x.display_name(), options)) << game.error();
    ASSERT_TRUE(x.find_game_window(game.pid())) << x.error() << "\n" << game.stderr_text();
    ASSERT_TRUE(x.park_pointer_seen()) << "the game's cursor never showed parked";

    RobotPlayer robot(x, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log() << game.stderr_text();

    for (const char* key : name.keys) {
        const KeySym keysym = XStringToKeysym(key);
        ASSERT_NE(keysym, static_cast<KeySym>(NoSymbol)) << key;
        ASSERT_TRUE(x.type_keysym(keysym)) << "no key types " << key << " on " << name.layout;
    }
    ASSERT_TRUE(x.type_keysym(XK_Return));

    std::optional<Bytes> saved;
    ASSERT_TRUE(wait_until([&] {
        saved = game.read_file("melhores.lvk");
        return saved && saved->size() == FILE_SIZE;
    })) << "no 612-byte hall-of-fame file after Enter";
    Bytes stored;
    for (size_t i = 0; i < 15 && (*saved)[FIRST_EASY_NAME + i] != 0; ++i)
        stored.push_back((*saved)[FIRST_EASY_NAME + i]);
    RecordProperty("stored_bytes", hex_bytes(stored));
    EXPECT_EQ(decoded(stored, name.lang), name.stored) << "bytes " << hex_bytes(stored);

    // The typed cells, then the panel drawn again (Ok, then Heroes): each of the bytes stored
    // in its cell with its glyph, which is neither the missing-glyph ^ nor its base letter's.
    for (const CellStyle* style : {&TYPED, &SHOWN}) {
        if (style == &SHOWN) {
            ASSERT_TRUE(wait_until([&] {
                const std::optional<uint16_t> p = x.pixel(OK_X - 21, OK_Y);
                return p && *p == PANEL_BUTTON_FACE;
            })) << "the panel's Ok button never showed";
            ASSERT_TRUE(x.click_on(OK_X, OK_Y));
            ASSERT_TRUE(wait_until([&] { return !panel_shown(x.grab()); }));
            ASSERT_TRUE(x.click_on(HEROES_X, HEROES_Y));
            ASSERT_TRUE(x.park_pointer_seen());
            ASSERT_TRUE(wait_until([&] { return panel_shown(x.grab()); }));
        }
        std::vector<ExpectedPixel> expected;
        for (size_t j = 0; j < stored.size(); ++j) {
            const std::vector<ExpectedPixel> cell = name_cell(j, font, stored[j], *style);
            if (stored[j] >= 0x80) {
                EXPECT_FALSE(same_pixels(cell, name_cell(j, font, '^', *style)))
                    << "byte " << int{stored[j]} << " has no glyph of its own";
                const int base =
                    code_page_byte(LANG_ENGLISH, code_page_character(name.lang, stored[j]));
                EXPECT_FALSE(base < 0x80 && same_pixels(cell, name_cell(j, font, base, *style)))
                    << "byte " << int{stored[j]} << " looks like its base letter";
            }
            expected.insert(expected.end(), cell.begin(), cell.end());
        }
        const std::vector<std::string> wrong = x.wait_for_pixels(expected);
        const std::string shown = shown_name(x.grab(), font, name.lang, *style);
        RecordProperty(style == &TYPED ? "typed_cells_show" : "panel_shows", shown);
        EXPECT_TRUE(wrong.empty()) << "the cells show \"" << shown << "\":\n" << joined(wrong);
    }

    // The panel waits for its buttons alone: Ok, then Escape ends the game.
    ASSERT_TRUE(x.click_on(OK_X, OK_Y));
    ASSERT_TRUE(wait_until([&] { return !panel_shown(x.grab()); }));
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "the game did not end on Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TypedNames,
                         ::testing::Combine(::testing::ValuesIn(NAMES),
                                            ::testing::ValuesIn(LOCALES)),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             const char* locale = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).layout) +
                                    (*locale != '\0' ? "_Utf8Locale" : "_CLocale");
                         });

} // namespace
