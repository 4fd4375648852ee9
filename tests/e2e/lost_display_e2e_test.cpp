// The X display lost after a setting that changes no board: the retrace wait turned off with
// F9. The save made by the thread that sees the loss keeps it, as the game's thread published
// it once the menu had taken the key.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game_screen.h"
#include "services/display_loss.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr int TEXT_FONT = 1; // the datafile's font of English
// Medium, side 10, 50 mines, the retrace wait off, English.
const std::vector<uint8_t> RETRACE_OFF_PREFERENCES = {2, 0, 0, 0, 10, 0, 0, 0, 50,
                                                      0, 0, 0, 0, 0,  0, 0, 0};

TEST(LostDisplay, KeepsTheRetraceWaitTurnedOffOnTheBoard) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    GameProcess game;
    std::string why;
    ASSERT_TRUE(start_game_window(x, game, why)) << why;

    ASSERT_TRUE(x.tap_key(XK_F9)) << x.error();
    // The panel's line changes with the next frame rate it shows, within about a second.
    const std::vector<ExpectedPixel> off = text_pixels("vsync off", 720, 590, TEXT_FONT, 70);
    ASSERT_TRUE(wait_until([&] { return shows(x.grab(), off); })) << "the panel never said so";
    ASSERT_FALSE(game.file_exists("prefere.lvk")) << "saved before the end";

    ASSERT_TRUE(x.kill_server()) << x.error();
    const std::optional<ExitStatus> status = game.wait_exit();
    ASSERT_TRUE(status) << "the game outlived its display";
    EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
    EXPECT_NE(game.stderr_text().find(DISPLAY_LOST_TEXT), std::string::npos)
        << "standard error: " << game.stderr_text();
    EXPECT_EQ(game.read_file("prefere.lvk"), RETRACE_OFF_PREFERENCES);
}

} // namespace
