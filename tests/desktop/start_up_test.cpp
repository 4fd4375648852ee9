// The start on a desktop whose window manager is not ready: still starting when the game opens
// its window, stopped, or one that never frames a window. The window must come up whenever a
// window manager answers at all; and while it does not, an ending signal still ends the game
// at once, and a generous limit ends it with a message.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/window_watchdog.h"
#include "desktop_window.h"
#include "frame/start_up.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int DESKTOP_DEPTH = 24;
constexpr auto SIGNAL_DEADLINE = 500ms;
// "Within a few seconds": the watchdog asks again after a second.
constexpr auto WINDOW_SHOWN_BOUND = 5s;
constexpr int STARTS_PER_DELAY = 10;
constexpr const char* WINDOW_CLASS = "Kalevrin";

// The preferences file with Easy chosen: difficulty 1, side 5, mines 10, retrace wait on,
// English.
const std::vector<uint8_t> EASY_PREFERENCES = {1, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0};

long long milliseconds(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// One start of the game beside a window manager started `lead` before it (a negative lead:
// after it). Empty when the game showed its managed window, played (a click on Easy is taken)
// and quit with status 0; otherwise what went wrong.
std::string start_and_play(std::chrono::milliseconds lead, long long& shown_after_ms) {
    XSession x(DESKTOP_DEPTH);
    if (!x.start())
        return "no server: " + x.error();
    GameProcess game;
    if (!game.copy_datafile())
        return game.error();
    if (lead >= 0ms) {
        if (!x.launch_window_manager())
            return x.error();
        std::this_thread::sleep_for(lead);
    }
    const auto started = Clock::now();
    if (!game.start(x.display_name()))
        return game.error();
    if (lead < 0ms) {
        std::this_thread::sleep_for(-lead);
        if (!x.launch_window_manager())
            return x.error();
    }
    Display* display = x.display();
    Window client = 0;
    const bool managed = wait_until(
        [&] {
            if (!x.find_window_of(game.pid(), 0ms))
                return false;
            client = client_of(display, x.game_window());
            return is_managed(display, client);
        },
        WINDOW_SHOWN_BOUND);
    shown_after_ms = milliseconds(Clock::now() - started);
    if (!managed)
        return std::string(x.has_game_window() ? "the window was shown but not managed"
                                               : "no window") +
               " after " + std::to_string(shown_after_ms) + " ms" +
               (game.running() ? "" : ", the game ended: " + game.stderr_text());
    if (!x.park_pointer_seen())
        return "the game never drew its pointer: " + x.error();
    if (!x.click_on(EASY_X, EASY_Y) || !x.park_pointer_seen())
        return "the click on Easy: " + x.error();
    if (!wait_until([&] { return shows_small_board(x); }))
        return "the Easy board never showed";
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    if (!status)
        return "Escape did not end the game";
    if (!status->exited || status->code != 0)
        return describe(*status) + ": " + game.stderr_text();
    return "";
}

class DesktopStartRace : public ::testing::TestWithParam<int> {};

TEST_P(DesktopStartRace, EveryStartShowsItsManagedWindowPlaysAndQuits) {
    const std::chrono::milliseconds lead(GetParam());
    int good = 0;
    long long slowest = 0;
    std::string failures, times;
    for (int run = 0; run < STARTS_PER_DELAY; ++run) {
        long long shown_after = 0;
        const std::string problem = start_and_play(lead, shown_after);
        if (problem.empty()) {
            ++good;
            slowest = std::max(slowest, shown_after);
            times += (times.empty() ? "" : " ") + std::to_string(shown_after);
        } else {
            failures += "  start " + std::to_string(run + 1) + ": " + problem + "\n";
        }
    }
    RecordProperty("good_starts", good);
    RecordProperty("slowest_window_ms", static_cast<int>(slowest));
    RecordProperty("window_shown_after_ms", times);
    EXPECT_EQ(good, STARTS_PER_DELAY)
        << "window manager started " << lead.count() << " ms before the game:\n"
        << failures;
}

INSTANTIATE_TEST_SUITE_P(WindowManagerLeads, DesktopStartRace,
                         ::testing::Values(-50, 0, 10, 20, 30, 40, 50, 100, 200),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param < 0
                                        ? "GameFirstBy" + std::to_string(-info.param) + "ms"
                                        : "WindowManagerFirstBy" + std::to_string(info.param) +
                                              "ms";
                         });

// What keeps the window from being shown, and how the test ends the game meanwhile.
enum class Holder { NEVER_FRAMING, STOPPED_OPENBOX };
enum class Ending { TERM, HANG_UP, INTERRUPT, TERM_AFTER_ASKING_AGAIN, LIMIT };

struct UnshownCase {
    Holder holder;
    Ending ending;
};

std::string name_of(const UnshownCase& c) {
    const char* holders[] = {"NeverFramingWindowManager", "StoppedOpenbox"};
    const char* endings[] = {"Sigterm", "Sighup", "Sigint", "SigtermAfterItAskedAgain", "TheLimit"};
    return std::string(holders[static_cast<int>(c.holder)]) + endings[static_cast<int>(c.ending)];
}

int signal_of(Ending ending) {
    return ending == Ending::HANG_UP ? SIGHUP : ending == Ending::INTERRUPT ? SIGINT : SIGTERM;
}

class DesktopUnshownWindow : public ::testing::TestWithParam<UnshownCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(on_memory_file_system(MEMORY_FOLDER)) << MEMORY_FOLDER << " is not a tmpfs";
        ASSERT_TRUE(x_.start()) << x_.error();
        if (GetParam().holder == Holder::NEVER_FRAMING) {
            ASSERT_TRUE(holder_.start(x_.display_name())) << "cannot take the redirection";
        } else {
            ASSERT_TRUE(x_.start_window_manager()) << x_.error();
            ASSERT_EQ(kill(x_.window_manager_pid(), SIGSTOP), 0);
        }
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
        ASSERT_TRUE(game_.write_file("prefere.lvk", EASY_PREFERENCES)) << game_.error();
    }

    // Waits until the game waits for its window: the window manager stand-in has its map
    // request (`requests` of them), or the stopped window manager's has the window's size
    // hints, which the library sets just before it asks.
    void wait_until_waiting(int requests) {
        const bool waiting = wait_until([&] {
            if (GetParam().holder == Holder::NEVER_FRAMING)
                return holder_.poll() >= requests;
            return window_asking_for_game_size(x_.display(), WINDOW_CLASS) != 0;
        });
        ASSERT_TRUE(waiting) << "the game never asked for its window\n" << game_.stderr_text();
    }

    void expect_preferences_untouched() {
        EXPECT_EQ(game_.read_file("prefere.lvk"), EASY_PREFERENCES) << "the settings changed";
    }

    XSession x_{DESKTOP_DEPTH};
    MapRequestHolder holder_;
    GameProcess game_{MEMORY_FOLDER};
};

TEST_P(DesktopUnshownWindow, EndsAsItIsToldOrAtTheLimit) {
    const UnshownCase c = GetParam();
    const auto started = Clock::now();
    ASSERT_TRUE(game_.start(x_.display_name())) << game_.error();
    ASSERT_NO_FATAL_FAILURE(
        wait_until_waiting(c.ending == Ending::TERM_AFTER_ASKING_AGAIN ? 2 : 1));

    if (c.ending == Ending::LIMIT) {
        const std::optional<ExitStatus> status =
            game_.wait_exit(WINDOW_WATCH_TIMES.limit + DEFAULT_TIMEOUT);
        const auto took = Clock::now() - started;
        ASSERT_TRUE(status) << "the game still waits for its window";
        EXPECT_TRUE(status->exited && status->code == 1) << describe(*status);
        EXPECT_GE(took, WINDOW_WATCH_TIMES.limit) << "gave up before the limit";
        EXPECT_NE(game_.stderr_text().find(WINDOW_NOT_SHOWN_TEXT), std::string::npos)
            << "standard error: " << game_.stderr_text();
        if (c.holder == Holder::NEVER_FRAMING) {
            // Asked once by the library, then again every second until the limit.
            const int requests = holder_.poll();
            RecordProperty("map_requests", requests);
            EXPECT_GE(requests, 5) << "the window was not asked for again";
        }
    } else {
        const auto sent = Clock::now();
        ASSERT_EQ(kill(game_.pid(), signal_of(c.ending)), 0);
        const std::optional<ExitStatus> status = game_.wait_exit();
        const auto took = Clock::now() - sent;
        ASSERT_TRUE(status) << "the signal did not end the game";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status) << "\n"
                                                         << game_.stderr_text();
        EXPECT_LE(took, SIGNAL_DEADLINE) << "ended after " << milliseconds(took) << " ms";
        RecordProperty("ended_after_ms", static_cast<int>(milliseconds(took)));
    }
    expect_preferences_untouched();
}

INSTANTIATE_TEST_SUITE_P(
    Holders, DesktopUnshownWindow,
    ::testing::Values(UnshownCase{Holder::NEVER_FRAMING, Ending::TERM},
                      UnshownCase{Holder::NEVER_FRAMING, Ending::HANG_UP},
                      UnshownCase{Holder::NEVER_FRAMING, Ending::INTERRUPT},
                      UnshownCase{Holder::NEVER_FRAMING, Ending::TERM_AFTER_ASKING_AGAIN},
                      UnshownCase{Holder::NEVER_FRAMING, Ending::LIMIT},
                      UnshownCase{Holder::STOPPED_OPENBOX, Ending::TERM},
                      UnshownCase{Holder::STOPPED_OPENBOX, Ending::HANG_UP},
                      UnshownCase{Holder::STOPPED_OPENBOX, Ending::INTERRUPT},
                      UnshownCase{Holder::STOPPED_OPENBOX, Ending::LIMIT}),
    [](const ::testing::TestParamInfo<UnshownCase>& info) { return name_of(info.param); });

// A window manager that lost the game's first map request, as one still starting does, and
// takes the next: the window comes up when the watchdog asks again, and the game plays.
TEST(DesktopLostMapRequest, TheWindowComesUpWhenAskedAgainAndTheGamePlays) {
    XSession x(DESKTOP_DEPTH);
    ASSERT_TRUE(x.start()) << x.error();
    MapRequestHolder holder(2);
    ASSERT_TRUE(holder.start(x.display_name())) << "cannot take the redirection";
    GameProcess game;
    ASSERT_TRUE(game.copy_datafile()) << game.error();
    const auto started = Clock::now();
    ASSERT_TRUE(game.start(x.display_name())) << game.error();
    ASSERT_TRUE(wait_until([&] {
        holder.poll();
        return x.find_window_of(game.pid(), 0ms);
    })) << "the window never came up\n"
        << game.stderr_text();
    const auto shown_after = Clock::now() - started;
    RecordProperty("shown_after_ms", static_cast<int>(milliseconds(shown_after)));
    EXPECT_EQ(holder.poll(), 2) << "map requests before the window came up";
    EXPECT_GE(shown_after, WINDOW_WATCH_TIMES.first_request);

    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    ASSERT_TRUE(x.click_on(EASY_X, EASY_Y)) << x.error();
    ASSERT_TRUE(x.park_pointer_seen()) << x.error();
    EXPECT_TRUE(wait_until([&] { return shows_small_board(x); })) << "no Easy board";
    const std::optional<ExitStatus> status = quit_with_escape(x, game);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(game.read_file("prefere.lvk"), EASY_PREFERENCES);
}

} // namespace
