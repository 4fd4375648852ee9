// The game in a real window at scales 1, 2 and 3 in one run, on one depth-24 Xvfb of 3840 x
// 2160 under openbox: how soon a press of the left button shows a button sunk (the game
// polls, draws, presents; the server takes the picture in), what the game spends of the
// processor while it waits for the player (on the board, with the about or the hall-of-fame
// panel open, and with a key held that the menu waits to be let go), and how much memory it
// holds; and how soon the first click on a Hard board shows, with boards that need no guessing
// and without.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

constexpr int HEROES_X = 54, HEROES_Y = 69; // the middle of the Heroes button
constexpr int ABOUT_X = 160, ABOUT_Y = 74;  // the middle of the About button
constexpr int START_X = 107, START_Y = 99;  // the middle of the Start button
constexpr uint16_t PANEL_COLOUR = 0x0252;   // both panels' background
constexpr int PANEL_PROBE_X = 210, PANEL_PROBE_Y = 160;
constexpr int AWAY_X = 250, AWAY_Y = 585; // background
constexpr auto IDLE_TIME = std::chrono::seconds(5);
constexpr auto SETTLE_BETWEEN_PRESSES = std::chrono::milliseconds(100);

// Resident memory of `pid` in kB, from /proc.
long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

struct Desktop {
    XSession x{24};
    GameProcess game;
    bool ready = false;
    std::string error;

    // `files`: what the game's folder holds besides the datafile, name and bytes.
    explicit Desktop(int scale,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files = {}) {
        x.set_screen_size(3840, 2160);
        if (!x.start() || !x.start_window_manager()) {
            error = x.error();
            return;
        }
        LaunchOptions options;
        options.arguments = {"--scale", std::to_string(scale)};
        for (const auto& [name, bytes] : files)
            if (!game.write_file(name, bytes)) {
                error = game.error();
                return;
            }
        if (!game.copy_datafile() || !game.start(x.display_name(), options)) {
            error = game.error();
            return;
        }
        x.set_picture_scale(scale);
        if (!x.find_game_window(game.pid()) || !x.park_pointer_seen()) {
            error = x.error();
            return;
        }
        ready = true;
    }
};

void fake_button(Display* display, bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

// A press of the left button over the Heroes button -> the button drawn sunken, in
// milliseconds (manual time). The pointer then leaves the button with the button held, which
// raises it again, and lets go there, which does nothing.
void BM_PressToRepaint(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    Desktop desktop(scale);
    if (!desktop.ready) {
        state.SkipWithError(desktop.error.c_str());
        return;
    }
    XSession& x = desktop.x;
    // Above and left of the pointer, where the arrow never is.
    const auto look = [&] { return x.grab(HEROES_X - 20, HEROES_Y - 20, 18, 18).pixels; };
    if (!x.point_at(HEROES_X, HEROES_Y)) {
        state.SkipWithError(x.error().c_str());
        return;
    }
    const std::vector<uint16_t> raised = look();
    for (auto _ : state) {
        fake_button(x.display(), true);
        const auto pressed_at = Clock::now();
        const bool sunk = wait_until([&] { return look() != raised; }, 5s);
        const auto seen_at = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(seen_at - pressed_at).count());
        x.move_pointer(AWAY_X, AWAY_Y);
        const bool raised_again = wait_until([&] { return look() == raised; }, 5s);
        fake_button(x.display(), false);
        if (!sunk || !raised_again || !x.point_at(HEROES_X, HEROES_Y)) {
            state.SkipWithError(!sunk ? "the button never sank" : "the button never rose again");
            return;
        }
        // The next press finds the game settled, as a player's does: it takes one recorded
        // change of the button a poll, and a press right behind the release would wait a
        // frame for the release to be taken first.
        std::this_thread::sleep_for(SETTLE_BETWEEN_PRESSES);
    }
    state.counters["resident_kB"] = static_cast<double>(resident_kb(desktop.game.pid()));
}
BENCHMARK(BM_PressToRepaint)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the game waits in while it is measured idle.
enum Waiting : int {
    ON_THE_BOARD,
    ABOUT_OPEN,
    HALL_OF_FAME_OPEN,
    KEY_HELD, // F2, which the menu acts on and then waits to be let go
};

// Puts the game in `waiting`; false with `error` set when it cannot.
bool begin_waiting(XSession& x, Waiting waiting, std::string& error) {
    const auto open_panel = [&](int button_x, int button_y, const char* what) {
        if (!x.click_on(button_x, button_y) ||
            !wait_until([&] { return x.pixel(PANEL_PROBE_X, PANEL_PROBE_Y) == PANEL_COLOUR; }) ||
            !x.park_pointer_seen()) {
            error = std::string("the ") + what + " panel did not open";
            return false;
        }
        return true;
    };
    switch (waiting) {
    case ABOUT_OPEN:
        return open_panel(ABOUT_X, ABOUT_Y, "about");
    case HALL_OF_FAME_OPEN:
        return open_panel(HEROES_X, HEROES_Y, "hall-of-fame");
    case KEY_HELD:
        if (!x.press_key(XK_F2)) {
            error = "no F2 key";
            return false;
        }
        return true;
    default:
        return true;
    }
}

// The share of one core that the waiting game spends, all its threads, over IDLE_TIME, at the
// scale of the first argument, waiting as the second says.
void BM_IdleProcessor(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const Waiting waiting = static_cast<Waiting>(state.range(1));
    constexpr const char* LABELS[] = {"on the board", "about open", "hall of fame open", "F2 held"};
    state.SetLabel(LABELS[waiting]);
    Desktop desktop(scale);
    if (!desktop.ready) {
        state.SkipWithError(desktop.error.c_str());
        return;
    }
    std::string error;
    if (!begin_waiting(desktop.x, waiting, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::this_thread::sleep_for(1s); // past the start-up, and past opening a panel
    double share = 0;
    for (auto _ : state) {
        const std::optional<long long> before = cpu_time_ticks(desktop.game.pid());
        const auto start = Clock::now();
        std::this_thread::sleep_for(IDLE_TIME);
        const std::optional<long long> after = cpu_time_ticks(desktop.game.pid());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!before || !after) {
            state.SkipWithError("the game ended");
            return;
        }
        share = static_cast<double>(*after - *before) / sysconf(_SC_CLK_TCK) / seconds;
        state.SetIterationTime(seconds);
    }
    if (waiting == KEY_HELD)
        desktop.x.release_key(XK_F2);
    state.counters["core_percent"] = share * 100;
    state.counters["resident_kB"] = static_cast<double>(resident_kb(desktop.game.pid()));
}
BENCHMARK(BM_IdleProcessor)
    ->Args({1, ON_THE_BOARD})
    ->Args({2, ON_THE_BOARD})
    ->Args({3, ON_THE_BOARD})
    ->Args({1, ABOUT_OPEN})
    ->Args({1, HALL_OF_FAME_OPEN})
    ->Args({1, KEY_HELD})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The first click on a Hard board at scale 1, from the release of the button (the click acts
// then) to the count of cells to open redrawn (the same frame draws the cells): the mines are
// laid in between, by the ordinary draw (0) or as a board that needs no guess (1). Each
// iteration plays a new board (Start). The median in milliseconds is a counter of its own.
void BM_FirstClick(benchmark::State& state) {
    const bool guess_free = state.range(0) != 0;
    const std::vector<uint8_t> hard = {3, 0, 0, 0, 13, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0, 0};
    std::vector<uint8_t> mode(616, 0);
    mode[0] = guess_free ? 1 : 0;
    Desktop desktop(1, {{"prefere.lvk", hard}, {"logica.lvk", mode}});
    if (!desktop.ready) {
        state.SkipWithError(desktop.error.c_str());
        return;
    }
    XSession& x = desktop.x;
    const BoardScreen board(13);
    int cx = 0, cy = 0;
    board.centre({12, 12}, cx, cy);
    const auto count_line = [&] { return x.grab(570, 110, 200, 10).pixels; };
    const auto covered = [&] { return board.shown(x.grab(), {12, 12}) == PICTURE_COVERED; };
    if (!wait_until(covered, 10s) || !x.point_at(cx, cy)) {
        state.SkipWithError("no Hard board");
        return;
    }
    const std::vector<uint16_t> before = count_line();
    std::vector<double> times;
    for (auto _ : state) {
        // The game takes every press, however short; it is held as a person holds it.
        fake_button(x.display(), true);
        std::this_thread::sleep_for(HOLD_TIME);
        fake_button(x.display(), false);
        const auto released_at = Clock::now();
        const bool shown = wait_until([&] { return count_line() != before; }, 5s);
        const double took = std::chrono::duration<double>(Clock::now() - released_at).count();
        state.SetIterationTime(took);
        times.push_back(took * 1000);
        if (!shown || !x.click_on(START_X, START_Y) ||
            !wait_until([&] { return count_line() == before; }, 5s) || !x.point_at(cx, cy)) {
            state.SkipWithError(shown ? "no new board came" : "the click did not show");
            return;
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_FirstClick)
    ->ArgName("no_guessing")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
