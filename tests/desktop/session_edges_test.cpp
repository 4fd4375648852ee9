// The game's window among the desktop's processes, and the end of a session that takes the X
// server down under the game: the window tells which process and machine it belongs to, and a
// lost display still keeps the settings changed in the run.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "robot_player.h"
#include "services/display_loss.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;

constexpr int DESKTOP_DEPTH = 24;
constexpr int EASY_SIDE = 5, EASY_MINES = 10;
// Plenty for an Easy game or several on a loaded machine.
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);
// The hall-of-fame file: three records of 204 bytes (order, then ten rows of a 16-byte name
// and a 32-bit value); Easy's is the first.
constexpr size_t HALL_OF_FAME_SIZE = 612, EASY_FIRST_NAME = 4, EASY_FIRST_VALUE = 20;
// Easy chosen: difficulty 1, side 5, mines 10, retrace wait on, English.
const std::vector<uint8_t> EASY_PREFERENCES = {1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0};

class DesktopSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(x_.start_window_manager()) << x_.error();
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
        ASSERT_TRUE(game_.start(x_.display_name())) << game_.error();
        ASSERT_TRUE(x_.find_window_of(game_.pid())) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    XSession x_{DESKTOP_DEPTH};
    GameProcess game_;
};

TEST_F(DesktopSession, TheWindowNamesItsProcessAndItsMachine) {
    Display* display = x_.display();
    const Window client = client_of(display, x_.game_window());
    ASSERT_TRUE(is_managed(display, client));
    const std::vector<unsigned long> pid = cardinal_property(display, client, "_NET_WM_PID");
    ASSERT_EQ(pid.size(), 1u) << "no _NET_WM_PID";
    EXPECT_EQ(pid[0], static_cast<unsigned long>(game_.pid()));
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(text_property(display, client, "WM_CLIENT_MACHINE"), std::string(host));
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
}

TEST_F(DesktopSession, ALostDisplayKeepsTheChangedSettingAndEndsWithStatusOne) {
    ASSERT_TRUE(x_.click_on(EASY_X, EASY_Y)) << x_.error();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    ASSERT_TRUE(wait_until([&] { return shows_small_board(x_); })) << "no Easy board";
    ASSERT_FALSE(game_.file_exists("prefere.lvk")) << "saved before the end";

    ASSERT_TRUE(x_.kill_server()) << x_.error();
    const std::optional<ExitStatus> status = game_.wait_exit();
    ASSERT_TRUE(status) << "the game outlived its display";
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    EXPECT_NE(game_.stderr_text().find(DISPLAY_LOST_TEXT), std::string::npos)
        << "standard error: " << game_.stderr_text();
    EXPECT_EQ(game_.read_file("prefere.lvk"), EASY_PREFERENCES);
}

// The X server killed while a winner types a name (a session ended without warning its
// clients): the record is kept as it stands, the name typed so far and the won time, with the
// settings, and the game ends with status 1.
TEST_F(DesktopSession, ALostDisplayDuringTheNameEntryKeepsTheRecordAsTyped) {
    // The robot reads the board in the game's colours. The colours are read off a window of
    // their own, after which the game's is looked for again.
    ASSERT_NO_FATAL_FAILURE(read_colour_conversion(x_));
    x_.set_colour_conversion(colours_at_depth_24);
    ASSERT_TRUE(x_.find_game_window(game_.pid())) << x_.error();
    ASSERT_TRUE(x_.click_on(EASY_X, EASY_Y)) << x_.error();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    ASSERT_TRUE(wait_until([&] { return shows_small_board(x_); })) << "no Easy board";
    RobotPlayer robot(x_, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(hall_panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log();
    ASSERT_TRUE(x_.tap_key(XK_a) && x_.tap_key(XK_b));
    ASSERT_TRUE(wait_until([&] { return second_name_letter_shown(x_); }))
        << "the typed name never showed";
    ASSERT_FALSE(game_.file_exists("melhores.lvk")) << "saved before the name was entered";

    ASSERT_TRUE(x_.kill_server()) << x_.error();
    const std::optional<ExitStatus> status = game_.wait_exit();
    ASSERT_TRUE(status) << "the game outlived its display";
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    EXPECT_NE(game_.stderr_text().find(DISPLAY_LOST_TEXT), std::string::npos)
        << "standard error: " << game_.stderr_text();
    EXPECT_EQ(game_.read_file("prefere.lvk"), EASY_PREFERENCES);
    const std::optional<std::vector<uint8_t>> hall = game_.read_file("melhores.lvk");
    ASSERT_TRUE(hall && hall->size() == HALL_OF_FAME_SIZE) << "no hall of fame saved";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*hall)[EASY_FIRST_NAME])), "ab");
    const int32_t time = static_cast<int32_t>(
        (*hall)[EASY_FIRST_VALUE] | (*hall)[EASY_FIRST_VALUE + 1] << 8 |
        (*hall)[EASY_FIRST_VALUE + 2] << 16 | uint32_t{(*hall)[EASY_FIRST_VALUE + 3]} << 24);
    EXPECT_GT(time, 0);
    EXPECT_LT(time, 29999) << "the won time is not in the first row";
}

} // namespace
