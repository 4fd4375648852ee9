#include "desktop/window_watchdog.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short times, so that a case that runs to the limit takes a fifth of a second.
constexpr WindowWatchTimes TIMES = {40ms, 20ms, 200ms, 100ms, 5ms};

// How the stand-in for the library's wait behaves.
enum class Wait {
    AT_ONCE,          // the window is up before the watchdog looks
    AFTER_ASKS,       // a window manager that takes the `asks`-th request again
    UNTIL_RELEASED,   // a window manager that never maps it
    STUCK_UNTIL_LAST, // a wait that the release does not end
};

// The library's wait and the watchdog's actions on it, as one stand-in.
struct FakeWait {
    Wait wait = Wait::AT_ONCE;
    int asks_needed = 0;
    int end_after_asks = -1; // the ending signal comes after this many asks (-1: never)

    std::mutex mutex;
    std::condition_variable changed;
    int asks = 0;
    int releases = 0;
    int last_resorts = 0;
    WindowWatch last_resort_for = WindowWatch::SHOWN;
    bool end = false;

    int open() {
        std::unique_lock<std::mutex> lock(mutex);
        // Bounded, so that a broken watchdog fails the test instead of hanging it.
        changed.wait_for(lock, 5s, [&] {
            switch (wait) {
            case Wait::AT_ONCE:
                return true;
            case Wait::AFTER_ASKS:
                return asks >= asks_needed;
            case Wait::UNTIL_RELEASED:
                return releases > 0;
            case Wait::STUCK_UNTIL_LAST:
                return last_resorts > 0;
            }
            return true;
        });
        return 7;
    }

    WindowWatchActions actions() {
        return WindowWatchActions{[this] { note([this] { ++asks; }); },
                                  [this] { note([this] { ++releases; }); },
                                  [this] {
                                      const std::lock_guard<std::mutex> lock(mutex);
                                      return end_after_asks >= 0 && asks >= end_after_asks;
                                  },
                                  [this](WindowWatch why) {
                                      note([this, why] {
                                          ++last_resorts;
                                          last_resort_for = why;
                                      });
                                  }};
    }

    template <typename Change> void note(Change change) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

struct Case {
    const char* what;
    Wait wait;
    int asks_needed;
    int end_after_asks;
    WindowWatch outcome;
    int min_asks, max_asks;
    int releases;
    int last_resorts;
};

TEST(WindowWatchdog, AsksAgainWhileTheWindowIsNotUpAndEndsTheWaitWhenItMust) {
    const int asks_in_limit = 1 + static_cast<int>((TIMES.limit - TIMES.first_request).count() /
                                                   TIMES.request_every.count());
    const Case cases[] = {
        {"up at once", Wait::AT_ONCE, 0, -1, WindowWatch::SHOWN, 0, 0, 0, 0},
        {"up when asked again", Wait::AFTER_ASKS, 1, -1, WindowWatch::SHOWN, 1, 1, 0, 0},
        {"up when asked a third time", Wait::AFTER_ASKS, 3, -1, WindowWatch::SHOWN, 3, 3, 0, 0},
        {"never up", Wait::UNTIL_RELEASED, 0, -1, WindowWatch::NOT_SHOWN, 2, asks_in_limit, 1, 0},
        {"a signal before it was asked again", Wait::UNTIL_RELEASED, 0, 0, WindowWatch::ENDED, 0, 0,
         1, 0},
        {"a signal after it was asked again", Wait::UNTIL_RELEASED, 0, 2, WindowWatch::ENDED, 2, 2,
         1, 0},
        {"a signal, and the wait does not end", Wait::STUCK_UNTIL_LAST, 0, 0, WindowWatch::ENDED, 0,
         0, 1, 1},
        {"never up, and the wait does not end", Wait::STUCK_UNTIL_LAST, 0, -1,
         WindowWatch::NOT_SHOWN, 2, asks_in_limit, 1, 1},
    };
    for (const Case& c : cases) {
        FakeWait fake;
        fake.wait = c.wait;
        fake.asks_needed = c.asks_needed;
        fake.end_after_asks = c.end_after_asks;
        WindowWatch outcome = WindowWatch::SHOWN;
        const auto start = Clock::now();
        const int result =
            watch_window_opening([&] { return fake.open(); }, fake.actions(), TIMES, outcome);
        const auto took = Clock::now() - start;
        EXPECT_EQ(result, 7) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_GE(fake.asks, c.min_asks) << c.what;
        EXPECT_LE(fake.asks, c.max_asks) << c.what;
        EXPECT_EQ(fake.releases, c.releases) << c.what;
        EXPECT_EQ(fake.last_resorts, c.last_resorts) << c.what;
        if (c.last_resorts > 0) {
            EXPECT_EQ(fake.last_resort_for, c.outcome) << c.what;
        }
        if (c.outcome == WindowWatch::NOT_SHOWN) {
            EXPECT_GE(took, TIMES.limit) << c.what << ": gave up early";
        }
        if (c.outcome == WindowWatch::SHOWN && c.min_asks > 0) {
            EXPECT_GE(took, TIMES.first_request) << c.what << ": asked again too soon";
        }
    }
}

// The start in the normal case: nothing but a thread that looks a few times at a flag.
TEST(WindowWatchdog, AWindowThatComesUpAtOnceIsNeverAskedForAgain) {
    FakeWait fake;
    WindowWatch outcome = WindowWatch::NOT_SHOWN;
    watch_window_opening([&] { return fake.open(); }, fake.actions(), WINDOW_WATCH_TIMES, outcome);
    EXPECT_EQ(outcome, WindowWatch::SHOWN);
    EXPECT_EQ(fake.asks + fake.releases + fake.last_resorts, 0);
}

// The address space the process holds now, in bytes (VmSize); 0 when it cannot be read.
rlim_t address_space_in_use() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) << 10;
    return 0;
}

// Under an address-space limit that leaves no room for another thread's stack: the wait for
// the window, ending the process with 0 when it ran unwatched to its own end.
[[noreturn]] void wait_with_no_room_for_a_thread() {
    const rlim_t in_use = address_space_in_use();
    const rlimit limit{in_use + (rlim_t{64} << 10), RLIM_INFINITY};
    if (in_use == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        _exit(2);
    FakeWait fake;
    WindowWatch outcome = WindowWatch::NOT_SHOWN;
    const int result =
        watch_window_opening([&] { return fake.open(); }, fake.actions(), TIMES, outcome);
    _exit(result == 7 && outcome == WindowWatch::SHOWN ? 0 : 1);
}

// A watchdog that cannot start leaves the wait unwatched; nothing ends the program.
TEST(WindowWatchdogDeathTest, AWatchdogThatCannotStartLeavesTheWaitUnwatched) {
    EXPECT_EXIT(wait_with_no_room_for_a_thread(), ::testing::ExitedWithCode(0), "");
}

} // namespace
