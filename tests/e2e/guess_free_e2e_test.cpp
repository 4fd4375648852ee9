// The mode of boards that need no guessing in the real window: G turns it on and off (the
// panel line, a new board, and without it the screen as it was), it lasts from run to run in
// logica.lvk, a robot that plays only what the game's solver proves wins a game in it, and
// the winner's name goes to the mode's table, never to melhores.lvk.
#include <X11/keysym.h>
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game_screen.h"
#include "robot_player.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t BACKGROUND = 0x43D4;
constexpr uint16_t PANEL = 0x0252;
constexpr uint16_t TITLE_EASY = 0x564A;
constexpr int TEXT_FONT = 1;

// The line under the count line, and the box it may take.
constexpr int MODE_LINE_X = 570, MODE_LINE_Y = 125;
constexpr int MODE_BOX_TOP = 121, MODE_BOX_BOTTOM = 138;
// The frame-rate lines change on their own; the parked cursor covers 798..799, 598..599.
constexpr int RATE_LEFT = 720, RATE_TOP = 580;

constexpr int MEDIUM_SIDE = 10;
constexpr int EASY_SIDE = 5, EASY_MINES = 10;
constexpr int HEROES_X = 54, HEROES_Y = 69; // the Heroes button at (20, 40), radius 34
constexpr int OK_X = 260, OK_Y = 411;       // the panel's Ok, at (235, 390), radius 25
constexpr uint16_t PANEL_BUTTON_FACE = 0x954C;

// logica.lvk: the mode (4 bytes), then melhores.lvk's three tables of 204 bytes.
constexpr size_t MODE_FILE_SIZE = 616;
size_t name_offset(int table, int row) {
    return 4 + 204 * static_cast<size_t>(table) + 4 + 20 * static_cast<size_t>(row);
}

std::vector<ExpectedPixel> mode_line(const std::string& text) {
    return text_pixels(text, MODE_LINE_X, MODE_LINE_Y, TEXT_FONT, 200);
}

// The pixels where the mode line would be, all background: no line.
std::vector<ExpectedPixel> no_mode_line() {
    std::vector<ExpectedPixel> expected;
    for (int y = MODE_BOX_TOP; y <= MODE_BOX_BOTTOM; ++y)
        for (int x = 560; x < 800; ++x)
            expected.push_back({x, y, BACKGROUND, "no mode line"});
    return expected;
}

bool outside(int x, int y, bool skip_mode_line) {
    if (x >= RATE_LEFT && y >= RATE_TOP)
        return false;
    return !(skip_mode_line && y >= MODE_BOX_TOP && y <= MODE_BOX_BOTTOM && x >= 560);
}

// The pixels of `a` and `b` that differ, out of the frame-rate corner (and the mode line's
// box when asked); a few of them described for a failure message.
std::vector<std::string> differences(const Picture& a, const Picture& b, bool skip_mode_line) {
    std::vector<std::string> found;
    int count = 0;
    for (int y = 0; y < WINDOW_HEIGHT; ++y)
        for (int x = 0; x < WINDOW_WIDTH; ++x)
            if (outside(x, y, skip_mode_line) && a.at(x, y) != b.at(x, y) && ++count <= 8)
                found.push_back("(" + std::to_string(x) + ", " + std::to_string(y) +
                                "): " + hex16(a.at(x, y)) + " then " + hex16(b.at(x, y)));
    if (count > 8)
        found.push_back(std::to_string(count) + " pixels in all");
    return found;
}

bool panel_shown(const Picture& window) {
    return !window.empty() && window.at(160, 160) == PANEL && window.at(640, 440) == PANEL;
}

// The title of the hall-of-fame panel, centred over the panel's colour.
std::vector<ExpectedPixel> title_pixels(const std::string& text) {
    FONT* f = static_cast<FONT*>(reference_datafile()[TEXT_FONT].dat);
    BITMAP* b = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    clear_to_color(b, PANEL);
    set_uformat(U_ASCII);
    textout_centre_ex(b, f, text.c_str(), 400, 165, TITLE_EASY, -1);
    std::vector<ExpectedPixel> expected;
    for (int y = 163; y < 178; ++y)
        for (int x = 160; x < 640; ++x)
            expected.push_back({x, y, static_cast<uint16_t>(getpixel(b, x, y)), "title " + text});
    destroy_bitmap(b);
    return expected;
}

class GuessFreeWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(reference_datafile(), nullptr);
        ASSERT_TRUE(x_.start()) << x_.error();
    }

    void start(GameProcess& game) {
        std::string why;
        ASSERT_TRUE(start_game_window(x_, game, why)) << why;
    }

    bool board_covered(int side) { return e2e::board_covered(x_.grab(), side); }

    void expect_screen(const std::vector<ExpectedPixel>& expected, const std::string& when) {
        const std::vector<std::string> wrong = x_.wait_for_pixels(expected);
        EXPECT_TRUE(wrong.empty()) << when << ":\n" << joined(wrong);
    }

    // The mode as logica.lvk holds it: 1 on, 0 off, nothing without a whole file.
    std::optional<int> mode_in_file(GameProcess& game) {
        const std::optional<Bytes> file = game.read_file("logica.lvk");
        if (!file || file->size() != MODE_FILE_SIZE)
            return std::nullopt;
        return (*file)[0] | (*file)[1] << 8 | (*file)[2] << 16 | (*file)[3] << 24;
    }

    void click(int x, int y) {
        ASSERT_TRUE(x_.click_on(x, y)) << "the cursor never showed at (" << x << ", " << y << ")";
        ASSERT_TRUE(x_.park_pointer_seen());
    }

    void close_panel() {
        ASSERT_TRUE(wait_until([&] {
            const std::optional<uint16_t> p = x_.pixel(OK_X - 21, OK_Y);
            return p && *p == PANEL_BUTTON_FACE;
        })) << "the panel's Ok never showed";
        ASSERT_NO_FATAL_FAILURE(click(OK_X, OK_Y));
        ASSERT_TRUE(wait_until([&] { return x_.pixel(160, 160) == BACKGROUND; }))
            << "the panel did not close";
    }

    void quit(GameProcess& game) {
        const std::optional<ExitStatus> status = quit_with_escape(x_, game);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    }

    XSession x_;
    GameProcess game_;
};

TEST_F(GuessFreeWindow, GTurnsTheModeOnAndOffAndTheModeLastsFromRunToRun) {
    ASSERT_NO_FATAL_FAILURE(start(game_));
    ASSERT_TRUE(wait_until([&] { return board_covered(MEDIUM_SIDE); })) << "no covered board";
    expect_screen(no_mode_line(), "at start");
    const Picture before = x_.grab();
    ASSERT_FALSE(before.empty());

    // A board in play: G ends it, like every change of a setting.
    const BoardScreen board(MEDIUM_SIDE);
    int cx = 0, cy = 0;
    board.centre({9, 9}, cx, cy);
    ASSERT_NO_FATAL_FAILURE(click(cx, cy));
    ASSERT_TRUE(wait_until([&] { return board.shown(x_.grab(), {9, 9}) != PICTURE_COVERED; }));

    ASSERT_TRUE(x_.tap_key(XK_g));
    expect_screen(mode_line("No guessing"), "after G");
    ASSERT_TRUE(wait_until([&] { return board_covered(MEDIUM_SIDE); })) << "no new board after G";
    expect_screen(clock_pixels("0'00\"00"), "the new board's clock");
    // Nothing else on the screen changed: the line is the mode's only mark.
    std::vector<std::string> changed = differences(before, x_.grab(), true);
    EXPECT_TRUE(changed.empty()) << "with the mode on:\n" << joined(changed);
    ASSERT_TRUE(wait_until([&] { return mode_in_file(game_) == 1; })) << "logica.lvk: not on";

    // Off again: the screen of a game that never had the mode, pixel for pixel.
    ASSERT_TRUE(x_.tap_key(XK_g));
    expect_screen(no_mode_line(), "after the second G");
    ASSERT_TRUE(wait_until([&] { return differences(before, x_.grab(), false).empty(); }))
        << "with the mode off:\n"
        << joined(differences(before, x_.grab(), false));
    ASSERT_TRUE(wait_until([&] { return mode_in_file(game_) == 0; })) << "logica.lvk: not off";

    // On, and the next run starts in the mode.
    ASSERT_TRUE(x_.tap_key(XK_g));
    expect_screen(mode_line("No guessing"), "after the third G");
    ASSERT_NO_FATAL_FAILURE(quit(game_));
    const std::optional<Bytes> mode_file = game_.read_file("logica.lvk");
    const std::optional<Bytes> preferences = game_.read_file("prefere.lvk");
    ASSERT_TRUE(mode_file && preferences);
    EXPECT_EQ(mode_file->size(), MODE_FILE_SIZE);
    EXPECT_EQ(preferences->size(), 17u) << "prefere.lvk keeps its size";
    EXPECT_FALSE(game_.file_exists("melhores.lvk"));

    GameProcess again;
    ASSERT_TRUE(again.write_file("logica.lvk", *mode_file)) << again.error();
    ASSERT_TRUE(again.write_file("prefere.lvk", *preferences)) << again.error();
    ASSERT_NO_FATAL_FAILURE(start(again));
    ASSERT_TRUE(wait_until([&] { return board_covered(MEDIUM_SIDE); })) << "no board next run";
    expect_screen(mode_line("No guessing"), "in the next run");
    ASSERT_NO_FATAL_FAILURE(quit(again));
    EXPECT_EQ(again.read_file("logica.lvk"), mode_file) << "quitting rewrote logica.lvk";
}

TEST_F(GuessFreeWindow, ARobotWinsWithoutAGuessAndItsNameGoesToTheModesTable) {
    ASSERT_NO_FATAL_FAILURE(start(game_));
    ASSERT_TRUE(wait_until([&] { return board_covered(MEDIUM_SIDE); })) << "no covered board";
    ASSERT_TRUE(x_.tap_key(XK_g));
    expect_screen(mode_line("No guessing"), "after G");
    ASSERT_NO_FATAL_FAILURE(click(EASY_X, EASY_Y));
    ASSERT_TRUE(wait_until([&] { return board_covered(EASY_SIDE); })) << "no Easy board";
    expect_screen(mode_line("No guessing"), "on the Easy board");

    // The robot uncovers only what the game's own solver proves from the screen.
    RobotPlayer robot(x_, EASY_SIDE, EASY_MINES, RobotRules::SOLVER);
    ASSERT_TRUE(robot.play_until_won(panel_shown, std::chrono::minutes(3)))
        << "no win seen:\n"
        << robot.log() << game_.stderr_text();
    EXPECT_EQ(robot.games(), 1) << robot.log();
    EXPECT_EQ(robot.losses(), 0) << robot.log();
    EXPECT_EQ(robot.first_clicks(), 1) << robot.log();
    EXPECT_EQ(robot.guesses(), 0) << robot.log();
    expect_screen(mode_line("No guessing"), "after the win"); // not "may need a guess"

    // The mode's own table opens on the new row.
    expect_screen(title_pixels("Hall of fame, no guessing (easy)"), "the panel after the win");
    for (const unsigned long key : {XK_l, XK_o, XK_g, XK_i, XK_c})
        ASSERT_TRUE(x_.tap_key(key));
    ASSERT_TRUE(x_.tap_key(XK_Return));
    std::optional<Bytes> file;
    ASSERT_TRUE(wait_until([&] {
        file = game_.read_file("logica.lvk");
        return file && file->size() == MODE_FILE_SIZE &&
               std::memcmp(&(*file)[name_offset(0, 0)], "logic", 6) == 0;
    })) << "the name never reached logica.lvk";
    EXPECT_EQ((*file)[0], 1);
    EXPECT_FALSE(game_.file_exists("melhores.lvk")) << "a win in the mode wrote melhores.lvk";
    ASSERT_NO_FATAL_FAILURE(close_panel());

    // Heroes shows the table of the mode in force.
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    expect_screen(title_pixels("Hall of fame, no guessing (easy)"), "Heroes in the mode");
    ASSERT_NO_FATAL_FAILURE(close_panel());
    ASSERT_TRUE(x_.tap_key(XK_g));
    expect_screen(no_mode_line(), "the mode off");
    ASSERT_NO_FATAL_FAILURE(click(HEROES_X, HEROES_Y));
    expect_screen(title_pixels("Hall of fame (easy)"), "Heroes out of the mode");
    ASSERT_NO_FATAL_FAILURE(close_panel());
    ASSERT_NO_FATAL_FAILURE(quit(game_));
    EXPECT_FALSE(game_.file_exists("melhores.lvk"));
}

} // namespace
