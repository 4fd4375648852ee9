// The game on large desktops: its 800 x 600 picture at a whole-number scale, each pixel a
// k x k block, in a window of 800 k x 600 k; the pointer read back in picture positions and
// drawn at the picture's scale. Depth 24 under openbox, as desktops run.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "robot_player.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;

constexpr int DESKTOP_DEPTH = 24;

// Places of the picture the tests use.
constexpr int ABOUT_OK_X = 395, ABOUT_OK_Y = 407;
constexpr int HALL_OK_X = 260, HALL_OK_Y = 411;
constexpr uint16_t PANEL_COLOUR = 0x0252; // both panels' background
constexpr uint16_t BACKGROUND_COLOUR = 0x43D4;
constexpr int ABOUT_PROBE_X = 210, ABOUT_PROBE_Y = 160;
constexpr int HALL_PROBE_X = 160, HALL_PROBE_Y = 160;
constexpr int HALL_PROBE_2_X = 640, HALL_PROBE_2_Y = 440;
constexpr int EASY_SIDE = 5, EASY_MINES = 10;
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);
// A server resource that keeps the X cursor library from showing colour cursors: the game
// then draws its pointer into the picture.
constexpr const char* DRAWN_POINTER = "Xcursor.core: true\n";
// The hall-of-fame file: Easy's first row's name.
constexpr size_t EASY_FIRST_NAME = 4;

// Picture positions where two raw frames differ, the first of a scale-1 frame (800 x 600)
// and the second of the same frame at scale k, each of whose pixels must be a k x k block of
// the same pixel; `ignore` leaves out picture positions. One line each, up to ten.
std::vector<std::string> block_differences(const std::vector<unsigned long>& shallow,
                                           const std::vector<unsigned long>& scaled, int k,
                                           bool (*ignore)(int, int), size_t* count) {
    std::vector<std::string> lines;
    *count = 0;
    const int width = 800 * k;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (ignore != nullptr && ignore(x, y))
                continue;
            const unsigned long expected = shallow[static_cast<size_t>(y) * 800 + x];
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const unsigned long seen =
                        scaled[static_cast<size_t>(y * k + dy) * width + x * k + dx];
                    if (seen != expected && ++*count <= 10)
                        lines.push_back("(" + std::to_string(x) + ", " + std::to_string(y) +
                                        ") block pixel (" + std::to_string(dx) + ", " +
                                        std::to_string(dy) + ") shows " + std::to_string(seen) +
                                        ", expected " + std::to_string(expected));
                }
        }
    return lines;
}

// Two raw frames of the same size, pixel by pixel, positions of the window; `ignore` takes
// window positions. One line each, up to ten.
std::vector<std::string> raw_differences(const std::vector<unsigned long>& a,
                                         const std::vector<unsigned long>& b, int width,
                                         const std::function<bool(int, int)>& ignore,
                                         size_t* count) {
    std::vector<std::string> lines;
    *count = 0;
    if (a.size() != b.size()) {
        lines.push_back("the frames differ in size");
        *count = 1;
        return lines;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        if (a[i] == b[i] || ignore(x, y))
            continue;
        if (++*count <= 10)
            lines.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                            std::to_string(a[i]) + " then " + std::to_string(b[i]));
    }
    return lines;
}

class DesktopScale : public ::testing::Test {
  protected:
    // A depth-24 server of the given size with openbox, the library's colours read off it.
    void start_desktop(XSession& x, int width, int height) {
        x.set_depth(DESKTOP_DEPTH);
        x.set_screen_size(width, height);
        ASSERT_TRUE(x.start()) << x.error();
        ASSERT_TRUE(x.start_window_manager()) << x.error();
        ASSERT_NO_FATAL_FAILURE(read_colour_conversion(x));
        x.set_colour_conversion(colours_at_depth_24);
    }

    // Starts `game` on `x`'s display with `arguments`, finds its window at `scale` and parks
    // the pointer, seen.
    void start_game(XSession& x, GameProcess& game, int scale,
                    const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(game.copy_datafile()) << game.error();
        LaunchOptions options;
        options.arguments = arguments;
        ASSERT_TRUE(game.start(x.display_name(), options)) << game.error();
        x.set_picture_scale(scale);
        ASSERT_TRUE(x.find_game_window(game.pid()))
            << x.error() << "\ngame running: " << game.running() << "\n"
            << game.stderr_text();
        ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    }

    // The window the window manager holds: its size and the size it asks for.
    void expect_fixed_window(XSession& x, int width, int height) {
        Display* display = x.display();
        const Window window = client_of(display, x.game_window());
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        EXPECT_EQ(attributes.width, width);
        EXPECT_EQ(attributes.height, height);
        XSizeHints size{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display, window, &size, &supplied));
        EXPECT_TRUE((size.flags & PMinSize) && (size.flags & PMaxSize));
        EXPECT_EQ(size.min_width, width);
        EXPECT_EQ(size.min_height, height);
        EXPECT_EQ(size.max_width, width);
        EXPECT_EQ(size.max_height, height);
    }

    void wait_for_pixel(XSession& x, int px, int py, uint16_t colour, const std::string& what) {
        ASSERT_TRUE(wait_until([&] { return x.pixel(px, py) == colour; }))
            << what << ": " << hex16(x.pixel(px, py).value_or(0));
    }

    // The raw frame once two looks in a row agree.
    std::vector<unsigned long> settled_frame(XSession& x) {
        std::vector<unsigned long> frame = x.grab_raw(), last;
        wait_until([&] {
            last = frame;
            frame = x.grab_raw();
            return frame == last;
        });
        return frame;
    }
};

struct DesktopSize {
    int width;
    int height;
    int scale;
};

class DesktopScaleChosen : public DesktopScale,
                           public ::testing::WithParamInterface<DesktopSize> {};

TEST_P(DesktopScaleChosen, TheFirstFrameIsTheScaleOneFrameInBlocks) {
    const DesktopSize size = GetParam();
    XSession large;
    ASSERT_NO_FATAL_FAILURE(start_desktop(large, size.width, size.height));
    GameProcess game;
    ASSERT_NO_FATAL_FAILURE(start_game(large, game, size.scale));
    ASSERT_NO_FATAL_FAILURE(expect_fixed_window(large, 800 * size.scale, 600 * size.scale));
    ASSERT_TRUE(wait_until([&] { return first_frame_drawn(large); })) << "no whole first frame";
    const std::vector<unsigned long> scaled = large.grab_raw();

    XSession usual;
    ASSERT_NO_FATAL_FAILURE(start_desktop(usual, 1024, 768));
    GameProcess game1;
    ASSERT_NO_FATAL_FAILURE(start_game(usual, game1, 1));
    ASSERT_TRUE(wait_until([&] { return first_frame_drawn(usual); })) << "no whole first frame";
    const std::vector<unsigned long> shallow = usual.grab_raw();

    ASSERT_EQ(scaled.size(), 800u * 600u * size.scale * size.scale);
    ASSERT_EQ(shallow.size(), 800u * 600u);
    size_t count = 0;
    const std::vector<std::string> lines =
        block_differences(shallow, scaled, size.scale, timing_dependent, &count);
    EXPECT_EQ(count, 0u) << "pixels that differ:\n" << joined(lines);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopScaleChosen,
                         ::testing::Values(DesktopSize{2560, 1440, 2}, DesktopSize{3840, 2160, 3}),
                         [](const ::testing::TestParamInfo<DesktopSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(DesktopScale, ScaleOneOnALargeDesktopGivesTheUsualWindow) {
    XSession x;
    ASSERT_NO_FATAL_FAILURE(start_desktop(x, 3840, 2160));
    GameProcess game;
    ASSERT_NO_FATAL_FAILURE(start_game(x, game, 1, {"--scale", "1"}));
    ASSERT_NO_FATAL_FAILURE(expect_fixed_window(x, 800, 600));
    ASSERT_NO_FATAL_FAILURE(wait_for_pixel(x, 5, 300, BACKGROUND_COLOUR, "the background"));
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

// The robot plays in picture positions, which the session points at as blocks: every hit
// test of the board and the buttons goes through the game's mapping of the pointer.
TEST_F(DesktopScale, ARobotWinsAtScaleTwoAndThePanelsOpenAndClose) {
    XSession x;
    ASSERT_NO_FATAL_FAILURE(start_desktop(x, 2560, 1440));
    GameProcess game;
    ASSERT_NO_FATAL_FAILURE(start_game(x, game, 2));
    ASSERT_TRUE(x.click_on(EASY_X, EASY_Y)) << x.error();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();

    // About opens over the board and Ok closes it, the board as it was.
    const Picture before = x.grab();
    ASSERT_TRUE(x.click_on(ABOUT_X, ABOUT_Y)) << x.error();
    ASSERT_NO_FATAL_FAILURE(
        wait_for_pixel(x, ABOUT_PROBE_X, ABOUT_PROBE_Y, PANEL_COLOUR, "the about panel"));
    ASSERT_TRUE(x.click_on(ABOUT_OK_X, ABOUT_OK_Y)) << x.error();
    ASSERT_NO_FATAL_FAILURE(wait_for_pixel(x, ABOUT_PROBE_X, ABOUT_PROBE_Y, BACKGROUND_COLOUR,
                                           "the about panel closed"));
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    const Picture after = x.grab();
    ASSERT_FALSE(after.empty());
    int restored_wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x0 = 0; x0 < 800; ++x0)
            restored_wrong += !timing_dependent(x0, y) && after.at(x0, y) != before.at(x0, y);
    EXPECT_EQ(restored_wrong, 0) << "pixels not as they were before the about panel";

    RobotPlayer robot(x, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(hall_panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log();
    ASSERT_TRUE(x.tap_key(XK_k) && x.tap_key(XK_v) && x.tap_key(XK_Return));
    ASSERT_TRUE(wait_until([&] {
        const std::optional<std::vector<uint8_t>> hall = game.read_file("melhores.lvk");
        return hall && hall->size() == 612u &&
               std::string(reinterpret_cast<const char*>(&(*hall)[EASY_FIRST_NAME])) == "kv";
    })) << "the winner's name never reached the hall of fame";
    ASSERT_TRUE(x.click_on(HALL_OK_X, HALL_OK_Y)) << x.error();
    ASSERT_TRUE(wait_until([&] { return !hall_panel_shown(x.grab()); }))
        << "the hall of fame never closed";
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

// Moved over the board and over a panel, then parked again, the pointer leaves every pixel
// as it found it; while it points, it is the library's arrow at the picture's scale. The
// game draws the pointer into the picture itself where the server shows no colour cursors,
// which this server is told; elsewhere it is the window's X cursor (pointer_test.cpp).
TEST_F(DesktopScale, ThePointerLeavesNoStalePixels) {
    constexpr int k = 2;
    XSession x;
    ASSERT_NO_FATAL_FAILURE(start_desktop(x, 2560, 1440));
    ASSERT_TRUE(x.set_resources(DRAWN_POINTER));
    GameProcess game;
    ASSERT_NO_FATAL_FAILURE(start_game(x, game, k));
    // Outside the frame-rate line and the parked pointer's corner, in window positions.
    const auto steady = [](int wx, int wy) { return timing_dependent(wx / k, wy / k); };

    const auto sweep = [&](int left, int top, int right, int bottom) {
        std::vector<std::pair<int, int>> path;
        for (int y = top; y <= bottom; y += 37)
            for (int x0 = left; x0 <= right; x0 += 3)
                path.push_back({x0, y});
        return path;
    };
    for (const bool over_panel : {false, true}) {
        if (over_panel) {
            ASSERT_TRUE(x.click_on(ABOUT_X, ABOUT_Y)) << x.error();
            ASSERT_NO_FATAL_FAILURE(
                wait_for_pixel(x, ABOUT_PROBE_X, ABOUT_PROBE_Y, PANEL_COLOUR, "the about panel"));
            ASSERT_TRUE(x.park_pointer_seen()) << x.error();
        }
        const std::vector<unsigned long> parked = settled_frame(x);
        // The arrow, drawn where it points, is made of k x k blocks.
        const int px = over_panel ? 300 : 420, py = over_panel ? 200 : 300;
        ASSERT_TRUE(x.point_at(px, py)) << x.error();
        const std::vector<unsigned long> pointing = x.grab_raw();
        ASSERT_EQ(pointing.size(), 800u * 600u * k * k);
        for (int y = py - 1; y < py + 15; ++y)
            for (int x0 = px - 1; x0 < px + 9; ++x0) {
                const size_t first = static_cast<size_t>(y * k) * 800 * k + x0 * k;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        ASSERT_EQ(pointing[first + static_cast<size_t>(dy) * 800 * k + dx],
                                  pointing[first])
                            << "the arrow at (" << x0 << ", " << y << ") is not one block";
            }
        // With the left button held, what lies under the pointer is drawn again as it goes:
        // the cells pressed in and out, the panel's Ok button sunk and raised. The button is
        // let go off the board and off the button, where it does nothing.
        if (over_panel) {
            ASSERT_TRUE(x.point_at(ABOUT_OK_X, ABOUT_OK_Y)) << x.error();
        }
        x.press_button(1);
        ASSERT_TRUE(x.move_pointer_through(over_panel ? sweep(200, 150, 600, 380)
                                                      : sweep(250, 150, 560, 560)));
        ASSERT_TRUE(x.point_at(250, over_panel ? 430 : 585)) << x.error();
        x.release_button(1);
        ASSERT_TRUE(x.park_pointer_seen()) << x.error();
        const std::vector<unsigned long> after = settled_frame(x);
        size_t count = 0;
        const std::vector<std::string> lines =
            raw_differences(parked, after, 800 * k, steady, &count);
        EXPECT_EQ(count, 0u) << (over_panel ? "over the panel" : "over the board")
                             << ", pixels that differ:\n"
                             << joined(lines);
    }
}

// A cell that opens under the pointer, which then moves away: where the arrow stood the cell
// shows its new face, not a piece of the old one that the arrow covered (a pointer the game
// draws, as above).
TEST_F(DesktopScale, ACellOpenedUnderThePointerKeepsNoPieceOfItsOldFace) {
    constexpr int k = 2, MEDIUM_SIDE = 10, MEDIUM_MINES = 50;
    XSession x;
    ASSERT_NO_FATAL_FAILURE(start_desktop(x, 2560, 1440));
    ASSERT_TRUE(x.set_resources(DRAWN_POINTER));
    GameProcess game;
    ASSERT_NO_FATAL_FAILURE(start_game(x, game, k));
    RobotPlayer robot(x, MEDIUM_SIDE, MEDIUM_MINES);
    const BoardScreen board(MEDIUM_SIDE);
    const std::vector<Cell>& cells = board.cells();
    for (const size_t index : {cells.size() / 2, cells.size() / 3, cells.size() / 5}) {
        const std::optional<BoardReading> before = robot.read(x.grab());
        ASSERT_TRUE(before) << "a cell shows no known picture";
        if ((*before)[index] != PICTURE_COVERED)
            continue; // opened by an earlier flood
        int cx = 0, cy = 0;
        board.centre(cells[index], cx, cy);
        ASSERT_TRUE(x.click_on(cx, cy)) << x.error();
        ASSERT_TRUE(x.park_pointer_seen()) << x.error();
        std::optional<BoardReading> after;
        // The cell opens in the next frame or two; what stays unknown for long is a stale piece.
        ASSERT_TRUE(wait_until(
            [&] {
                after = robot.read(x.grab());
                return after && (*after)[index] != PICTURE_COVERED;
            },
            2s))
            << "after the pointer left cell " << index << ", a cell shows no known picture";
        EXPECT_TRUE(is_open_picture((*after)[index]) || (*after)[index] == PICTURE_MINE)
            << "cell " << index;
        if ((*after)[index] == PICTURE_MINE)
            break; // a lost game ignores the board from here on
    }
}

} // namespace

namespace {

// On a depth-30 server (10 bits a colour) the library lays 16-bit pixels out with blue in the
// high bits; the game's colours must still come out as at depth 24, not with red and blue
// changed over.
TEST_F(DesktopScale, AtDepthThirtyTheColoursAreTheColoursOfDepthTwentyFour) {
    XSession deep;
    deep.set_depth(30);
    ASSERT_TRUE(deep.start()) << deep.error();
    ASSERT_TRUE(deep.start_window_manager()) << deep.error();
    GameProcess game;
    // The window is found by its background, read back to 5-6-5 from the visual's masks.
    ASSERT_NO_FATAL_FAILURE(start_game(deep, game, 1));
    const RgbPicture ten_bits = deep.grab_rgb();

    XSession usual;
    ASSERT_NO_FATAL_FAILURE(start_desktop(usual, 1024, 768));
    GameProcess game24;
    ASSERT_NO_FATAL_FAILURE(start_game(usual, game24, 1));
    const RgbPicture eight_bits = usual.grab_rgb();

    ASSERT_EQ(ten_bits.pixels.size(), 800u * 600u);
    ASSERT_EQ(eight_bits.pixels.size(), 800u * 600u);
    EXPECT_EQ(ten_bits.at(5, 300), 0x4279A5u) << "the background";
    size_t count = 0;
    std::vector<std::string> lines;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (timing_dependent(x, y))
                continue;
            const uint32_t a = ten_bits.at(x, y), b = eight_bits.at(x, y);
            bool close = true;
            for (int shift : {16, 8, 0}) {
                const int d =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                close = close && d >= -1 && d <= 1;
            }
            if (!close && ++count <= 10) {
                char line[80];
                std::snprintf(line, sizeof line, "(%d, %d) 0x%06X at depth 30, 0x%06X at 24", x, y,
                              a, b);
                lines.push_back(line);
            }
        }
    EXPECT_EQ(count, 0u) << "pixels that differ:\n" << joined(lines);
}

} // namespace
