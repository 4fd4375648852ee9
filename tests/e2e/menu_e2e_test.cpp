// The controls beside the board in the real window: the fourteen buttons and the selections
// they show, the difficulties, the side and mine controls and their keys, the three languages,
// the about screen, and the window's close button.
#include <X11/keysym.h>
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "game_screen.h"
#include "state/language.h"
#include "ui/hex_button.h"
#include "view/hexagon.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr uint16_t BACKGROUND = 0x43D4;
constexpr uint16_t PANEL_TEXT = 0xF618;
constexpr uint16_t MASK = 0xF81F;

// Datafile objects.
constexpr int TEXT_FONT = 1;
constexpr int SLOVAK_FONT = 2;
constexpr int COVERED_PICTURE = 3;
constexpr int CLOCK_FONT = 16;
constexpr int RULER_FONT = 18;

// Long enough for many frames and logic ticks: for checks that something did not happen.
constexpr auto SETTLE = std::chrono::milliseconds(500);

constexpr int DIFFICULTY_NONE = 0; // a custom game: no difficulty button is selected

uint16_t rgb(int red, int green, int blue) {
    const auto clamp = [](int value, int high) { return std::clamp(value, 0, high); };
    return static_cast<uint16_t>(clamp(red, 31) << 11 | clamp(green, 63) << 5 | clamp(blue, 31));
}

FONT* reference_font(int index) {
    return static_cast<FONT*>(reference_datafile()[index].dat);
}

BITMAP* reference_picture(int index) {
    return static_cast<BITMAP*>(reference_datafile()[index].dat);
}

uint16_t pixel_of(BITMAP* bitmap, int x, int y) {
    return static_cast<uint16_t>(getpixel(bitmap, x, y));
}

// --- the fourteen buttons ------------------------------------------------------------------

enum Control : int {
    CONTROL_START,
    CONTROL_QUIT,
    CONTROL_EASY,
    CONTROL_MEDIUM,
    CONTROL_HARD,
    CONTROL_HEROES,
    CONTROL_ABOUT,
    CONTROL_PORTUGUESE,
    CONTROL_ENGLISH,
    CONTROL_SLOVAK,
    CONTROL_SIDE_PLUS,
    CONTROL_SIDE_MINUS,
    CONTROL_MINES_PLUS,
    CONTROL_MINES_MINUS,
    CONTROL_COUNT
};

struct ControlLook {
    const char* name;
    int x, y; // top-left corner of the faces
    int radius;
    int red, green, blue; // base colour
    int thickness;
    int emblem; // datafile picture on the face, or -1 for a caption
};

constexpr ControlLook CONTROLS[CONTROL_COUNT] = {
    {"Start", 73, 70, 34, 14, 36, 18, 2, -1},       {"Quit", 73, 130, 34, 12, 32, 15, 2, -1},
    {"Easy", 20, 100, 34, 14, 46, 14, 2, -1},       {"Medium", 73, 10, 34, 20, 40, 10, 2, -1},
    {"Hard", 126, 100, 34, 24, 34, 10, 2, -1},      {"Heroes", 20, 40, 34, 18, 38, 20, 2, -1},
    {"About", 126, 40, 34, 18, 38, 20, 2, -1},      {"Portuguese", 20, 500, 21, 18, 42, 12, 2, 17},
    {"English", 53, 481, 21, 18, 42, 12, 2, 15},    {"Slovak", 53, 519, 21, 18, 42, 12, 2, 0},
    {"side plus", 570, 14, 11, 16, 42, 14, 1, -1},  {"side minus", 570, 34, 11, 16, 42, 14, 1, -1},
    {"mines plus", 570, 60, 11, 16, 42, 14, 1, -1}, {"mines minus", 570, 80, 11, 16, 42, 14, 1, -1},
};

// a = r * 0.866 and b = r * 1.732, truncated.
int half_height(int radius) {
    return 866 * radius / 1000;
}
int full_height(int radius) {
    return 1732 * radius / 1000;
}

// The middle of a button, where a click lands on it.
void control_centre(Control which, int& x, int& y) {
    const ControlLook& c = CONTROLS[which];
    x = c.x + c.radius;
    y = c.y + half_height(c.radius);
}

// Everything a language changes on the screen, in the bytes of its character set.
struct LanguageTexts {
    const char* name;
    Language language;
    int font;
    const char* captions[CONTROL_ABOUT + 1]; // Start .. About
    const char* size_label;
    const char* cell_count; // before the number
    const char* cells_left_before;
    const char* cells_left_after;
};

const LanguageTexts TEXTS[] = {
    {"English",
     LANG_ENGLISH,
     TEXT_FONT,
     {"Start", "Quit", "Easy", "Medium", "Hard", "Heroes", "About"},
     "Size: ",
     "          Hexagons: ",
     "There are ",
     " empty hexagons. "},
    {"Portuguese",
     LANG_PORTUGUESE,
     TEXT_FONT,
     {"In\xA1"
      "cio",
      "Sair",
      "F\xA0"
      "cil",
      "M\x82"
      "dio",
      "Dif\xA1"
      "cil",
      "Melhores", "Sobre"},
     "Lado: ",
     "Total de hex\xA0gonos: ",
     " Faltam abrir ",
     " hex\xA0gonos.   "},
    {"Slovak",
     LANG_SLOVAK,
     SLOVAK_FONT,
     {"\xA9tart", "Koniec", "Mal\xE9", "Stredn\xE9", "Ve\xB5k\xE9",
      "V\xED\xBB"
      "azi",
      "O hre"},
     "Ve\xB5k.: ",
     "         Hexagonov: ",
     "Po\xE8"
     "et pr\xE1zdnych ",
     " hexag\xF3nov.    "},
};

const LanguageTexts& texts_of(Language language) {
    return TEXTS[language];
}

// What the menu shows selected: a difficulty (1 easy .. 3 hard, DIFFICULTY_NONE for a custom
// game) and a language.
struct Selection {
    int difficulty;
    Language language;
};

bool sunken(int control, Selection s) {
    switch (control) {
    case CONTROL_EASY:
        return s.difficulty == 1;
    case CONTROL_MEDIUM:
        return s.difficulty == 2;
    case CONTROL_HARD:
        return s.difficulty == 3;
    case CONTROL_ENGLISH:
        return s.language == LANG_ENGLISH;
    case CONTROL_PORTUGUESE:
        return s.language == LANG_PORTUGUESE;
    case CONTROL_SLOVAK:
        return s.language == LANG_SLOVAK;
    default:
        return false;
    }
}

const char* caption_of(int control, Language language) {
    if (control <= CONTROL_ABOUT)
        return texts_of(language).captions[control];
    if (control == CONTROL_SIDE_PLUS || control == CONTROL_MINES_PLUS)
        return "+";
    return "-";
}

// A button's two faces as the game's own button renders them: the caption in the font of the
// language (the plus and minus captions always in the text font), or the language's emblem.
struct ReferenceButton {
    HexButton button;

    ReferenceButton(int control, Language language)
        : button(CONTROLS[control].x, CONTROLS[control].y, CONTROLS[control].radius,
                 BUTTON_SHAPE_HEXAGON) {
        const ControlLook& c = CONTROLS[control];
        if (c.emblem >= 0) {
            draw_flat_hex_raised(button.face_up, 0, 0, c.radius, c.red, c.green, c.blue,
                                 c.thickness);
            draw_flat_hex_sunken(button.face_down, 0, 0, c.radius, c.red, c.green, c.blue,
                                 c.thickness);
            blit(reference_picture(c.emblem), button.face_up, 0, 0, 8, 10, 26, 16);
            blit(reference_picture(c.emblem), button.face_down, 0, 0, 9, 11, 26, 16);
            return;
        }
        set_uformat(U_ASCII); // every byte of a caption is a glyph code
        FONT* const saved = font;
        font = reference_font(control >= CONTROL_SIDE_PLUS ? TEXT_FONT : texts_of(language).font);
        button.render_faces(c.red, c.green, c.blue, c.thickness, caption_of(control, language));
        font = saved;
    }
};

// Every pixel of the fourteen buttons' boxes: each face over the background, sunken for the
// selected difficulty and language, raised for the others.
std::vector<ExpectedPixel> menu_pixels(Selection s) {
    std::vector<ExpectedPixel> expected;
    BITMAP* reference = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (reference == nullptr)
        return expected;
    clear_to_color(reference, BACKGROUND);
    std::vector<std::string> names(WINDOW_WIDTH * WINDOW_HEIGHT);
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const ControlLook& c = CONTROLS[i];
        const ReferenceButton made(i, s.language);
        BITMAP* face = sunken(i, s) ? made.button.face_down : made.button.face_up;
        draw_sprite(reference, face, c.x, c.y);
        const std::string name = std::string(c.name) + (sunken(i, s) ? " (sunken)" : " (raised)");
        for (int dy = 0; dy < face->h; ++dy) {
            for (int dx = 0; dx < face->w; ++dx) {
                std::string& what = names[(c.y + dy) * WINDOW_WIDTH + c.x + dx];
                if (pixel_of(face, dx, dy) != MASK)
                    what = name;
                else if (what.empty())
                    what = "around " + name;
            }
        }
    }
    for (int y = 0; y < WINDOW_HEIGHT; ++y)
        for (int x = 0; x < WINDOW_WIDTH; ++x)
            if (!names[y * WINDOW_WIDTH + x].empty())
                expected.push_back({x, y, pixel_of(reference, x, y), names[y * WINDOW_WIDTH + x]});
    destroy_bitmap(reference);
    return expected;
}

// A few pixels of each button that tell raised from sunken by the colours alone: the middle of
// the top edge (highlight when raised, shadow when sunken), the middle of the bottom edge (the
// reverse), the face beside the left corner (the base colour, or the darker sunken face), and
// the background just beyond the left and right corners.
std::vector<ExpectedPixel> button_marks(Selection s) {
    std::vector<ExpectedPixel> expected;
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const ControlLook& c = CONTROLS[i];
        const int r = c.radius, a = half_height(r), b = full_height(r);
        const bool down = sunken(i, s);
        const std::string name = std::string(c.name) + (down ? " (sunken)" : " (raised)");
        const uint16_t highlight = rgb(c.red + 5, c.green + 10, c.blue + 5);
        const uint16_t shadow = rgb(c.red - 9, c.green - 18, c.blue - 9);
        const uint16_t face =
            down ? rgb(c.red - 5, c.green - 10, c.blue - 5) : rgb(c.red, c.green, c.blue);
        expected.push_back({c.x + r, c.y, down ? shadow : highlight, name + ", top edge"});
        expected.push_back({c.x + r, c.y + b, down ? highlight : shadow, name + ", bottom edge"});
        expected.push_back({c.x + 4, c.y + a, face, name + ", face"});
        expected.push_back({c.x - 1, c.y + a, BACKGROUND, name + ", beyond the left corner"});
        expected.push_back(
            {c.x + 2 * r + 1, c.y + a, BACKGROUND, name + ", beyond the right corner"});
    }
    return expected;
}

// --- the board, the ruler and the panel ------------------------------------------------------

// The ruler of `side` numbered hexagons from (645, 24), and the background after the last.
std::vector<ExpectedPixel> ruler_pixels(int side) {
    std::vector<ExpectedPixel> expected;
    BITMAP* reference = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (reference == nullptr)
        return expected;
    clear_to_color(reference, BACKGROUND);
    FONT* digits = reference_font(RULER_FONT);
    for (int i = 0; i < side; ++i) {
        const int x = 645 + 10 * i;
        draw_hex_raised(reference, x, 24, 5, 20, 40, 10);
        char number[16];
        std::snprintf(number, sizeof number, "%2d", i + 1);
        textout_ex(reference, digits, number, x, 26, 0x5285, -1);
    }
    const int bottom = std::max(34, 26 + text_height(digits) - 1);
    const std::string what = "ruler of " + std::to_string(side);
    for (int y = 24; y <= bottom; ++y)
        for (int x = 645; x < 795; ++x)
            expected.push_back({x, y, pixel_of(reference, x, y), what});
    destroy_bitmap(reference);
    return expected;
}

// The six corner cells of the board covered (their middle row and column), and the
// background just beyond the board's edges.
std::vector<ExpectedPixel> board_pixels(int side) {
    std::vector<ExpectedPixel> expected;
    const int left = (800 - 20 * (2 * side - 1)) / 2;
    const int top = (600 - 12 * (2 * side - 1)) / 2 - 5;
    BITMAP* covered = reference_picture(COVERED_PICTURE);
    const auto corner_cell = [&](int x, int y, bool left_end) {
        const int cx = left + 20 * x + 10 * (y % 2), cy = top + 17 * y;
        const std::string what = "side " + std::to_string(side) + ", cell (" + std::to_string(x) +
                                 ", " + std::to_string(y) + ")";
        const auto add = [&](int dx, int dy) {
            const uint16_t p = pixel_of(covered, dx, dy);
            expected.push_back({cx + dx, cy + dy, p == MASK ? BACKGROUND : p, what + " covered"});
        };
        for (int dx = 0; dx < 20; ++dx)
            add(dx, 11);
        for (int dy = 0; dy < 22; ++dy)
            add(10, dy);
        expected.push_back({left_end ? cx - 1 : cx + 20, cy + 11, BACKGROUND, "beyond " + what});
        if (y == 0)
            expected.push_back({cx + 10, cy - 1, BACKGROUND, "above " + what});
        if (y == 2 * side - 2)
            expected.push_back({cx + 10, cy + 22, BACKGROUND, "below " + what});
    };
    for (const int y : {0, side - 1, 2 * side - 2}) {
        corner_cell(row_first(side, y), y, true);
        corner_cell(row_last(side, y), y, false);
    }
    return expected;
}

// A panel line as the game prints it: the language's font, over the background.
std::vector<ExpectedPixel> line_pixels(const std::string& text, int x, int y, Language language,
                                       int width) {
    return text_pixels(text, x, y, texts_of(language).font, width);
}

// The side panel and the count of cells left of a new board.
std::vector<ExpectedPixel> panel_pixels(Language language, int side, int mines) {
    const LanguageTexts& t = texts_of(language);
    const int cells = 3 * side * (side - 1) + 1;
    const std::string mine_line =
        ": " + std::to_string(mines) + " (" + std::to_string(mines * 100 / cells) + "%)";
    std::vector<ExpectedPixel> expected = line_pixels(t.size_label, 600, 25, language, 45);
    for (auto part :
         {line_pixels(t.cell_count + std::to_string(cells), 600, 40, language, 190),
          line_pixels(mine_line, 619, 73, language, 170),
          line_pixels(t.cells_left_before + std::to_string(cells - mines) + t.cells_left_after, 570,
                      110, language, 225),
          line_pixels("vsync on ", 720, 590, language, 70)})
        expected.insert(expected.end(), part.begin(), part.end());
    return expected;
}

// Everything that the game-start redraw of a board shows beside the clock.
std::vector<ExpectedPixel> new_board_pixels(Selection s, int side, int mines) {
    std::vector<ExpectedPixel> expected = menu_pixels(s);
    for (auto part : {button_marks(s), ruler_pixels(side), board_pixels(side),
                      panel_pixels(s.language, side, mines)})
        expected.insert(expected.end(), part.begin(), part.end());
    return expected;
}

// The side the ruler shows, 2 .. 14, or -1 when it shows none of them.
int ruler_side(const Picture& window) {
    static const std::vector<std::vector<ExpectedPixel>> rulers = [] {
        std::vector<std::vector<ExpectedPixel>> all;
        for (int side = 0; side <= MAX_BOARD_SIDE; ++side)
            all.push_back(side < MIN_BOARD_SIDE ? std::vector<ExpectedPixel>{}
                                                : ruler_pixels(side));
        return all;
    }();
    for (int side = MIN_BOARD_SIDE; side <= MAX_BOARD_SIDE; ++side)
        if (shows(window, rulers[side]))
            return side;
    return -1;
}

// --- the clock -------------------------------------------------------------------------------

// The time the clock shows, in ticks of 1/50 s, or -1 when it shows none up to `limit`.
int clock_ticks(const Picture& window, int limit = 50 * 120) {
    FONT* digits = reference_font(CLOCK_FONT);
    const int width = text_length(digits, "8888888"), height = text_height(digits);
    BITMAP* drawn = create_bitmap(width, height);
    if (drawn == nullptr)
        return -1;
    int found = -1;
    for (int ticks = 0; ticks <= limit && found < 0; ++ticks) {
        char text[16];
        std::snprintf(text, sizeof text, "%1d'%02d\"%02d", ticks / 3000, ticks / 50 % 60,
                      ticks % 50 * 2);
        textout_ex(drawn, digits, "8888888", 0, 0, 0x40C2, 0);
        textout_ex(drawn, digits, text, 0, 0, 0xFA88, -1);
        bool same = true;
        for (int y = 0; y < height && same; ++y)
            for (int x = 0; x < width && same; ++x)
                same = window.contains(348 + x, 44 + y) &&
                       window.at(348 + x, 44 + y) == pixel_of(drawn, x, y);
        if (same)
            found = ticks;
    }
    destroy_bitmap(drawn);
    return found;
}

// --- fixtures --------------------------------------------------------------------------------

// A game started in a fresh directory (medium, side 10, 50 mines, English) on its own X
// server, its first board on the screen and the pointer parked.
class GameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr) << "cannot load " LORVENK_DAT_PATH;
        ASSERT_TRUE(x_.start()) << x_.error();
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game_, why)) << why;
        // The board's cells are the last thing the game-start redraw paints.
        const std::vector<ExpectedPixel> board = board_pixels(10);
        ASSERT_TRUE(wait_until([&] {
            const Picture window = x_.grab();
            return ruler_side(window) == 10 && shows(window, board);
        })) << "the first board never appeared";
    }

    // Clicks the middle of a button and parks the pointer out of the way.
    void click(Control which) {
        int x, y;
        control_centre(which, x, y);
        ASSERT_TRUE(x_.click_on(x, y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    void click_cell(const BoardScreen& board, Cell cell) {
        int x, y;
        board.centre(cell, x, y);
        ASSERT_TRUE(x_.click_on(x, y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    // Waits until the window shows every expected pixel, and reports what differs if not.
    void expect_screen(const std::vector<ExpectedPixel>& expected, const std::string& when) {
        ASSERT_FALSE(expected.empty());
        const std::vector<std::string> wrong = x_.wait_for_pixels(expected);
        EXPECT_TRUE(wrong.empty()) << when << ", the window differs:\n" << joined(wrong);
        EXPECT_TRUE(game_.running()) << when << ", the game ended: " << game_.stderr_text();
    }

    XSession x_;
    GameProcess game_;
};

using MenuWindow = GameWindow;
using AboutWindow = GameWindow;

// --- the menu --------------------------------------------------------------------------------

TEST_F(MenuWindow, DrawsTheFourteenButtonsWithMediumAndEnglishSunken) {
    expect_screen(new_board_pixels({2, LANG_ENGLISH}, 10, 50), "in a fresh directory");
}

TEST_F(MenuWindow, DifficultyButtonsStartBoardsOfTheirSides) {
    // Medium is selected already: clicking it again starts nothing, so the uncovered cell
    // stays uncovered.
    const BoardScreen medium(10);
    click_cell(medium, {9, 9});
    ASSERT_TRUE(wait_until([&] { return is_open_picture(medium.shown(x_.grab(), {9, 9})); }));
    click(CONTROL_MEDIUM);
    std::this_thread::sleep_for(SETTLE);
    EXPECT_TRUE(is_open_picture(medium.shown(x_.grab(), {9, 9})))
        << "clicking the selected difficulty started a new board";

    struct Case {
        Control button;
        int difficulty;
        int side;
        int mines;
    };
    for (const Case& c : {Case{CONTROL_EASY, 1, 5, 10}, Case{CONTROL_HARD, 3, 13, 100},
                          Case{CONTROL_MEDIUM, 2, 10, 50}}) {
        SCOPED_TRACE(CONTROLS[c.button].name);
        click(c.button);
        expect_screen(new_board_pixels({c.difficulty, LANG_ENGLISH}, c.side, c.mines),
                      std::string("after ") + CONTROLS[c.button].name);
    }
}

TEST_F(MenuWindow, PlusMinusButtonsAndKeysMakeACustomGame) {
    struct Step {
        const char* what;
        Control button;    // clicked when `key` is 0
        unsigned long key; // X keysym, tapped
        int side;
        int mines;
    };
    const Step steps[] = {
        {"side plus", CONTROL_SIDE_PLUS, 0, 11, 50},
        {"KEY_UP", CONTROL_COUNT, XK_Up, 12, 50},
        {"KEY_DOWN", CONTROL_COUNT, XK_Down, 11, 50},
        {"side minus", CONTROL_SIDE_MINUS, 0, 10, 50},
        {"KEY_EQUALS", CONTROL_COUNT, XK_equal, 10, 51},
        {"mines plus", CONTROL_MINES_PLUS, 0, 10, 52},
        {"KEY_MINUS", CONTROL_COUNT, XK_minus, 10, 51},
        {"mines minus", CONTROL_MINES_MINUS, 0, 10, 50},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key != 0) {
            ASSERT_TRUE(x_.tap_key(step.key));
        } else {
            click(step.button);
        }
        expect_screen(new_board_pixels({DIFFICULTY_NONE, LANG_ENGLISH}, step.side, step.mines),
                      std::string("after ") + step.what);
    }
}

TEST_F(MenuWindow, HoldingKeyUpForASecondAddsOneToTheSide) {
    ASSERT_TRUE(x_.press_key(XK_Up));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int while_held = ruler_side(x_.grab());
    ASSERT_TRUE(x_.release_key(XK_Up));
    EXPECT_EQ(while_held, 10) << "the board changed while the key was still held";

    int side = -1;
    EXPECT_TRUE(wait_until([&] {
        side = ruler_side(x_.grab());
        return side != 10 && side != -1;
    })) << "no new board after the key was released";
    EXPECT_EQ(side, 11);
    expect_screen(new_board_pixels({DIFFICULTY_NONE, LANG_ENGLISH}, 11, 50), "after the key");
    std::this_thread::sleep_for(SETTLE);
    EXPECT_EQ(ruler_side(x_.grab()), 11) << "the side went on changing";
}

TEST_F(MenuWindow, LanguageButtonsSwitchEveryCaptionAndPanelText) {
    const Control buttons[] = {CONTROL_PORTUGUESE, CONTROL_SLOVAK, CONTROL_ENGLISH};
    const Language languages[] = {LANG_PORTUGUESE, LANG_SLOVAK, LANG_ENGLISH};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts_of(languages[i]).name);
        click(buttons[i]);
        expect_screen(new_board_pixels({2, languages[i]}, 10, 50),
                      std::string("after ") + CONTROLS[buttons[i]].name);
    }
}

TEST_F(MenuWindow, CloseButtonEndsWithStatusZeroAndSavesThePreferences) {
    click(CONTROL_EASY);
    expect_screen(ruler_pixels(5), "after Easy");

    ASSERT_TRUE(x_.request_close()) << x_.error();
    const std::optional<ExitStatus> status = game_.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the game did not end on the close button";
    EXPECT_TRUE(status->exited) << describe(*status);
    EXPECT_EQ(status->code, 0) << describe(*status);

    // Easy, side 5, 10 mines, retrace wait on, English: 17 bytes, little-endian.
    const std::vector<uint8_t> easy = {1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(game_.read_file("prefere.lvk"), easy);
}

// --- the about screen ------------------------------------------------------------------------

constexpr int PANEL_X = 200, PANEL_Y = 150, PANEL_W = 400, PANEL_H = 300;
constexpr int OK_X = 375, OK_Y = 390, OK_RADIUS = 20;

// The about screen's "Ok" button, rendered as the game renders it.
struct ReferenceOk {
    HexButton button{OK_X, OK_Y, OK_RADIUS, BUTTON_SHAPE_HEXAGON};

    ReferenceOk() {
        FONT* const saved = font;
        font = reference_font(TEXT_FONT);
        button.render_faces(18, 42, 12, 2, "Ok");
        font = saved;
    }
};

// The pixels of the "Ok" button's face at its place on the screen; none near the pointer,
// where the drawn cursor hides them.
std::vector<ExpectedPixel> ok_button_pixels(bool pressed, int pointer_x = -100,
                                            int pointer_y = -100) {
    std::vector<ExpectedPixel> expected;
    const ReferenceOk ok;
    BITMAP* face = pressed ? ok.button.face_down : ok.button.face_up;
    for (int dy = 0; dy < face->h; ++dy) {
        for (int dx = 0; dx < face->w; ++dx) {
            const int x = OK_X + dx, y = OK_Y + dy;
            const uint16_t p = pixel_of(face, dx, dy);
            const bool near_pointer = x >= pointer_x - 2 && x <= pointer_x + 20 &&
                                      y >= pointer_y - 2 && y <= pointer_y + 26;
            if (p != MASK && !near_pointer)
                expected.push_back({x, y, p, pressed ? "Ok (pressed)" : "Ok"});
        }
    }
    return expected;
}

// The panel in English: its background, the title, version, author and date lines, and the
// raised "Ok" button. (The rows of the author's and the credit lines are left out.)
std::vector<ExpectedPixel> about_panel_pixels() {
    std::vector<ExpectedPixel> expected;
    BITMAP* panel = create_bitmap(PANEL_W, PANEL_H);
    if (panel == nullptr)
        return expected;
    clear_to_color(panel, 0x0252);
    FONT* f = reference_font(TEXT_FONT);
    const struct {
        int y;
        const char* text;
    } lines[] = {
        {20, "KALEVRIN"}, {35, "Version: 1.3 (Windows)"}, {60, "by"}, {220, "October 2001"}};
    for (const auto& line : lines)
        textout_centre_ex(panel, f, line.text, 200, line.y, PANEL_TEXT, -1);
    const ReferenceOk ok;
    draw_sprite(panel, ok.button.face_up, OK_X - PANEL_X, OK_Y - PANEL_Y);
    for (int y = 0; y < PANEL_H; ++y) {
        if (y >= 85 && y < 190)
            continue;
        for (int x = 0; x < PANEL_W; ++x)
            expected.push_back({PANEL_X + x, PANEL_Y + y, pixel_of(panel, x, y), "about panel"});
    }
    destroy_bitmap(panel);
    return expected;
}

bool same_region(const Picture& a, const Picture& b, int x, int y, int w, int h,
                 std::string& first_difference) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (!a.contains(column, row) || !b.contains(column, row) ||
                a.at(column, row) != b.at(column, row)) {
                char where[32];
                std::snprintf(where, sizeof where, "(%d, %d)", column, row);
                first_difference = where;
                if (a.contains(column, row) && b.contains(column, row))
                    first_difference +=
                        ": " + hex16(b.at(column, row)) + ", was " + hex16(a.at(column, row));
                return false;
            }
        }
    }
    return true;
}

TEST_F(AboutWindow, OpensOverARunningGameIgnoresKeysAndRestoresTheScreen) {
    // A game with the clock running.
    const BoardScreen board(10);
    const auto clicked = Clock::now();
    click_cell(board, {9, 9});
    ASSERT_TRUE(wait_until([&] { return is_open_picture(board.shown(x_.grab(), {9, 9})); }));
    ASSERT_TRUE(wait_until([&] { return clock_ticks(x_.grab()) > 0; }))
        << "the clock did not start";

    const Picture before = x_.grab();
    const auto before_time = Clock::now();
    const int before_ticks = clock_ticks(before);
    ASSERT_GE(before_ticks, 0);

    click(CONTROL_ABOUT);
    const std::vector<ExpectedPixel> panel = about_panel_pixels();
    std::vector<std::string> wrong = x_.wait_for_pixels(panel);
    ASSERT_TRUE(wrong.empty()) << "the about screen did not appear:\n" << joined(wrong);
    const auto opened = Clock::now();
    const int frozen = clock_ticks(x_.grab());

    // Keys do nothing here: neither Escape nor F2 closes the screen or ends the game.
    ASSERT_TRUE(x_.tap_key(XK_Escape));
    ASSERT_TRUE(x_.tap_key(XK_F2));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(game_.running()) << "Escape ended the game under the about screen";
    wrong = mismatches(x_.grab(), panel);
    EXPECT_TRUE(wrong.empty()) << "the about screen changed:\n" << joined(wrong);
    EXPECT_EQ(clock_ticks(x_.grab()), frozen) << "the clock was redrawn under the about screen";

    const auto closing = Clock::now();
    ASSERT_TRUE(x_.click_on(OK_X + 20, OK_Y + 17)) << x_.error();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    std::string difference;
    EXPECT_TRUE(wait_until([&] {
        return same_region(before, x_.grab(), PANEL_X, PANEL_Y, PANEL_W, PANEL_H, difference);
    })) << "the screen under the panel was not restored, first difference at "
        << difference;

    // The clock counted the time the screen was open: it is as far from the first click as
    // the wall clock says.
    int after_ticks = -1;
    auto after_time = Clock::now();
    EXPECT_TRUE(wait_until([&] {
        after_time = Clock::now();
        after_ticks = clock_ticks(x_.grab());
        return after_ticks > frozen;
    })) << "the clock did not go on after closing";
    const auto open_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(closing - opened).count();
    const auto elapsed_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(after_time - before_time).count();
    ASSERT_GE(open_ms, 1000);
    EXPECT_GE((after_ticks - before_ticks) * 20, elapsed_ms - 200)
        << "the clock went on " << (after_ticks - before_ticks) * 20 << " ms in " << elapsed_ms
        << " ms, of which the about screen was open " << open_ms << " ms";
    EXPECT_LE(after_ticks * 20,
              std::chrono::duration_cast<std::chrono::milliseconds>(after_time - clicked).count() +
                  200)
        << "the clock runs ahead of the time since the first click";

    // Neither the closing click nor the time spent reached the board, nor did the keys.
    std::this_thread::sleep_for(SETTLE);
    const Picture after = x_.grab();
    EXPECT_TRUE(same_region(before, after, 200, 150, 410, 370, difference))
        << "the board changed, first at " << difference;
    EXPECT_EQ(ruler_side(after), 10);
    EXPECT_TRUE(game_.running());
}

TEST_F(AboutWindow, OnlyAPressAndReleaseBothOnOkCloseIt) {
    const Picture before = x_.grab();
    click(CONTROL_ABOUT);
    const std::vector<ExpectedPixel> panel = about_panel_pixels();
    std::vector<std::string> wrong = x_.wait_for_pixels(panel);
    ASSERT_TRUE(wrong.empty()) << "the about screen did not appear:\n" << joined(wrong);

    // Pressed off the button and released on it: no click, and never the sunken face.
    const int on_x = 405, on_y = 418; // on "Ok", below and right of its caption
    ASSERT_TRUE(x_.point_at(300, 300)) << x_.error();
    x_.press_button(1);
    ASSERT_TRUE(x_.point_at(on_x, on_y)) << x_.error();
    std::this_thread::sleep_for(SETTLE);
    wrong = mismatches(x_.grab(), ok_button_pixels(false, on_x, on_y));
    EXPECT_TRUE(wrong.empty()) << "a press begun off \"Ok\" shows it pressed:\n" << joined(wrong);
    x_.release_button(1);
    std::this_thread::sleep_for(SETTLE);
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    wrong = x_.wait_for_pixels(panel, SETTLE);
    EXPECT_TRUE(wrong.empty()) << "a press begun off \"Ok\" closed the screen:\n" << joined(wrong);

    // Pressed on it (sunken), dragged off (raised again) and released off it: no click.
    ASSERT_TRUE(x_.point_at(on_x, on_y)) << x_.error();
    x_.press_button(1);
    wrong = x_.wait_for_pixels(ok_button_pixels(true, on_x, on_y));
    EXPECT_TRUE(wrong.empty()) << "\"Ok\" does not look pressed:\n" << joined(wrong);
    ASSERT_TRUE(x_.point_at(300, 300)) << x_.error();
    wrong = x_.wait_for_pixels(ok_button_pixels(false));
    EXPECT_TRUE(wrong.empty()) << "\"Ok\" stays pressed with the pointer off it:\n"
                               << joined(wrong);
    x_.release_button(1);
    std::this_thread::sleep_for(SETTLE);
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    wrong = x_.wait_for_pixels(panel, SETTLE);
    EXPECT_TRUE(wrong.empty()) << "a release off \"Ok\" closed the screen:\n" << joined(wrong);

    // A whole click on it closes the screen and brings back what was under it.
    ASSERT_TRUE(x_.click_on(on_x, on_y)) << x_.error();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    std::string difference;
    EXPECT_TRUE(wait_until([&] {
        return same_region(before, x_.grab(), PANEL_X, PANEL_Y, PANEL_W, PANEL_H, difference);
    })) << "the screen under the panel was not restored, first difference at "
        << difference;
    EXPECT_TRUE(game_.running());
}

} // namespace
