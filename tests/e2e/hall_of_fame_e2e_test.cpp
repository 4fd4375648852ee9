// The hall of fame in the real window: a robot player wins an Easy game, the panel opens on
// the new row and the robot types its name; the name and the time reach the file and come
// back in the next run. A custom game has no table, and "Clear" resets the shown table.
#include <X11/keysym.h>
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <ostream>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_screen.h"
#include "robot_player.h"
#include "view/hexagon.h"
#include "view/status_display.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t BACKGROUND = 0x43D4;
constexpr uint16_t PANEL = 0x0252;
constexpr int TEXT_FONT = 1; // English and Portuguese

// The panel covers (150, 150) to (649, 449); these two pixels show only its background.
constexpr int PANEL_X = 150, PANEL_Y = 150;
constexpr int PANEL_PROBE_1_X = 160, PANEL_PROBE_1_Y = 160;
constexpr int PANEL_PROBE_2_X = 640, PANEL_PROBE_2_Y = 440;

// Middles of the buttons the tests click.
constexpr int HEROES_X = 54, HEROES_Y = 69; // flower button at (20, 40), radius 34
constexpr int OK_X = 260, OK_Y = 411;       // panel button at (235, 390), radius 25
constexpr int CLEAR_X = 560, CLEAR_Y = 411; // panel button at (535, 390), radius 25
constexpr int PANEL_BUTTON_RADIUS = 25;
constexpr uint16_t PANEL_BUTTON_FACE = 0x954C; // (18, 42, 12), the raised face

constexpr int EASY_SIDE = 5, EASY_MINES = 10, EASY_CELLS = 61;
constexpr int MEDIUM_SIDE = 10;
constexpr int CUSTOM_SIDE = 11; // one KEY_UP on a medium board

// Plenty for an Easy game or several on a loaded machine.
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);
// Many frames: for checks that something does not happen.
constexpr auto SETTLE = 1500ms;

// Colours of the panel's cells, as (red, green, blue) bases and 5-6-5 text colours.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb RANK_FACE{24, 44, 14};
constexpr Rgb NEW_RANK_FACE{28, 46, 10};
constexpr Rgb NAME_FACE{20, 40, 14};
constexpr Rgb EMPTY_FACE{22, 44, 16}; // sunken
constexpr Rgb TIME_FACE{14, 40, 20};
constexpr Rgb ENTRY_FACE{22, 44, 16}; // raised under a typed character, sunken when erased
constexpr uint16_t RANK_TEXT = 0x5AC7;
constexpr uint16_t NEW_RANK_TEXT = 0x9304;
constexpr uint16_t NAME_TEXT = 0xFFF5;
constexpr uint16_t TIME_TEXT = 0xC7FF;
constexpr uint16_t TYPED_TEXT = 0x8284;
constexpr uint16_t ENTRY_TEXT_BOX = 0xB590;
constexpr uint16_t PROMPT_TEXT = 0x574A;
constexpr uint16_t TITLE_EASY = 0x564A;
constexpr uint16_t TITLE_MEDIUM = 0xD58A;

// Panel columns of the cells of a row, before odd rows' shift of 10 pixels.
constexpr int RANK_COLUMN = 10;
constexpr int name_column(int j) {
    return 30 + 20 * j;
}
constexpr int time_column(int c) {
    return 330 + 20 * c;
}
constexpr int NAME_CELLS = 15;
constexpr int ROWS = 10;

// The hall-of-fame file: three records of 204 bytes (order, then ten rows of a 16-byte name
// and a 32-bit value), little-endian.
constexpr size_t RECORD_SIZE = 204;
constexpr size_t FILE_SIZE = 3 * RECORD_SIZE;
constexpr int32_t DEFAULT_VALUE = 29999; // 9'59"98
constexpr int EASY = 0, MEDIUM = 1, HARD = 2;

size_t order_offset(int table) {
    return RECORD_SIZE * table;
}
size_t name_offset(int table, int row) {
    return RECORD_SIZE * table + 4 + 20 * row;
}
size_t value_offset(int table, int row) {
    return RECORD_SIZE * table + 20 + 20 * row;
}

int32_t int_at(const Bytes& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | bytes[offset + i];
    return static_cast<int32_t>(v);
}

void put_int(Bytes& bytes, size_t offset, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A row's name: its bytes up to the first zero, at most 15.
std::string name_at(const Bytes& bytes, int table, int row) {
    std::string name;
    for (size_t i = 0; i < 15 && bytes[name_offset(table, row) + i] != 0; ++i)
        name += static_cast<char>(bytes[name_offset(table, row) + i]);
    return name;
}

// A name field: the name, its terminator, then `filler` in the bytes behind it.
void put_name(Bytes& bytes, int table, int row, const std::string& name, uint8_t filler) {
    for (size_t i = 0; i < 16; ++i)
        bytes[name_offset(table, row) + i] = i < name.size()    ? static_cast<uint8_t>(name[i])
                                             : i == name.size() ? 0
                                                                : filler;
}

// What the preferences file holds: 4-byte difficulty, side and mines, the vsync byte, the
// 4-byte language.
Bytes preferences(int32_t difficulty, int32_t side, int32_t mines, uint8_t vsync,
                  int32_t language) {
    Bytes bytes(17);
    put_int(bytes, 0, difficulty);
    put_int(bytes, 4, side);
    put_int(bytes, 8, mines);
    bytes[12] = vsync;
    put_int(bytes, 13, language);
    return bytes;
}

std::string clock_text(int32_t ticks) {
    char text[CLOCK_TEXT_SIZE];
    format_clock(text, ticks);
    return text;
}

// The seven time cells of a value in ticks: minutes (at most 9), ', tens of seconds, seconds,
// ", tenths and hundredths, the hundredths being twice the ticks past the second.
std::vector<std::string> time_cell_texts(int32_t v) {
    const int32_t seconds = (v / 50) % 60, ticks = v % 50;
    return {std::to_string(std::min<int32_t>(v / 3000, 9)),
            "'",
            std::to_string(seconds / 10),
            std::to_string(seconds % 10),
            "\"",
            std::to_string(ticks / 5),
            std::to_string((2 * ticks) % 10)};
}

FONT* text_font() {
    return static_cast<FONT*>(reference_datafile()[TEXT_FONT].dat);
}

void append(std::vector<ExpectedPixel>& to, const std::vector<ExpectedPixel>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// --- what the panel must show ------------------------------------------------------------------

enum Bevel : int { RAISED, SUNKEN };

struct CellLook {
    Rgb face;
    Bevel bevel;
    std::string text;     // centred on the box's x + 9, top at y + 6; empty for none
    uint16_t text_colour; // unused without text
    int text_box;         // colour of the box behind the text, -1 for none
};

// The pixels of one cell of the panel's row `row` whose box starts at panel column `column`
// before the row shift: a radius-10 pointy-top hexagon over the panel background with its
// text. Only rows 3..17 of the 19 x 21 box, which the cells of the rows above and below do not
// reach.
std::vector<ExpectedPixel> cell_pixels(int column, int row, const CellLook& look,
                                       const std::string& what) {
    constexpr int BOX_WIDTH = 19, BOX_HEIGHT = 21;
    std::vector<ExpectedPixel> expected;
    BITMAP* box = create_bitmap(BOX_WIDTH, BOX_HEIGHT);
    if (box == nullptr)
        return expected;
    set_uformat(U_ASCII); // every byte is a glyph code, as in the game
    clear_to_color(box, PANEL);
    if (look.bevel == RAISED)
        draw_hex_raised(box, 0, 0, 10, look.face.red, look.face.green, look.face.blue);
    else
        draw_hex_sunken(box, 0, 0, 10, look.face.red, look.face.green, look.face.blue);
    if (!look.text.empty())
        textout_centre_ex(box, text_font(), look.text.c_str(), 9, 6, look.text_colour,
                          look.text_box);
    const int left = PANEL_X + column + (row % 2 == 1 ? 10 : 0);
    const int top = PANEL_Y + 40 + 18 * row;
    for (int dy = 3; dy <= 17; ++dy)
        for (int dx = 0; dx < BOX_WIDTH; ++dx)
            expected.push_back({left + dx, top + dy, static_cast<uint16_t>(getpixel(box, dx, dy)),
                                what + " of rank " + std::to_string(row + 1)});
    destroy_bitmap(box);
    return expected;
}

std::vector<ExpectedPixel> rank_pixels(int row, bool highlighted) {
    const CellLook look{highlighted ? NEW_RANK_FACE : RANK_FACE, RAISED, std::to_string(row + 1),
                        highlighted ? NEW_RANK_TEXT : RANK_TEXT, -1};
    return cell_pixels(RANK_COLUMN, row, look, highlighted ? "highlighted rank cell" : "rank cell");
}

// Fifteen name cells: raised with a character while the name lasts, sunken after it.
std::vector<ExpectedPixel> name_pixels(int row, const std::string& name) {
    std::vector<ExpectedPixel> expected;
    for (int j = 0; j < NAME_CELLS; ++j) {
        const std::string what = "name cell " + std::to_string(j);
        if (j < static_cast<int>(name.size()))
            append(expected,
                   cell_pixels(name_column(j), row,
                               {NAME_FACE, RAISED, std::string(1, name[j]), NAME_TEXT, -1}, what));
        else
            append(expected, cell_pixels(name_column(j), row, {EMPTY_FACE, SUNKEN, "", 0, -1},
                                         what + " (empty)"));
    }
    return expected;
}

// The name cells while the winner types: the typed characters on raised cells of the entry
// colour, each on its own opaque box, and the rest sunken.
std::vector<ExpectedPixel> typed_name_pixels(int row, const std::string& typed) {
    std::vector<ExpectedPixel> expected;
    for (int j = 0; j < NAME_CELLS; ++j) {
        const std::string what = "typed name cell " + std::to_string(j);
        if (j < static_cast<int>(typed.size()))
            append(expected, cell_pixels(name_column(j), row,
                                         {ENTRY_FACE, RAISED, std::string(1, typed[j]), TYPED_TEXT,
                                          ENTRY_TEXT_BOX},
                                         what));
        else
            append(expected, cell_pixels(name_column(j), row, {ENTRY_FACE, SUNKEN, "", 0, -1},
                                         what + " (empty)"));
    }
    return expected;
}

std::vector<ExpectedPixel> time_pixels(int row, int32_t value) {
    std::vector<ExpectedPixel> expected;
    const std::vector<std::string> texts = time_cell_texts(value);
    for (int c = 0; c < static_cast<int>(texts.size()); ++c)
        append(expected,
               cell_pixels(time_column(c), row, {TIME_FACE, RAISED, texts[c], TIME_TEXT, -1},
                           "time cell " + std::to_string(c) + " (" + clock_text(value) + ")"));
    return expected;
}

std::vector<ExpectedPixel> row_pixels(int row, const std::string& name, int32_t value,
                                      bool highlighted) {
    std::vector<ExpectedPixel> expected = rank_pixels(row, highlighted);
    append(expected, name_pixels(row, name));
    append(expected, time_pixels(row, value));
    return expected;
}

// A text on the panel background, transparent, centred on screen x `centre` with its top at
// `top`: the box of the text. An empty `text` with `width` gives a blank box that wide.
std::vector<ExpectedPixel> panel_text_pixels(const std::string& text, int centre, int top,
                                             uint16_t colour, const std::string& what,
                                             int width = 0) {
    std::vector<ExpectedPixel> expected;
    set_uformat(U_ASCII);
    FONT* f = text_font();
    if (!text.empty())
        width = text_length(f, text.c_str());
    const int height = text_height(f);
    BITMAP* box = create_bitmap(width, height);
    if (box == nullptr)
        return expected;
    clear_to_color(box, PANEL);
    textout_ex(box, f, text.c_str(), 0, 0, colour, -1);
    const int left = centre - width / 2;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            expected.push_back(
                {left + dx, top + dy, static_cast<uint16_t>(getpixel(box, dx, dy)), what});
    destroy_bitmap(box);
    return expected;
}

std::vector<ExpectedPixel> title_pixels(const std::string& title, uint16_t colour) {
    return panel_text_pixels(title, PANEL_X + 250, PANEL_Y + 15, colour, "title \"" + title + "\"");
}

const std::string PROMPT = "Enter your name and press ENTER";

std::vector<ExpectedPixel> prompt_pixels() {
    return panel_text_pixels(PROMPT, 400, 410, PROMPT_TEXT, "name prompt");
}

// Where the prompt stood, once erased: panel background only.
std::vector<ExpectedPixel> erased_prompt_pixels() {
    return panel_text_pixels("", 400, 410, 0, "erased name prompt",
                             text_length(text_font(), PROMPT.c_str()));
}

bool panel_shown(const Picture& window) {
    return !window.empty() && window.at(PANEL_PROBE_1_X, PANEL_PROBE_1_Y) == PANEL &&
           window.at(PANEL_PROBE_2_X, PANEL_PROBE_2_Y) == PANEL;
}

// --- the fixture -----------------------------------------------------------------------------

class HallOfFameWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr);
        ASSERT_TRUE(x_.start()) << x_.error();
    }

    // Starts `game` (files already in its directory) and waits for its window.
    void start(GameProcess& game) {
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game, why)) << why;
    }

    bool board_covered(int side) { return e2e::board_covered(x_.grab(), side); }

    void wait_for_board(int side, const std::string& when) {
        ASSERT_TRUE(wait_until([&] { return board_covered(side); }))
            << "no covered board of side " << side << " " << when;
    }

    void click(int x, int y) {
        ASSERT_TRUE(x_.click_on(x, y))
            << "the game's cursor never showed at (" << x << ", " << y << ")";
        ASSERT_TRUE(x_.park_pointer_seen()) << "the game's cursor never showed parked";
    }

    void expect_screen(const std::vector<ExpectedPixel>& expected, const std::string& when) {
        ASSERT_FALSE(expected.empty()) << when << ": no reference pixels";
        const std::vector<std::string> wrong = x_.wait_for_pixels(expected);
        EXPECT_TRUE(wrong.empty()) << when << ":\n" << joined(wrong);
    }

    // Clicks a button of the panel once it shows, as a person would: the panel's buttons
    // appear only after a name has been entered, and the mouse does nothing before.
    void click_panel_button(int x, int y, const char* name) {
        const int face_x = x - PANEL_BUTTON_RADIUS + 4; // beside the left corner
        ASSERT_TRUE(wait_until([&] {
            const std::optional<uint16_t> p = x_.pixel(face_x, y);
            return p && *p == PANEL_BUTTON_FACE;
        })) << "the panel's "
            << name << " button never showed";
        ASSERT_NO_FATAL_FAILURE(click(x, y));
    }

    // Clicks "Ok" and waits until the screen under the panel is back.
    void close_panel() {
        ASSERT_NO_FATAL_FAILURE(click_panel_button(OK_X, OK_Y, "Ok"));
        ASSERT_TRUE(wait_until([&] {
            const std::optional<uint16_t> p = x_.pixel(PANEL_PROBE_1_X, PANEL_PROBE_1_Y);
            return p && *p == BACKGROUND;
        })) << "the panel did not close on Ok";
    }

    // Whether the panel showed at any look during `span`.
    bool panel_seen_during(std::chrono::milliseconds span) {
        const auto until = Clock::now() + span;
        bool seen = false;
        while (Clock::now() < until && !seen) {
            seen = panel_shown(x_.grab());
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    void quit(GameProcess& game) {
        const std::optional<ExitStatus> status = quit_with_escape(x_, game);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    }

    XSession x_;
    GameProcess game_;
};

// --- a win, the name entry and the next run ----------------------------------------------------

// One key of the name entry and the name the cells show after it.
struct NameKey {
    unsigned long keysym;
    bool shifted;
    std::string shown;
};

TEST_F(HallOfFameWindow, RobotWinsEasyEntersItsNameAndFindsItInTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(start(game_));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(MEDIUM_SIDE, "at start"));
    ASSERT_NO_FATAL_FAILURE(click(EASY_X, EASY_Y));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(EASY_SIDE, "after Easy"));

    RobotPlayer robot(x_, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log() << game_.stderr_text();
    RecordProperty("robot_games", robot.games());
    RecordProperty("robot_guesses", robot.guesses());

    // The Easy table with a new, nameless first row, its rank marked; the default rows pushed
    // down; the prompt below the rows.
    std::vector<ExpectedPixel> panel = title_pixels("Hall of fame (easy)", TITLE_EASY);
    append(panel, rank_pixels(0, true));
    append(panel, name_pixels(0, ""));
    for (int row = 1; row < ROWS; ++row)
        append(panel, row_pixels(row, "Nobody", DEFAULT_VALUE, false));
    append(panel, prompt_pixels());
    expect_screen(panel, "the panel after the win");
    EXPECT_FALSE(game_.file_exists("melhores.lvk")) << "the file was written before the name";

    // Each key shows in its cell before the next is typed; Backspace empties the cell again.
    const NameKey keys[] = {
        {XK_r, true, "R"},      {XK_o, false, "Ro"},          {XK_b, false, "Rob"},
        {XK_x, false, "Robx"},  {XK_BackSpace, false, "Rob"}, {XK_o, false, "Robo"},
        {XK_t, false, "Robot"},
    };
    for (const NameKey& key : keys) {
        if (key.shifted) {
            ASSERT_TRUE(x_.press_key(XK_Shift_L));
        }
        ASSERT_TRUE(x_.tap_key(key.keysym));
        if (key.shifted) {
            ASSERT_TRUE(x_.release_key(XK_Shift_L));
        }
        std::vector<ExpectedPixel> expected = typed_name_pixels(0, key.shown);
        append(expected, rank_pixels(0, true));
        ASSERT_FALSE(expected.empty());
        const std::vector<std::string> wrong = x_.wait_for_pixels(expected);
        ASSERT_TRUE(wrong.empty()) << "after typing towards \"" << key.shown << "\":\n"
                                   << joined(wrong);
    }
    ASSERT_TRUE(x_.tap_key(XK_Return));

    // Enter saves the file: "Robot" and the winning time in the Easy table's first row.
    std::optional<Bytes> saved;
    ASSERT_TRUE(wait_until([&] {
        saved = game_.read_file("melhores.lvk");
        return saved && saved->size() == FILE_SIZE;
    })) << "no 612-byte hall-of-fame file after Enter";
    const Bytes& file = *saved;
    EXPECT_EQ(std::memcmp(&file[name_offset(EASY, 0)], "Robot", 6), 0)
        << "first row's name: \"" << name_at(file, EASY, 0) << "\"";
    const int32_t time = int_at(file, value_offset(EASY, 0));
    EXPECT_GT(time, 0);
    EXPECT_LT(time, DEFAULT_VALUE);
    for (int table : {EASY, MEDIUM, HARD}) {
        EXPECT_EQ(int_at(file, order_offset(table)), 2) << "table " << table;
        for (int row = table == EASY ? 1 : 0; row < ROWS; ++row) {
            EXPECT_EQ(name_at(file, table, row), "Nobody") << "table " << table << " row " << row;
            EXPECT_EQ(int_at(file, value_offset(table, row)), DEFAULT_VALUE)
                << "table " << table << " row " << row;
        }
    }

    // The stored time is the one the stopped clock shows, and the row's time cells read it.
    const std::vector<ExpectedPixel> clock = clock_pixels(clock_text(time));
    expect_screen(clock, "the clock after the win");
    std::vector<ExpectedPixel> entered = typed_name_pixels(0, "Robot");
    append(entered, rank_pixels(0, true));
    append(entered, time_pixels(0, time));
    append(entered, erased_prompt_pixels());
    expect_screen(entered, "the panel after Enter");

    // Ok gives back the won board: every mine flagged, every clear cell open.
    ASSERT_NO_FATAL_FAILURE(close_panel());
    const BoardScreen board(EASY_SIDE);
    int flags = 0, open = 0;
    EXPECT_TRUE(wait_until([&] {
        const std::optional<BoardReading> reading = robot.read(x_.grab());
        flags = open = 0;
        if (reading)
            for (int picture : *reading) {
                flags += picture == PICTURE_FLAG;
                open += is_open_picture(picture);
            }
        return flags == EASY_MINES && open == EASY_CELLS - EASY_MINES;
    })) << flags
        << " flags and " << open << " open cells under the closed panel";
    EXPECT_TRUE(shows(x_.grab(), clock)) << "the clock moved after the panel closed";

    ASSERT_NO_FATAL_FAILURE(quit(game_));
    const std::optional<Bytes> hall = game_.read_file("melhores.lvk");
    const std::optional<Bytes> prefs = game_.read_file("prefere.lvk");
    ASSERT_TRUE(hall && prefs);
    EXPECT_EQ(*hall, file) << "quitting rewrote the hall-of-fame file";

    // The next run, with the two files the first one left: Easy, and the same table.
    GameProcess again;
    ASSERT_TRUE(again.write_file("melhores.lvk", *hall)) << again.error();
    ASSERT_TRUE(again.write_file("prefere.lvk", *prefs)) << again.error();
    ASSERT_NO_FATAL_FAILURE(start(again));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(EASY_SIDE, "in the next run"));
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    std::vector<ExpectedPixel> table = title_pixels("Hall of fame (easy)", TITLE_EASY);
    append(table, row_pixels(0, "Robot", time, false));
    for (int row = 1; row < ROWS; ++row)
        append(table, row_pixels(row, "Nobody", DEFAULT_VALUE, false));
    expect_screen(table, "Heroes in the next run");
    ASSERT_NO_FATAL_FAILURE(close_panel());
    EXPECT_EQ(again.read_file("melhores.lvk"), hall) << "looking at the table rewrote the file";
}

// --- a save that fails -------------------------------------------------------------------------

// A disk with no room for the hall of fame (a file-size limit stands in for it: a write past
// it fails as on a full disk): the name's save says so, the old file stays whole, the record
// is kept, and once there is room it reaches the file when the game quits.
TEST_F(HallOfFameWindow, ARecordMadeOnAFullDiskIsSavedOnceThereIsRoom) {
    Bytes old_file(FILE_SIZE, 0);
    for (int table : {EASY, MEDIUM, HARD}) {
        put_int(old_file, order_offset(table), 2);
        for (int row = 0; row < ROWS; ++row) {
            put_name(old_file, table, row, "Old " + std::to_string(row), 0);
            put_int(old_file, value_offset(table, row), 25000 + row);
        }
    }
    ASSERT_TRUE(game_.write_file("melhores.lvk", old_file));
    ASSERT_TRUE(game_.write_file("prefere.lvk", preferences(1, EASY_SIDE, EASY_MINES, 1, 0)));
    ASSERT_TRUE(game_.copy_datafile()) << game_.error();
    LaunchOptions options;
    options.soft_limits = {{RLIMIT_FSIZE, FILE_SIZE - 12}}; // room for the settings only
    ASSERT_TRUE(game_.start(x_.display_name(), options)) << game_.error();
    ASSERT_TRUE(x_.find_game_window(game_.pid())) << x_.error() << "\n" << game_.stderr_text();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    ASSERT_NO_FATAL_FAILURE(wait_for_board(EASY_SIDE, "at start"));

    RobotPlayer robot(x_, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log() << game_.stderr_text();
    ASSERT_TRUE(x_.tap_key(XK_a) && x_.tap_key(XK_b) && x_.tap_key(XK_Return));

    const std::string said = std::string("KALEVRIN couldn't save ") + game_.directory() +
                             "/melhores.lvk: " + std::strerror(EFBIG) + ".\n";
    EXPECT_TRUE(wait_until([&] { return game_.stderr_text().find(said) != std::string::npos; }))
        << "standard error: \"" << game_.stderr_text() << "\"";
    EXPECT_EQ(game_.read_file("melhores.lvk"), old_file) << "the old file did not stay whole";
    ASSERT_NO_FATAL_FAILURE(close_panel());

    // Room again: the record is saved at quit, with the settings.
    ASSERT_TRUE(game_.set_soft_limit(RLIMIT_FSIZE, RLIM_INFINITY)) << game_.error();
    ASSERT_NO_FATAL_FAILURE(quit(game_));
    const std::optional<Bytes> saved = game_.read_file("melhores.lvk");
    ASSERT_TRUE(saved && saved->size() == FILE_SIZE) << "no hall-of-fame file after quit";
    EXPECT_EQ(name_at(*saved, EASY, 0), "ab");
    EXPECT_LT(int_at(*saved, value_offset(EASY, 0)), 25000);
    EXPECT_EQ(name_at(*saved, EASY, 1), "Old 0");
    EXPECT_EQ(int_at(*saved, value_offset(EASY, 9)), 25008)
        << "the last old row was not pushed out";
    EXPECT_EQ(game_.read_file("prefere.lvk"), preferences(1, EASY_SIDE, EASY_MINES, 1, 0));
}

// --- custom games ------------------------------------------------------------------------------

TEST_F(HallOfFameWindow, HeroesShowsNothingInACustomGame) {
    ASSERT_NO_FATAL_FAILURE(start(game_));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(MEDIUM_SIDE, "at start"));

    // On the medium board the same click opens the medium table.
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    ASSERT_TRUE(wait_until([&] { return panel_shown(x_.grab()); }))
        << "Heroes opened nothing on the medium board";
    ASSERT_NO_FATAL_FAILURE(close_panel());

    ASSERT_TRUE(x_.tap_key(XK_Up));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(CUSTOM_SIDE, "after KEY_UP"));
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    EXPECT_FALSE(panel_seen_during(SETTLE)) << "Heroes opened the panel in a custom game";
    EXPECT_TRUE(game_.running());
    EXPECT_TRUE(board_covered(CUSTOM_SIDE)) << "the board changed";

    // The game goes on: the board still takes a click.
    const BoardScreen board(CUSTOM_SIDE);
    const Cell middle{CUSTOM_SIDE - 1, CUSTOM_SIDE - 1};
    int x, y;
    board.centre(middle, x, y);
    ASSERT_NO_FATAL_FAILURE(click(x, y));
    int picture = PICTURE_COVERED;
    EXPECT_TRUE(wait_until([&] {
        picture = board.shown(x_.grab(), middle);
        return is_open_picture(picture);
    })) << "the first click after Heroes shows picture "
        << picture;
}

// --- Clear -------------------------------------------------------------------------------------

TEST_F(HallOfFameWindow, ClearFillsTheShownTableWithNobodyAndSavesIt) {
    // A medium table that ranks higher values first (an order that Clear leaves alone), with
    // bytes behind every name's terminator; easy and hard tables of their own.
    Bytes file(FILE_SIZE, 0);
    const int32_t orders[3] = {2, 1, 2};
    const std::string medium_names[ROWS] = {"Ana", "Jos\x82", "Carla Sousa", "D", "Eduarda Pires 9",
                                            "Fe",  "Gil",     "Helena",      "",  "Ivo"};
    for (int table : {EASY, MEDIUM, HARD}) {
        put_int(file, order_offset(table), orders[table]);
        for (int row = 0; row < ROWS; ++row) {
            const std::string name =
                table == MEDIUM ? medium_names[row]
                                : (table == EASY ? "Easy " : "Hard ") + std::to_string(row);
            put_name(file, table, row, name, static_cast<uint8_t>(0xA0 + row));
            const int32_t value =
                table == MEDIUM ? 9000 - 700 * row : 300 * (table + 1) + 111 * row;
            put_int(file, value_offset(table, row), value);
        }
    }
    ASSERT_TRUE(game_.write_file("melhores.lvk", file));
    // Medium, side 10, 50 mines, retrace wait on, Portuguese.
    ASSERT_TRUE(game_.write_file("prefere.lvk", preferences(2, 10, 50, 1, 1)));
    ASSERT_NO_FATAL_FAILURE(start(game_));
    ASSERT_NO_FATAL_FAILURE(wait_for_board(MEDIUM_SIDE, "at start"));

    const std::string title = "Melhores tempos n\xA1vel M\x82"
                              "dio";
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    std::vector<ExpectedPixel> loaded = title_pixels(title, TITLE_MEDIUM);
    for (int row = 0; row < ROWS; ++row)
        append(loaded,
               row_pixels(row, medium_names[row], int_at(file, value_offset(MEDIUM, row)), false));
    expect_screen(loaded, "the medium table from the file");

    // Clear closes the panel and opens it again on the cleared table.
    ASSERT_NO_FATAL_FAILURE(click_panel_button(CLEAR_X, CLEAR_Y, "Clear"));
    const std::string nobody = "Ningu\x82m";
    std::vector<ExpectedPixel> cleared = title_pixels(title, TITLE_MEDIUM);
    for (int row = 0; row < ROWS; ++row)
        append(cleared, row_pixels(row, nobody, DEFAULT_VALUE, false));
    expect_screen(cleared, "the panel after Clear");
    ASSERT_NO_FATAL_FAILURE(close_panel());
    EXPECT_FALSE(panel_seen_during(SETTLE)) << "the panel opened again after Ok";
    EXPECT_TRUE(game_.running());

    const std::optional<Bytes> saved = game_.read_file("melhores.lvk");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), FILE_SIZE);
    const Bytes ningem = {0x4E, 0x69, 0x6E, 0x67, 0x75, 0x82, 0x6D, 0x00};
    for (int row = 0; row < ROWS; ++row) {
        const size_t name = name_offset(MEDIUM, row);
        EXPECT_EQ(Bytes(saved->begin() + name, saved->begin() + name + 8), ningem)
            << "medium row " << row;
        EXPECT_EQ(Bytes(saved->begin() + name + 8, saved->begin() + name + 16),
                  Bytes(file.begin() + name + 8, file.begin() + name + 16))
            << "the bytes behind the terminator of medium row " << row;
        EXPECT_EQ(int_at(*saved, value_offset(MEDIUM, row)), DEFAULT_VALUE) << "medium row " << row;
    }
    EXPECT_EQ(int_at(*saved, order_offset(MEDIUM)), 1) << "Clear changed the medium order";
    for (int table : {EASY, HARD})
        EXPECT_TRUE(std::equal(saved->begin() + order_offset(table),
                               saved->begin() + order_offset(table) + RECORD_SIZE,
                               file.begin() + order_offset(table)))
            << "Clear changed table " << table;
}

// --- the robot's reasoning, without a window -----------------------------------------------------

// The board of side 2: seven cells, in the order (1, 0) (2, 0) / (0, 1) (1, 1) (2, 1) /
// (1, 2) (2, 2). The middle cell (1, 1) touches the six others; each other cell touches the
// middle and its two neighbours on the rim.
constexpr int SMALL_SIDE = 2;
constexpr int C = PICTURE_COVERED, F = PICTURE_FLAG;
constexpr int N1 = 4, N2 = 5, N3 = 6; // the pictures of the numbers 1, 2 and 3

struct ReasoningCase {
    friend void PrintTo(const ReasoningCase& c, std::ostream* out) { *out << c.what; }
    const char* what;
    BoardReading pictures;
    int mines;
    std::vector<RobotMove> moves;
};

class HallOfFameRobotReasoning : public ::testing::TestWithParam<ReasoningCase> {};

TEST_P(HallOfFameRobotReasoning, ProvesExactlyTheseMoves) {
    const BoardScreen board(SMALL_SIDE);
    const ReasoningCase& c = GetParam();
    ASSERT_EQ(c.pictures.size(), board.cells().size()) << c.what;
    EXPECT_EQ(proven_moves(board, c.pictures, c.mines), c.moves) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    HallOfFameSideTwo, HallOfFameRobotReasoning,
    ::testing::Values(ReasoningCase{"nothing open proves nothing", {C, C, C, C, C, C, C}, 2, {}},
                      ReasoningCase{"a 3 beside three covered cells: all mines",
                                    {N3, C, C, C, N2, N2, N1},
                                    3,
                                    {{{2, 0}, true}, {{0, 1}, true}, {{1, 1}, true}}},
                      ReasoningCase{"a 1 beside its flag: the other covered cells are clear",
                                    {N1, F, C, C, N1, C, C},
                                    2,
                                    {{{0, 1}, false}, {{1, 1}, false}, {{2, 2}, false}}},
                      ReasoningCase{"a 1 whose one covered cell lies beside two other 1s",
                                    {C, N1, C, C, N1, C, N1},
                                    3,
                                    {{{1, 1}, true}, {{1, 0}, false}, {{1, 2}, false}}},
                      ReasoningCase{"every mine flagged: the rest is clear",
                                    {C, C, C, C, C, C, F},
                                    1,
                                    {{{1, 0}, false},
                                     {{2, 0}, false},
                                     {{0, 1}, false},
                                     {{1, 1}, false},
                                     {{2, 1}, false},
                                     {{1, 2}, false}}},
                      ReasoningCase{"as many covered cells as mines: all flagged",
                                    {C, C, C, C, C, C, C},
                                    7,
                                    {{{1, 0}, true},
                                     {{2, 0}, true},
                                     {{0, 1}, true},
                                     {{1, 1}, true},
                                     {{2, 1}, true},
                                     {{1, 2}, true},
                                     {{2, 2}, true}}}),
    [](const ::testing::TestParamInfo<ReasoningCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(HallOfFameRobotGuess, PicksTheCellLeastLikelyToHoldAMine) {
    const BoardScreen board(SMALL_SIDE);
    // (1, 0) shows 1 beside three covered cells, 1 in 3 each; the three cells beside no
    // number share the mines left over all six covered cells.
    const BoardReading one = {N1, C, C, C, C, C, C};
    EXPECT_EQ(least_risky_cell(board, one, 1), (Cell{2, 1})) << "1 in 6 away from the 1";
    EXPECT_EQ(least_risky_cell(board, one, 4), (Cell{2, 0})) << "4 in 6 away from the 1";
    // A cell beside several numbers counts with the largest share among them: (2, 0) and
    // (1, 1) are 1 in 3 beside the 1 but 2 in 2 beside the 2 at (2, 1), (1, 2) is 1 in 2 beside
    // the 1 at (2, 2), so (0, 1), 1 in 3, is the one to try.
    const BoardReading shares = {N1, C, C, C, N2, C, N1};
    EXPECT_EQ(least_risky_cell(board, shares, 3), (Cell{0, 1}));
    EXPECT_EQ(least_risky_cell(board, {N1, F, N1, N1, N1, N1, N1}, 1), std::nullopt);
}

} // namespace
