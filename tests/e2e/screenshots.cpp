#include "screenshots.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "board/board_geometry.h"
#include "game_screen.h"
#include "records/hall_of_fame_file.h"
#include "records/preferences.h"
#include "robot_player.h"
#include "state/settings.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int MEDIUM_SIDE = 10, MEDIUM_MINES = 50;

// Window rectangles that change while the game runs, as the status lines lie: the frame rate
// at (720, 580) and the cells left at (570, 110), one 10-pixel line of text each, to the
// window's right edge; the parked pointer's corner.
struct Box {
    int x, y, width, height;
};
constexpr Box FPS_LINE{720, 580, 80, 10};
constexpr Box CELLS_LEFT_LINE{570, 110, 230, 10};
constexpr Box POINTER_CORNER{WINDOW_WIDTH - 2, WINDOW_HEIGHT - 2, 2, 2};

// Middle of the Heroes button (a flower button at (20, 40) of radius 34), and two pixels that
// only the hall-of-fame panel's background covers when it is open.
constexpr int HEROES_X = 54, HEROES_Y = 69;
constexpr uint16_t HALL_PANEL = 0x0252;
const std::vector<ExpectedPixel> PANEL_OPEN = {{160, 160, HALL_PANEL, "hall-of-fame panel"},
                                               {640, 440, HALL_PANEL, "hall-of-fame panel"}};

// The picture counts as settled once it has stayed the same, outside the varying pixels, for
// this long. The frame rate line shows a measured rate a second after start-up.
constexpr auto STEADY_TIME = 600ms;
constexpr auto STEADY_LOOK = 150ms;
constexpr auto FIRST_RATE_SHOWN = 1500ms;
// A robot's game part way through: long enough on a loaded machine, with losses.
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);

bool no_files(GameProcess&, std::string&) {
    return true;
}

// Writes the preferences file through the game's own code, for a game that starts in
// `language` on the preset `level` (side and mines as the preset has them).
bool write_preferences(GameProcess& game, int32_t level, int32_t side, int32_t mines,
                       Language in_language, std::string& error) {
    const Preferences before = current_preferences();
    Preferences wanted;
    wanted.difficulty = level;
    wanted.board_side = side;
    wanted.mine_count = mines;
    wanted.language = in_language;
    apply_preferences(wanted);
    const std::string path = game.directory() + "/" + PREFERENCES_FILE_NAME;
    save_preferences(path.c_str());
    apply_preferences(before);
    if (!game.file_exists(PREFERENCES_FILE_NAME)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool portuguese_easy(GameProcess& game, std::string& error) {
    return write_preferences(game, DIFFICULTY_EASY, 5, 10, LANG_PORTUGUESE, error);
}

bool slovak_hard(GameProcess& game, std::string& error) {
    return write_preferences(game, DIFFICULTY_HARD, 13, 100, LANG_SLOVAK, error);
}

// Ten results of a table: names and times in ticks of 1/50 s.
struct Result {
    const char* name;
    int32_t ticks;
};

HallOfFameTable table_of(const std::vector<Result>& results) {
    HallOfFameTable table;
    table.fill(DEFAULT_HALL_OF_FAME_NAME, DEFAULT_HALL_OF_FAME_VALUE);
    for (const Result& r : results)
        table.insert(r.name, r.ticks);
    return table;
}

// Halls of fame of players who have played a while, written through the game's own code.
bool played_halls_of_fame(GameProcess& game, std::string& error) {
    const HallOfFameTable tables[HALL_OF_FAME_TABLES] = {
        table_of({{"Zuzana", 612},
                  {"Miguel", 698},
                  {"Marta", 745},
                  {"Peter", 803},
                  {"Joao", 871},
                  {"Lucia", 944},
                  {"Tomas", 1010},
                  {"Ana", 1127},
                  {"Jana", 1265},
                  {"Rui", 1402}}),
        table_of({{"Marta", 3107},
                  {"Peter", 3392},
                  {"Zuzana", 3861},
                  {"Joao", 4210},
                  {"Lucia", 4575},
                  {"Miguel", 5033},
                  {"Jana", 5688},
                  {"Rui", 6120},
                  {"Eva", 7349},
                  {"Tomas", 8812}}),
        table_of({{"Peter", 9804},
                  {"Marta", 11230},
                  {"Miguel", 12977},
                  {"Zuzana", 14410},
                  {"Jana", 16582},
                  {"Joao", 19034},
                  {"Lucia", 21467},
                  {"Eva", 24105},
                  {"Nobody", DEFAULT_HALL_OF_FAME_VALUE},
                  {"Nobody", DEFAULT_HALL_OF_FAME_VALUE}}),
    };
    const std::string path = game.directory() + "/" + HALL_OF_FAME_FILE_NAME;
    save_hall_of_fame(tables, path.c_str());
    if (!game.file_exists(HALL_OF_FAME_FILE_NAME)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool main_screen(XSession&, GameProcess&, std::string&) {
    return true;
}

bool hall_of_fame_open(XSession& x, GameProcess&, std::string& error) {
    if (!x.click_on(HEROES_X, HEROES_Y) || !x.park_pointer_seen()) {
        error = "cannot click Heroes: " + x.error();
        return false;
    }
    const std::vector<std::string> wrong = x.wait_for_pixels(PANEL_OPEN);
    if (!wrong.empty()) {
        error = "the hall-of-fame panel did not open:\n" + joined(wrong);
        return false;
    }
    return true;
}

int count_of(const BoardReading& reading, bool (*kind)(int)) {
    int count = 0;
    for (int picture : reading)
        count += kind(picture);
    return count;
}

// A Medium game part way through: a few flags, a good part of the board open.
bool medium_game_played(XSession& x, GameProcess&, std::string& error) {
    constexpr int FLAGS = 5, OPEN = 100;
    RobotPlayer robot(x, MEDIUM_SIDE, MEDIUM_MINES);
    const bool played = robot.play_until(
        [](const BoardReading& r) {
            return count_of(r, [](int p) { return p == PICTURE_FLAG; }) >= FLAGS &&
                   count_of(r, is_open_picture) >= OPEN;
        },
        ROBOT_TIME_BOUND);
    if (!played) {
        error = "the robot never got a game part way through:\n" + robot.log() + x.error();
        return false;
    }
    if (shows(x.grab(), clock_pixels("0'00\"00"))) {
        error = "the clock is not running";
        return false;
    }
    return true;
}

void mark(std::vector<bool>& varying, const Box& box) {
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            varying[static_cast<size_t>(y) * WINDOW_WIDTH + x] = true;
}

// Waits until the window's picture stays the same outside the varying pixels for
// STEADY_TIME.
bool settled_picture(XSession& x, const std::vector<bool>& varying, RgbPicture& picture) {
    RgbPicture last;
    Clock::time_point since{};
    return wait_until([&] {
        std::this_thread::sleep_for(STEADY_LOOK);
        RgbPicture now = x.grab_rgb();
        if (now.empty())
            return false;
        if (last.empty() || compare_pictures(now, last, varying).count != 0) {
            last = std::move(now);
            since = Clock::now();
            return false;
        }
        if (Clock::now() - since < STEADY_TIME)
            return false;
        picture = std::move(now);
        return true;
    });
}

} // namespace

const std::vector<Screenshot>& screenshots() {
    static const std::vector<Screenshot> all = {
        {"playing.png", "a Medium game part way through, in English", medium_game_played, no_files,
         true},
        {"hall-of-fame.png", "the Medium hall of fame over the board", hall_of_fame_open,
         played_halls_of_fame, false},
        {"portuguese.png", "the main screen in Portuguese, on the Easy board", main_screen,
         portuguese_easy, false},
        {"slovak.png", "the main screen in Slovak, on the Hard board", main_screen, slovak_hard,
         false},
    };
    return all;
}

std::vector<bool> varying_pixels(const Screenshot& shot) {
    std::vector<bool> varying(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT, false);
    mark(varying, FPS_LINE);
    mark(varying, POINTER_CORNER);
    if (!shot.game_running)
        return varying;
    mark(varying, CELLS_LEFT_LINE);
    for (const ExpectedPixel& p : clock_pixels("0'00\"00"))
        mark(varying, {p.x, p.y, 1, 1});
    place_board(MEDIUM_SIDE);
    for (int row = 0; row <= 2 * MEDIUM_SIDE - 2; ++row)
        for (int column = row_first(MEDIUM_SIDE, row); column <= row_last(MEDIUM_SIDE, row);
             ++column) {
            const Position corner = cell_corner(column, row);
            for (int dy = 0; dy < CELL_HEIGHT; ++dy)
                for (int dx = 0; dx < CELL_WIDTH; ++dx)
                    if (in_cell_area(dx, dy))
                        mark(varying, {corner.x + dx, corner.y + dy, 1, 1});
        }
    return varying;
}

PictureDifference compare_pictures(const RgbPicture& seen, const RgbPicture& expected,
                                   const std::vector<bool>& varying) {
    PictureDifference difference;
    if (seen.width != expected.width || seen.height != expected.height) {
        difference.count = 1;
        difference.first_places = "  the pictures are " + std::to_string(seen.width) + " x " +
                                  std::to_string(seen.height) + " and " +
                                  std::to_string(expected.width) + " x " +
                                  std::to_string(expected.height) + "\n";
        return difference;
    }
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x) {
            const size_t i = static_cast<size_t>(y) * seen.width + x;
            if (varying[i] || seen.pixels[i] == expected.pixels[i])
                continue;
            if (++difference.count <= 10) {
                char line[96];
                std::snprintf(line, sizeof line, "  (%d, %d): #%06X, expected #%06X\n", x, y,
                              seen.pixels[i], expected.pixels[i]);
                difference.first_places += line;
            }
        }
    return difference;
}

bool take(const Screenshot& shot, RgbPicture& picture, std::string& error) {
    if (reference_datafile() == nullptr) {
        error = "cannot load " LORVENK_DAT_PATH;
        return false;
    }
    XSession x(24);
    if (!x.start()) {
        error = x.error();
        return false;
    }
    GameProcess game;
    if (!game.copy_datafile() || !shot.write_files(game, error)) {
        error = game.error() + error;
        return false;
    }
    if (!game.start(x.display_name())) {
        error = game.error();
        return false;
    }
    if (!x.find_game_window(game.pid()) || !x.park_pointer_seen()) {
        error = x.error() + "\n" + game.stderr_text();
        return false;
    }
    // The frame rate line shows a measured rate from the first second on; it stays as it
    // stands while a panel is open.
    std::this_thread::sleep_for(FIRST_RATE_SHOWN);
    if (!shot.play_scene(x, game, error))
        return false;
    if (!settled_picture(x, varying_pixels(shot), picture)) {
        error = "the picture never settled" + (x.error().empty() ? "" : ": " + x.error());
        return false;
    }
    return true;
}

} // namespace e2e
