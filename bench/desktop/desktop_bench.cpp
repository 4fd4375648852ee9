// The game in a real window at scales 1, 2 and 3 in one run, on Xvfb servers of 3840 x 2160
// under openbox: how soon a press of the left button shows a button sunk (the game polls,
// draws, presents; the server takes the picture in), what the game spends of the processor
// while it waits for the player (on the board, with the about or the hall-of-fame panel open,
// and with a key held that the menu waits to be let go), and how much memory it holds (depth
// 24); how soon a click on a covered cell is answered, beside the floor of a click
// (click_floor, a bare program of the library that polls the mouse and waits for the retrace in
// the same windowed driver), the two clicked in turn on servers of their own; and how long each
// takes from exec to its first picture at each scale (depths 16 and 24); and how soon the first
// click on a Hard board shows, with boards that need no guessing and without.
//
// KALEVRIN_BENCH_GAME=<path> names another build of the game (an older one, to compare with):
// the presses, the idle processor and the clicks measure it in place of this tree's, and the
// first pictures beside it, launched in turn with the others ("other").

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "robot_player.h"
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

// The build of the game KALEVRIN_BENCH_GAME names, or empty for none.
std::string other_game() {
    const char* other = std::getenv("KALEVRIN_BENCH_GAME");
    return other != nullptr ? other : "";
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
        options.program = other_game(); // this tree's when empty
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

// ---- Clicks on covered cells, beside the floor of a click ----

constexpr auto ANSWER_DEADLINE = std::chrono::seconds(5);
constexpr int MEDIUM_SIDE = 10, MEDIUM_MINES = 50; // the board of a game with no settings file

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median, the 90th percentile and the largest of `values` (nearest rank).
struct Spread {
    double median = 0, p90 = 0, max = 0;
};
Spread spread(std::vector<double> values) {
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p90 = values[std::min(n - 1, (n * 9 + 9) / 10 - 1)];
    s.max = values.back();
    return s;
}

// A square of the picture around the pointer at (px, py), without the arrow's 10 x 16 pixels
// (from one pixel up and left of the pointer): what a press or release may change there.
struct Watch {
    int left, top, size;
    int pointer_x, pointer_y;

    Watch(int px, int py) : pointer_x(px), pointer_y(py) {
        size = 40;
        left = std::clamp(px - 20, 0, WINDOW_WIDTH - size);
        top = std::clamp(py - 20, 0, WINDOW_HEIGHT - size);
    }
    Picture look(XSession& x) const { return x.grab(left, top, size, size); }
    bool same(const Picture& a, const Picture& b) const {
        if (a.empty() || b.empty())
            return false;
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x) {
                const bool under_arrow = x >= pointer_x - 1 && x < pointer_x + 9 &&
                                         y >= pointer_y - 1 && y < pointer_y + 15;
                if (!under_arrow && a.at(x, y) != b.at(x, y))
                    return false;
            }
        return true;
    }
};

void fake_left(Display* display, bool down) {
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False); // the server has taken it and sent it on to the program
}

// A pause of 0 to 30 ms, different each time: a press then comes at any moment of the
// program's 10 ms input pass and of its frame, not at one the harness's own polls fall into.
void random_pause() {
    static std::mt19937 generator(28);
    std::uniform_int_distribution<int> microseconds(0, 29999);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(generator)));
}

// Presses the left button, then releases it once the press is answered: milliseconds from
// each to the first look at the watched square that shows its answer. False when one was
// never answered.
bool timed_click(XSession& x, const Watch& watch, double& press_ms, double& release_ms) {
    const Picture before = watch.look(x);
    if (before.empty())
        return false;
    random_pause();
    fake_left(x.display(), true);
    auto start = Clock::now();
    Picture pressed;
    const auto answered = [&](const Picture& old) {
        const auto deadline = start + ANSWER_DEADLINE;
        while (Clock::now() < deadline) {
            pressed = watch.look(x);
            if (!pressed.empty() && !watch.same(pressed, old))
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    };
    if (!answered(before)) {
        fake_left(x.display(), false);
        return false;
    }
    press_ms = milliseconds_since(start);
    const Picture down = pressed;
    random_pause();
    fake_left(x.display(), false);
    start = Clock::now();
    if (!answered(down))
        return false;
    release_ms = milliseconds_since(start);
    return true;
}

// A program in a window of its own on a 3840 x 2160 server under openbox: the game (on a
// Medium board, the board of a game without settings) or the floor.
struct ClickTarget {
    XSession x;
    GameProcess process;
    bool floor;
    std::string error;
    bool ready = false;

    ClickTarget(bool is_floor, int scale, int depth) : x(depth), floor(is_floor) {
        x.set_screen_size(3840, 2160);
        if (!x.start() || !x.start_window_manager()) {
            error = x.error();
            return;
        }
        LaunchOptions options;
        if (floor) {
            options.program = CLICK_FLOOR_EXE;
            options.arguments = {std::to_string(scale)};
        } else {
            options.program = other_game(); // this tree's when empty
            options.arguments = {"--scale", std::to_string(scale)};
        }
        if ((!floor && !process.copy_datafile()) || !process.start(x.display_name(), options)) {
            error = process.error();
            return;
        }
        x.set_picture_scale(scale);
        if (depth == 24) { // pixels read back as the game's own colours
            desktop::read_colour_conversion(x);
            if (desktop::colours_at_depth_24.empty()) {
                error = "the library's colours at depth 24 could not be read";
                return;
            }
            x.set_colour_conversion(desktop::colours_at_depth_24);
        }
        const bool found =
            floor ? x.find_window_of(process.pid()) : x.find_game_window(process.pid());
        if (!found || !x.park_pointer_seen()) {
            error = x.error();
            return;
        }
        ready = true;
    }
};

// The game's side of the clicks: a covered cell at a time, read from the screen, chosen as the
// robot player would, and a new board with F2 when the game is over.
class CoveredCellClicker {
  public:
    explicit CoveredCellClicker(XSession& x)
        : x_(x), board_(MEDIUM_SIDE), robot_(x, MEDIUM_SIDE, MEDIUM_MINES) {}

    // One click on a covered cell, timed; false, with `error` set, when it went wrong.
    bool click(double& press_ms, double& release_ms, std::string& error) {
        if (!x_.park_pointer_seen()) { // the arrow off the board, which is read
            error = x_.error();
            return false;
        }
        const std::optional<BoardReading> reading = settled_reading();
        if (!reading) {
            error = "the board never settled";
            return false;
        }
        std::optional<Cell> cell;
        const bool over =
            std::any_of(reading->begin(), reading->end(), [](int p) { return p == PICTURE_MINE; });
        if (!over)
            cell = least_risky_cell(board_, *reading, MEDIUM_MINES);
        if (!cell) {
            if (!new_board()) {
                error = "F2 brought no new board";
                return false;
            }
            cell = least_risky_cell(board_, *settled_reading(), MEDIUM_MINES);
            if (!cell) {
                error = "a new board with no covered cell";
                return false;
            }
        }
        int cx = 0, cy = 0;
        board_.centre(*cell, cx, cy);
        // A little right of and below the middle: the cell's face and number lie up and left of
        // the arrow, where the watched square sees them.
        cx += 2;
        cy += 2;
        if (!x_.point_at(cx, cy)) {
            error = x_.error();
            return false;
        }
        if (!timed_click(x_, Watch(cx, cy), press_ms, release_ms)) {
            error = "a click on a covered cell was never answered";
            return false;
        }
        return true;
    }

  private:
    // The board once two looks 30 ms apart read the same settled picture.
    std::optional<BoardReading> settled_reading() {
        std::optional<BoardReading> last;
        const auto deadline = Clock::now() + ANSWER_DEADLINE;
        while (Clock::now() < deadline) {
            std::optional<BoardReading> now = robot_.read(x_.grab());
            if (now && is_settled_picture(board_, *now)) {
                if (last && *last == *now)
                    return now;
                last = now;
            } else {
                last.reset();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return std::nullopt;
    }

    bool new_board() {
        x_.park_pointer();
        if (!x_.tap_key(XK_F2))
            return false;
        return wait_until(
            [&] {
                const std::optional<BoardReading> now = robot_.read(x_.grab());
                return now && std::all_of(now->begin(), now->end(),
                                          [](int p) { return p == PICTURE_COVERED; });
            },
            ANSWER_DEADLINE);
    }

    XSession& x_;
    BoardScreen board_;
    RobotPlayer robot_;
};

// Clicks on covered cells of the game and clicks on the floor, in turn, one of each an
// iteration, with the game and the floor on servers of their own; the manual time is the
// game's answer to the release. Counters: the median, 90th percentile and largest of the
// answers to the release (the click) and the median of those to the press, each for the game
// and the floor, and the ratio of the medians.
void BM_ClickOnCoveredCell(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    ClickTarget floor(true, scale, depth);
    ClickTarget game(false, scale, depth);
    if (!floor.ready || !game.ready) {
        state.SkipWithError((floor.ready ? game.error : floor.error).c_str());
        return;
    }
    constexpr int FLOOR_X = 400, FLOOR_Y = 300;
    if (!floor.x.point_at(FLOOR_X, FLOOR_Y)) {
        state.SkipWithError(floor.x.error().c_str());
        return;
    }
    CoveredCellClicker clicker(game.x);
    std::vector<double> game_press, game_release, floor_press, floor_release;
    for (auto _ : state) {
        double press = 0, release = 0;
        if (!timed_click(floor.x, Watch(FLOOR_X, FLOOR_Y), press, release)) {
            state.SkipWithError("a click on the floor was never answered");
            return;
        }
        floor_press.push_back(press);
        floor_release.push_back(release);
        std::string error;
        if (!clicker.click(press, release, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game_press.push_back(press);
        game_release.push_back(release);
        state.SetIterationTime(release / 1000);
    }
    const Spread g = spread(game_release), f = spread(floor_release);
    state.counters["click_ms"] = g.median;
    state.counters["click_p90_ms"] = g.p90;
    state.counters["click_max_ms"] = g.max;
    state.counters["floor_ms"] = f.median;
    state.counters["floor_p90_ms"] = f.p90;
    state.counters["floor_max_ms"] = f.max;
    state.counters["vs_floor"] = f.median > 0 ? g.median / f.median : 0;
    state.counters["press_ms"] = spread(game_press).median;
    state.counters["floor_press_ms"] = spread(floor_press).median;
}
BENCHMARK(BM_ClickOnCoveredCell)
    ->ArgsProduct({{1, 2, 3}, {16, 24}})
    ->ArgNames({"scale", "depth"})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Exec -> first picture ----

// Rows of the picture (in its positions) that the first picture must show as it will stay:
// through the buttons, the clock, the panel, the board (the last cell the game draws lies on
// the row at 350) and the background; the frame rate at the bottom right changes, and no row
// reaches it.
constexpr int PROBE_ROWS[] = {5, 40, 100, 200, 300, 350, 400, 500, 560};

// One program at one scale, launched again and again on one server; its window is found once,
// and from then on its first picture is looked for on the screen where that window was.
class FirstPicture {
  public:
    // `game`: the build of the game to launch (empty: this tree's); the floor when `floor`.
    FirstPicture(XSession& x, bool floor, std::string game, int scale)
        : x_(x), floor_(floor), game_(std::move(game)), scale_(scale) {}

    // A launch to learn where the window goes and what its rows show once it has settled.
    bool learn(std::string& error) {
        GameProcess process;
        if (!launch(process)) {
            error = process.error();
            return false;
        }
        x_.set_picture_scale(scale_);
        const bool found =
            floor_ ? x_.find_window_of(process.pid()) : x_.find_game_window(process.pid());
        int root_x = 0, root_y = 0;
        if (!found || !x_.window_origin(root_x, root_y)) {
            error = x_.error();
            return false;
        }
        left_ = root_x;
        top_ = root_y;
        std::this_thread::sleep_for(1s); // settled
        settled_ = rows();
        process.kill_now();
        if (!gone()) {
            error = "the window stayed on the screen";
            return false;
        }
        return !settled_.empty();
    }

    // Milliseconds from just before the exec to the first look that finds every probed row
    // as it settles; nothing when it never came.
    std::optional<double> time_launch() {
        GameProcess process;
        const auto start = Clock::now();
        if (!launch(process))
            return std::nullopt;
        const auto deadline = start + 20s;
        std::optional<double> result;
        while (Clock::now() < deadline) {
            if (rows() == settled_) {
                result = milliseconds_since(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        process.kill_now();
        if (!gone())
            return std::nullopt;
        return result;
    }

  private:
    bool launch(GameProcess& process) {
        LaunchOptions options;
        if (floor_) {
            options.program = CLICK_FLOOR_EXE;
            options.arguments = {std::to_string(scale_)};
        } else {
            options.program = game_;
            options.arguments = {"--scale", std::to_string(scale_)};
            if (!process.copy_datafile())
                return false;
        }
        return process.start(x_.display_name(), options);
    }

    // The probed rows as the screen shows them where the window was: one pixel of each k x k
    // block.
    std::vector<uint16_t> rows() {
        std::vector<uint16_t> all;
        for (const int y : PROBE_ROWS) {
            const Picture row = x_.grab_screen(left_, top_ + y * scale_, WINDOW_WIDTH * scale_, 1);
            if (row.empty())
                return {};
            for (int x = 0; x < WINDOW_WIDTH; ++x)
                all.push_back(row.pixels[static_cast<size_t>(x * scale_)]);
        }
        return all;
    }

    // Waits until the screen no longer shows the window's rows.
    bool gone() {
        return wait_until([&] { return rows() != settled_; }, 10s);
    }

    XSession& x_;
    bool floor_;
    std::string game_;
    int scale_;
    int left_ = 0, top_ = 0;
    std::vector<uint16_t> settled_;
};

// Exec -> first picture of the game and of the floor (and of the other build, when one is named)
// at scales 1, 2 and 3 on one 3840 x 2160 server under openbox, all launched in turn, in an order
// that turns round each iteration, with the pointer off every window. Counters: the medians in
// ms and, for each program, scales 2 and 3 against scale 1.
void BM_FirstPicture(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    XSession x(depth);
    x.set_screen_size(3840, 2160);
    if (!x.start() || !x.start_window_manager()) {
        state.SkipWithError(x.error().c_str());
        return;
    }
    XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), 3839, 2159, CurrentTime);
    XSync(x.display(), False);
    std::vector<FirstPicture> programs;
    std::vector<std::string> names;
    const auto add = [&](const std::string& name, bool floor, const std::string& game) {
        for (int scale = 1; scale <= 3; ++scale) {
            programs.emplace_back(x, floor, game, scale);
            names.push_back(name + "_k" + std::to_string(scale));
        }
    };
    add("game", false, "");
    add("floor", true, "");
    if (!other_game().empty())
        add("other", false, other_game());
    for (FirstPicture& program : programs) {
        std::string error;
        if (!program.learn(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::vector<std::vector<double>> times(programs.size());
    size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t i = 0; i < programs.size(); ++i) {
            const size_t which = (turn + i) % programs.size();
            const std::optional<double> ms = programs[which].time_launch();
            if (!ms) {
                state.SkipWithError(("no first picture from " + names[which]).c_str());
                return;
            }
            times[which].push_back(*ms);
            total += *ms;
        }
        ++turn;
        state.SetIterationTime(total / 1000);
    }
    std::vector<double> medians;
    for (size_t i = 0; i < programs.size(); ++i) {
        medians.push_back(spread(times[i]).median);
        state.counters[names[i] + "_ms"] = medians.back();
    }
    for (size_t first = 0; first < programs.size(); first += 3)
        for (size_t k = 1; k < 3; ++k)
            state.counters[names[first + k] + "_vs_k1"] = medians[first + k] / medians[first];
}
BENCHMARK(BM_FirstPicture)
    ->Arg(16)
    ->Arg(24)
    ->ArgName("depth")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
