// The start-up benchmark: how long the game takes from exec to its first frame on the X
// server, against the floor (startup_floor, a bare program of the library that opens the same
// window). Each depth gets its own Xvfb with openbox; the two programs are launched in turn,
// in alternating order, each in a fresh working folder, and each launch is timed from the
// moment just before it is spawned to the first-frame time it writes on standard output. The
// game must be built with -DKALEVRIN_STARTUP_STAMP=ON (make bench-startup does).
//
//   startup_bench [--launches N] [--depths 16,24] [--lang LOCALE]
//
// Prints every launch and, per depth, the medians and the median of the paired ratios. Both run
// in the C locale, as the harness does, unless --lang gives them a LANG (C.UTF-8, as players
// have it: the library's keyboard then reads the locale's Compose table).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

namespace {

// Generous for a loaded machine: the first frame comes in tens of milliseconds.
constexpr auto FIRST_FRAME_DEADLINE = std::chrono::seconds(20);
constexpr auto EXIT_DEADLINE = std::chrono::seconds(10);

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Program {
    const char* name;
    std::string path;
};

// LANG=... for both programs, or empty for the C locale.
std::string lang_variable;

// Ends `pid` with SIGTERM, as a desktop does, and reaps it; SIGKILL past the deadline.
void stop(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + EXIT_DEADLINE;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// One launch: milliseconds from just before the spawn to the first frame; nothing (after a
// word on standard error) when the program wrote no first-frame time.
std::optional<double> launch(const Program& program, const std::string& display) {
    char pattern[] = "/tmp/kalevrin-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return std::nullopt;
    }
    const std::string dir = pattern;
    std::filesystem::copy_file(LORVENK_DAT_PATH, dir + "/lorvenk.dat");
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string errors = dir + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string display_variable = "DISPLAY=" + display, home = "HOME=" + dir;
    char* const argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    char* const envp[] = {
        const_cast<char*>(display_variable.c_str()), const_cast<char*>(home.c_str()),
        const_cast<char*>("PATH=/usr/bin:/bin"),
        lang_variable.empty() ? nullptr : const_cast<char*>(lang_variable.c_str()), nullptr};
    pid_t pid = -1;
    const long long started = monotonic_ns();
    const int spawned = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::optional<double> result;
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", program.path.c_str(), std::strerror(spawned));
    } else {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + FIRST_FRAME_DEADLINE;
        long long frame = 0;
        while (frame == 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd wait_for{out[0], POLLIN, 0};
            if (poll(&wait_for, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<size_t>(got));
            const size_t at = text.find("first frame ");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                frame = std::atoll(text.c_str() + at + 12);
        }
        if (frame != 0)
            result = static_cast<double>(frame - started) / 1e6;
        else
            std::fprintf(stderr,
                         "%s wrote no first-frame time (is the game built with "
                         "-DKALEVRIN_STARTUP_STAMP=ON?)\n",
                         program.name);
        stop(pid);
    }
    close(out[0]);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Both programs `launches` times at `depth`; false when a launch failed.
bool run_depth(int depth, int launches, const Program& game, const Program& floor) {
    e2e::XSession x(depth);
    if (!x.start() || !x.start_window_manager()) {
        std::fprintf(stderr, "depth %d: %s\n", depth, x.error().c_str());
        return false;
    }
    // One of each first, not counted: the files they read are then in the page cache.
    if (!launch(floor, x.display_name()) || !launch(game, x.display_name()))
        return false;
    std::vector<double> floors, games, ratios;
    for (int i = 0; i < launches; ++i) {
        // Alternating order, so that neither always runs just after the other.
        const bool floor_first = i % 2 == 0;
        std::optional<double> first = launch(floor_first ? floor : game, x.display_name());
        std::optional<double> second = launch(floor_first ? game : floor, x.display_name());
        if (!first || !second)
            return false;
        const double floor_ms = floor_first ? *first : *second;
        const double game_ms = floor_first ? *second : *first;
        floors.push_back(floor_ms);
        games.push_back(game_ms);
        ratios.push_back(game_ms / floor_ms);
        std::printf("depth %d  launch %2d  floor %6.2f ms  game %6.2f ms  ratio %.3f\n", depth,
                    i + 1, floor_ms, game_ms, game_ms / floor_ms);
        std::fflush(stdout);
    }
    std::printf("depth %d  median of %d  floor %6.2f ms  game %6.2f ms  paired ratio %.3f "
                "(ratio of medians %.3f)\n",
                depth, launches, median(floors), median(games), median(ratios),
                median(games) / median(floors));
    return true;
}

std::vector<int> parse_depths(const std::string& text) {
    std::vector<int> depths;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        depths.push_back(std::atoi(item.c_str()));
    return depths;
}

} // namespace

int main(int argc, char** argv) {
    int launches = 20;
    std::vector<int> depths = {16, 24};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--launches" && i + 1 < argc) {
            launches = std::atoi(argv[++i]);
        } else if (option == "--depths" && i + 1 < argc) {
            depths = parse_depths(argv[++i]);
        } else if (option == "--lang" && i + 1 < argc) {
            lang_variable = std::string("LANG=") + argv[++i];
        } else {
            std::fprintf(stderr, "usage: startup_bench [--launches N] [--depths 16,24] "
                                 "[--lang LOCALE]\n");
            return 2;
        }
    }
    if (launches < 1 || depths.empty() ||
        std::any_of(depths.begin(), depths.end(), [](int d) { return d < 8; })) {
        std::fprintf(stderr,
                     "usage: startup_bench [--launches N] [--depths 16,24] [--lang LOCALE]\n");
        return 2;
    }
    const Program game{"the game", KALEVRIN_EXE};
    const Program floor{"the floor", STARTUP_FLOOR_EXE};
    std::printf("exec -> first frame, %s against %s, %s\n", game.path.c_str(), floor.path.c_str(),
                lang_variable.empty() ? "C locale" : lang_variable.c_str());
    for (const int depth : depths)
        if (!run_depth(depth, launches, game, floor))
            return 1;
    return 0;
}
