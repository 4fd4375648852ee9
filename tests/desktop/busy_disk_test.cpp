// The ending signals beside another program that keeps the disk busy: the game still ends
// within half a second, since its folder is on a memory file system, and saves its settings.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int DESKTOP_DEPTH = 24;
constexpr auto SIGNAL_DEADLINE = 500ms;
// Easy chosen: difficulty 1, side 5, mines 10, retrace wait on, English.
const std::vector<uint8_t> EASY_PREFERENCES = {1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0};
// The disk the tests run on otherwise.
constexpr const char* TEST_DISK_FOLDER = "/tmp";

// The parameter is the signal's number. The fixture sets nothing up, so the test body makes a new
// X session and a new game for each signal.
class DesktopBusyDisk : public ::testing::TestWithParam<int> {};

TEST_P(DesktopBusyDisk, ASignalEndsTheGameInTimeWithTheSettingSaved) {
    ASSERT_TRUE(on_memory_file_system(MEMORY_FOLDER)) << MEMORY_FOLDER << " is not a tmpfs";
    // If this folder were in memory too, the writer would load no disk and the time limit would
    // prove nothing.
    ASSERT_FALSE(on_memory_file_system(TEST_DISK_FOLDER)) << "no disk to keep busy";
    XSession x(DESKTOP_DEPTH);
    ASSERT_TRUE(x.start()) << x.error();
    ASSERT_TRUE(x.start_window_manager()) << x.error();
    GameProcess game(MEMORY_FOLDER);
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    ASSERT_TRUE(game.start(x.display_name())) << game.error();
    ASSERT_TRUE(x.find_window_of(game.pid())) << x.error();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    ASSERT_TRUE(x.click_on(EASY_X, EASY_Y)) << x.error();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    // The board must be redrawn before the signal goes out, or the game could end with its old
    // settings still in place.
    ASSERT_TRUE(wait_until([&] { return shows_small_board(x); })) << "no Easy board";

    DiskWriter writer;
    ASSERT_TRUE(writer.start(TEST_DISK_FOLDER));
    // Starting the writer is not enough: the timed ending has to overlap with real writes.
    ASSERT_TRUE(wait_until([&] { return writer.writing(); })) << "the disk writer never wrote";
    const auto sent = Clock::now();
    ASSERT_EQ(kill(game.pid(), GetParam()), 0);
    const std::optional<ExitStatus> status = game.wait_exit();
    const auto took = Clock::now() - sent;
    // Stopped only once the time is taken, so the load lasts through the whole ending.
    writer.stop();
    ASSERT_TRUE(status) << "the game did not end";
    // A signal left to its default action would kill the process, and `exited` would then be
    // false.
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    RecordProperty("ended_after_ms", static_cast<int>(ms));
    // Compares the uncut duration: 500.4 ms fails, though the message, cut to whole milliseconds,
    // says 500.
    EXPECT_LE(took, SIGNAL_DEADLINE) << "ended after " << ms << " ms";
    // An empty optional is unequal to any vector, so it fails here too.
    EXPECT_EQ(game.read_file("prefere.lvk"), EASY_PREFERENCES);
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopBusyDisk, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Any other signal added to the values would also be named Sigint,
                             // and GoogleTest rejects duplicate names.
                             return std::string(info.param == SIGTERM  ? "Sigterm"
                                                : info.param == SIGHUP ? "Sighup"
                                                                       : "Sigint");
                         });

} // namespace
