// The game started for real under a private X server: the first screen, and the ways start-up
// fails.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "board/board.h"
#include "view/hexagon.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr uint16_t BACKGROUND = 0x43D4;
constexpr uint16_t MASK = 0xF81F;

// Datafile objects.
constexpr int COVERED_CELL_PICTURE = 3;
constexpr int RULER_FONT = 18;

// A fresh directory means medium difficulty: side 10, the board's cell (0, 0) at (210, 181).
constexpr int SIDE = 10;
constexpr int BOARD_LEFT = 210;
constexpr int BOARD_TOP = 181;

// The side ruler: radius-5 hexagons ten pixels apart from (645, 24), numbered in 0x5285.
constexpr int RULER_LEFT = 645;
constexpr int RULER_TOP = 24;
constexpr int RULER_STEP = 10;
constexpr int RULER_TEXT_TOP = 26;
constexpr uint16_t RULER_DIGIT_COLOUR = 0x5285;
constexpr uint16_t RULER_HIGHLIGHT = 0xCE4F;  // (25, 50, 15)
constexpr uint16_t RULER_SOFT_LIGHT = 0xAD4B; // (21, 42, 11)
constexpr uint16_t RULER_SHADOW = 0x5AC1;     // (11, 22, 1)
constexpr uint16_t RULER_FACE = 0xA50A;       // (20, 40, 10)

struct Point {
    int x;
    int y;
};

Point corner(int x, int y) {
    return {BOARD_LEFT + 20 * x + 10 * (y % 2), BOARD_TOP + 17 * y};
}

// A cell covers columns 0..19 of its corner and, in column k, rows d..21-d, d = |k - 10| / 2.
bool in_cell_area(int dx, int dy) {
    if (dx < 0 || dx > 19)
        return false;
    const int d = std::abs(dx - 10) / 2;
    return dy >= d && dy <= 21 - d;
}

// How many cells of the side-10 board cover the screen pixel (sx, sy).
int cells_covering(int sx, int sy) {
    int count = 0;
    for (int y = 0; y <= 2 * SIDE - 2; ++y) {
        for (int x = row_first(SIDE, y); x <= row_last(SIDE, y); ++x) {
            const Point c = corner(x, y);
            if (in_cell_area(sx - c.x, sy - c.y))
                ++count;
        }
    }
    return count;
}

uint16_t bitmap_pixel(BITMAP* bitmap, int x, int y) {
    return static_cast<uint16_t>(getpixel(bitmap, x, y));
}

// A started game on its own X server, with lorvenk.dat in its working directory; the
// pointer parked where the drawn cursor covers nothing compared.
class StartupScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = reference_datafile();
        ASSERT_NE(data_, nullptr) << "cannot load " LORVENK_DAT_PATH;
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
        ASSERT_TRUE(game_.start(x_.display_name())) << game_.error();
        ASSERT_TRUE(x_.find_game_window(game_.pid()))
            << x_.error() << "; game running: " << game_.running() << "\n"
            << game_.stderr_text();
        ASSERT_TRUE(x_.park_pointer());
    }

    // Waits until the window shows every expected pixel, then reports what differs.
    void expect_screen(const std::vector<ExpectedPixel>& expected) {
        const std::vector<std::string> wrong = x_.wait_for_pixels(expected);
        EXPECT_TRUE(wrong.empty()) << "the window differs:\n" << joined(wrong);
        EXPECT_TRUE(game_.running()) << "the game ended: " << game_.stderr_text();
    }

    DATAFILE* data_ = nullptr;
    XSession x_;
    GameProcess game_;
};

TEST_F(StartupScreen, ShowsTheCoveredBoardOfSideTen) {
    ASSERT_EQ(data_[COVERED_CELL_PICTURE].type, DAT_BITMAP);
    BITMAP* covered = static_cast<BITMAP*>(data_[COVERED_CELL_PICTURE].dat);
    ASSERT_GE(covered->w, 20);
    ASSERT_GE(covered->h, 22);

    // The six corners of the board, its centre and a few cells between.
    const Point cells[] = {{5, 0}, {14, 0}, {0, 9},  {18, 9},  {5, 18}, {14, 18},
                           {9, 9}, {4, 1},  {10, 4}, {13, 13}, {17, 10}};
    std::vector<ExpectedPixel> expected;
    for (const Point cell : cells) {
        ASSERT_GE(cell.x, row_first(SIDE, cell.y));
        ASSERT_LE(cell.x, row_last(SIDE, cell.y));
        const Point c = corner(cell.x, cell.y);
        const std::string what =
            "cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
        size_t compared = 0;
        // Every pixel of the cell's area that no neighbour shares: the covered picture, or
        // the background where the picture is transparent.
        for (int dy = 0; dy < 22; ++dy) {
            for (int dx = 0; dx < 20; ++dx) {
                if (!in_cell_area(dx, dy) || cells_covering(c.x + dx, c.y + dy) != 1)
                    continue;
                const uint16_t p = bitmap_pixel(covered, dx, dy);
                expected.push_back({c.x + dx, c.y + dy, p == MASK ? BACKGROUND : p, what});
                ++compared;
            }
        }
        ASSERT_GT(compared, 300u) << what;
        // Just outside the cell, where no board cell reaches: the background.
        const Point around[] = {
            {c.x + 10, c.y - 1}, {c.x + 10, c.y + 22}, {c.x - 1, c.y + 10}, {c.x + 20, c.y + 10}};
        for (const Point p : around)
            if (cells_covering(p.x, p.y) == 0)
                expected.push_back({p.x, p.y, BACKGROUND, "outside the board near " + what});
    }
    // The board's extreme pixels: x 220..599, y 181..508.
    for (const Point p : {Point{219, 344}, Point{600, 344}, Point{320, 180}, Point{320, 509}}) {
        ASSERT_EQ(cells_covering(p.x, p.y), 0);
        expected.push_back({p.x, p.y, BACKGROUND, "beyond the board's edge"});
    }
    expect_screen(expected);
}

TEST_F(StartupScreen, ShowsTheSideRulerWithTenNumberedHexagons) {
    ASSERT_EQ(data_[RULER_FONT].type, DAT_FONT);
    FONT* ruler_font = static_cast<FONT*>(data_[RULER_FONT].dat);

    // The ruler as it should look: ten raised hexagons, each numbered on top.
    BITMAP* reference = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    BITMAP* digits = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(digits, nullptr);
    clear_to_color(reference, BACKGROUND);
    clear_to_color(digits, MASK);
    for (int i = 0; i < SIDE; ++i) {
        const int x = RULER_LEFT + RULER_STEP * i;
        draw_hex_raised(reference, x, RULER_TOP, 5, 20, 40, 10);
        char number[4];
        std::snprintf(number, sizeof number, "%2d", i + 1);
        textout_ex(reference, ruler_font, number, x, RULER_TEXT_TOP, RULER_DIGIT_COLOUR, -1);
        textout_ex(digits, ruler_font, number, x, RULER_TEXT_TOP, RULER_DIGIT_COLOUR, -1);
    }
    const auto inked = [&](int x, int y) { return bitmap_pixel(digits, x, y) != MASK; };

    std::vector<ExpectedPixel> expected;
    // The whole strip, the place of an eleventh hexagon included.
    const int bottom = std::max(RULER_TOP + 10, RULER_TEXT_TOP + text_height(ruler_font) - 1);
    for (int y = RULER_TOP; y <= bottom; ++y)
        for (int x = RULER_LEFT; x < RULER_LEFT + 11 * RULER_STEP; ++x)
            expected.push_back({x, y, bitmap_pixel(reference, x, y), "ruler"});

    // The first hexagon, stroke by stroke, where no digit covers it.
    std::vector<ExpectedPixel> first;
    for (int y = 26; y <= 30; ++y)
        first.push_back({645, y, RULER_HIGHLIGHT, "left side"});
    first.push_back({649, 24, RULER_HIGHLIGHT, "top of the upper-left edge"});
    first.push_back({650, 24, RULER_SOFT_LIGHT, "top of the upper-right edge"});
    for (int y = 26; y <= 31; ++y)
        first.push_back({654, y, RULER_SHADOW, "right side"});
    first.push_back({650, 34, RULER_SHADOW, "bottom of the lower-right edge"});
    first.push_back({649, 34, RULER_SOFT_LIGHT, "bottom of the lower-left edge"});
    first.push_back({645, 31, RULER_SOFT_LIGHT, "end of the lower-left edge"});
    for (const Point p : {Point{646, 28}, Point{646, 29}, Point{646, 30}, Point{653, 28},
                          Point{653, 29}, Point{653, 30}, Point{649, 26}, Point{650, 26},
                          Point{649, 32}, Point{650, 32}, Point{648, 29}, Point{651, 29}})
        first.push_back({p.x, p.y, RULER_FACE, "face"});
    std::erase_if(first, [&](const ExpectedPixel& e) { return inked(e.x, e.y); });
    ASSERT_GE(std::count_if(first.begin(), first.end(),
                            [](const ExpectedPixel& e) { return e.what == "face"; }),
              3)
        << "the digits cover nearly the whole face";
    expected.insert(expected.end(), first.begin(), first.end());

    // No eleventh hexagon: its outline columns stay background where "10" does not reach.
    for (int y = 26; y <= 31; ++y)
        for (const int x : {745, 754})
            if (!inked(x, y))
                expected.push_back({x, y, BACKGROUND, "place of an eleventh hexagon"});

    destroy_bitmap(reference);
    destroy_bitmap(digits);
    expect_screen(expected);
}

TEST_F(StartupScreen, EscapeEndsWithStatusZeroAndSavesTheDefaultPreferences) {
    // Wait for the board, so that the frame loop is polling the keys.
    BITMAP* covered = static_cast<BITMAP*>(data_[COVERED_CELL_PICTURE].dat);
    const Point centre = corner(9, 9);
    std::vector<ExpectedPixel> board;
    for (int dx = 5; dx < 15; ++dx)
        board.push_back({centre.x + dx, centre.y + 11, bitmap_pixel(covered, dx, 11), "centre"});
    const std::vector<std::string> wrong = x_.wait_for_pixels(board);
    ASSERT_TRUE(wrong.empty()) << joined(wrong);

    // Held until the game has ended: the frame loop reads the key as it is at each poll.
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);

    // Medium, side 10, 50 mines, retrace wait on, English: 17 bytes, little-endian.
    const std::vector<uint8_t> defaults = {2, 0, 0, 0, 10, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(game_.read_file("prefere.lvk"), defaults);
    EXPECT_FALSE(game_.file_exists("melhores.lvk")) << "quitting does not write the hall of fame";
}

bool is_xmessage(const ProcessInfo& process) {
    if (process.arguments.empty())
        return false;
    const std::string& program = process.arguments[0];
    const size_t slash = program.rfind('/');
    return program.substr(slash == std::string::npos ? 0 : slash + 1) == "xmessage";
}

TEST(StartupFailure, WithoutTheDatafileShowsAMessageAndExitsWithStatusOne) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    GameProcess game; // nothing in its directory
    ASSERT_TRUE(game.start(x.display_name())) << game.error();

    std::vector<ProcessInfo> message_boxes;
    const bool shown = wait_until([&] {
        message_boxes.clear();
        for (const ProcessInfo& process : game.descendants())
            if (is_xmessage(process))
                message_boxes.push_back(process);
        return !message_boxes.empty() || !game.running();
    });
    ASSERT_TRUE(shown) << "neither a message box nor an exit";
    ASSERT_EQ(message_boxes.size(), 1u) << "game running: " << game.running() << "; stderr:\n"
                                        << game.stderr_text();
    const ProcessInfo& box = message_boxes[0];
    EXPECT_EQ(box.parent, game.pid());
    EXPECT_TRUE(std::any_of(box.arguments.begin() + 1, box.arguments.end(),
                            [](const std::string& argument) {
                                return argument.find("lorvenk.dat couldn't be loaded.") !=
                                       std::string::npos;
                            }))
        << "xmessage arguments: " << ::testing::PrintToString(box.arguments);

    // The game waits for the message to be dismissed.
    EXPECT_TRUE(game.running());
    ASSERT_EQ(kill(box.pid, SIGTERM), 0);
    const std::optional<ExitStatus> status = game.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the game did not end after the message";
    EXPECT_TRUE(status->exited) << describe(*status);
    EXPECT_EQ(status->code, 1) << describe(*status);
}

TEST(StartupFailure, WithoutADisplayExplainsOnStderrAndExitsWithStatusOne) {
    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    ASSERT_TRUE(game.start("")) << game.error(); // no DISPLAY at all

    const std::optional<ExitStatus> status = game.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the game is still running without a display";
    EXPECT_TRUE(status->exited) << describe(*status);
    EXPECT_EQ(status->code, 1) << describe(*status);

    std::string message = game.stderr_text();
    std::transform(message.begin(), message.end(), message.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(message.find("display"), std::string::npos)
        << "stderr should say that there is no display: \"" << game.stderr_text() << "\"";
    // The library has no error text of its own here: no empty brackets for it.
    EXPECT_EQ(message.find("()"), std::string::npos) << game.stderr_text();
}

} // namespace
