// The real game started with little memory or few file descriptors, as a player's shell limits
// may leave it: each start either reaches the game's window or ends with a message and status
// 1, never with a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "x_session.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// A PATH without xmessage: the library prints its message instead of waiting for a box.
constexpr const char* PATH_WITHOUT_XMESSAGE = "/nonexistent";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Outcome {
    bool window = false;            // the game reached its window (and was then quit)
    std::optional<ExitStatus> exit; // how it ended
    std::string output;             // standard output and error
};

// Starts the game under `limits` in `x` and sees it to its end: quit with Escape once its
// window shows, or its own exit.
Outcome start_limited(XSession& x, const std::vector<std::pair<int, rlim_t>>& limits) {
    Outcome outcome;
    GameProcess game;
    if (!game.copy_datafile()) {
        ADD_FAILURE() << game.error();
        return outcome;
    }
    game.set_path(PATH_WITHOUT_XMESSAGE);
    LaunchOptions options;
    options.limits = limits;
    if (!game.start(x.display_name(), options)) {
        ADD_FAILURE() << game.error();
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + DEFAULT_TIMEOUT;
    while (game.running() && std::chrono::steady_clock::now() < deadline) {
        if (x.find_game_window(game.pid(), 100ms)) {
            outcome.window = true;
            break;
        }
    }
    outcome.exit = outcome.window ? quit_with_escape(x, game) : game.wait_exit();
    outcome.output = game.stdout_text() + game.stderr_text();
    return outcome;
}

std::string describe(const Outcome& o) {
    return (o.window ? "window shown; " : "no window; ") +
           (o.exit ? e2e::describe(*o.exit) : std::string("still running")) + "; output: \"" +
           o.output + "\"";
}

// A start with little memory: it reached its window and quit with status 0, or it said that
// memory ran short and ended with status 1. Counts which.
void count_memory_outcome(const Outcome& o, int& started, int& refused) {
    ASSERT_TRUE(o.exit.has_value()) << describe(o);
    ASSERT_TRUE(o.exit->exited) << describe(o);
    if (o.window) {
        EXPECT_EQ(o.exit->code, 0) << describe(o);
        ++started;
    } else {
        EXPECT_EQ(o.exit->code, 1) << describe(o);
        EXPECT_NE(lower(o.output).find("memory"), std::string::npos) << describe(o);
        ++refused;
    }
}

TEST(ResourceLimits, LittleMemoryEndsWithAMessageThatSaysSoNeverASignal) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    int started = 0, refused = 0;
    for (const rlim_t megabytes :
         {16, 18, 20, 21, 22, 23, 24, 25, 26, 28, 30, 31, 32, 34, 38, 40, 42, 44, 48, 64}) {
        SCOPED_TRACE("ulimit -v " + std::to_string(megabytes * 1024));
        ASSERT_NO_FATAL_FAILURE(count_memory_outcome(
            start_limited(x, {{RLIMIT_AS, megabytes << 20}}), started, refused));
    }
    // The table reaches both sides: too little to start, and enough.
    EXPECT_GT(started, 0);
    EXPECT_GT(refused, 0);
}

// Every thread the game or the library starts takes a stack of the size `ulimit -s` says
// (8 MB by default), all of it address space; a player's larger one leaves less room to start
// in. In 1 MB steps from where the game refuses to start to where it starts, for the default
// and for twice that (where a thread that could not start once aborted the game from 42 to
// 63 MB): a window, or a message and status 1.
TEST(ResourceLimits, LittleMemoryInEveryMegabyteOfTheBandStartsOrSaysSoWhateverTheStack) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    const struct { rlim_t stack_megabytes, from, to; } bands[] = {{8, 38, 48}, {16, 40, 66}};
    for (const auto& band : bands) {
        int started = 0, refused = 0;
        for (rlim_t megabytes = band.from; megabytes <= band.to; ++megabytes) {
            SCOPED_TRACE("ulimit -s " + std::to_string(band.stack_megabytes * 1024) +
                         ", ulimit -v " + std::to_string(megabytes * 1024));
            ASSERT_NO_FATAL_FAILURE(
                count_memory_outcome(start_limited(x, {{RLIMIT_STACK, band.stack_megabytes << 20},
                                                       {RLIMIT_AS, megabytes << 20}}),
                                     started, refused));
        }
        EXPECT_GT(started, 0) << "with a stack of " << band.stack_megabytes << " MB";
        EXPECT_GT(refused, 0) << "with a stack of " << band.stack_megabytes << " MB";
    }
}

TEST(ResourceLimits, FewFileDescriptorsEndWithTheSystemsReasonNeverASignal) {
    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    for (const rlim_t descriptors : {4, 5, 6}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(descriptors));
        const Outcome o = start_limited(x, {{RLIMIT_NOFILE, descriptors}});
        ASSERT_TRUE(o.exit.has_value()) << describe(o);
        ASSERT_TRUE(o.exit->exited) << describe(o);
        if (o.window) {
            EXPECT_EQ(o.exit->code, 0) << describe(o);
            continue;
        }
        EXPECT_EQ(o.exit->code, 1) << describe(o);
        // The datafile is sound: what stopped the game is the system's reason, on a line of
        // its own after the first.
        const std::string first = "lorvenk.dat couldn't be loaded.\n";
        const size_t at = o.output.find(first);
        ASSERT_NE(at, std::string::npos) << describe(o);
        EXPECT_EQ(o.output.compare(at + first.size(), 19, "Too many open files"), 0) << describe(o);
    }
}

} // namespace
