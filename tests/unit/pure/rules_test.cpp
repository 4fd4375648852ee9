// The rules of play, driven through process_tick with the mouse sample a tick takes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/board_cells.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/mine_solver.h"
#include "board/rules.h"
#include "state/settings.h"
#include "state/timers.h"

namespace {

// The button values are bits: left is 1 and right is 2, so both together are 3, while the middle
// button has a bit of its own, 4.
constexpr int NO_BUTTON = 0;
constexpr int LEFT = 1;
constexpr int RIGHT = 2;
constexpr int BOTH = 3;
constexpr int MIDDLE = 4;

using Grid = int32_t[GRID_SIZE][GRID_SIZE];

// The order in which a tick visits positions: row by row, x within y. It differs from board_cells,
// which goes column by column, so the two must not be interchanged where order matters.
bool before_in_scan(Position a, Position b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

std::string describe(Position p) {
    // Two integers of at most 11 characters, four characters of punctuation and the terminator
    // need 27 bytes, so the text fits.
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", p.x, p.y);
    return text;
}

// Counts from board.content, not from the view, so flags and covered cells make no difference. It
// serves both to number hand-made layouts and to check random ones.
int32_t mines_around(Position p) {
    int32_t mines = 0;
    for (const Position& n : neighbours(p.x, p.y))
        if (board.content[n.x][n.y] == CELL_MINE)
            ++mines;
    return mines;
}

// Where the pointer is for one tick: over a grid position, or over no position at all.
struct Target {
    std::optional<Position> cell;
    static Target nowhere() { return {}; }
};

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_difficulty = difficulty;
        saved_side = board_side;
        saved_mines = mine_count;
        saved_seed_pending = seed_pending;
        saved_mode = guess_free_mode;
        guess_free_mode = false;
        seed_pending = false; // the tests seed the generator themselves
        hint_keep = false;
        std::srand(1);
        start(5, 10);
    }

    void TearDown() override {
        difficulty = saved_difficulty;
        board_side = saved_side;
        mine_count = saved_mines;
        seed_pending = saved_seed_pending;
        guess_free_mode = saved_mode;
        hint_keep = false;
        mouse.x = 0;
        mouse.y = 0;
        mouse.buttons = 0;
        game_clock.store(0);
        pending_ticks.store(0);
    }

    // A fresh custom board, placed on the screen, with an empty queue and no pointer history.
    void start(int32_t side, int32_t mines, int32_t level = DIFFICULTY_CUSTOM) {
        // The settings come first because new_board works from them and may change them: asking
        // for 999 mines on side 5 leaves 43.
        difficulty = level;
        board_side = side;
        mine_count = mines;
        new_board();
        // Uses board_side, not `side`, since new_board may have replaced it; the hard and easy
        // cases pass 0 and still get a playable board.
        place_board(board_side);
        // Changes still queued from an earlier game would otherwise be popped onto the new board's
        // shadow.
        change_queue.clear();
        reset_pointer_state();
        hint_keep = false;
        // From here on the shadow follows the view through popped changes, so it has to start out
        // equal.
        sync_shadow();
        mouse.x = 0;
        mouse.y = 0;
        mouse.buttons = 0;
    }

    // Mines exactly at `mines`, every other cell numbered as lay_mines numbers it.
    void lay_known_mines(const std::vector<Position>& mines) {
        // Needs a fresh board: the covered code also means "no mine here yet", so a position off
        // the board or listed twice fails. The assertion leaves this helper, not the calling test.
        for (const Position& p : mines) {
            ASSERT_EQ(board.content[p.x][p.y], CELL_COVERED) << describe(p) << " is not free";
            board.content[p.x][p.y] = CELL_MINE;
        }
        // Runs after the last mine is placed, since a cell numbered earlier would miss mines laid
        // later. A cell with no mined neighbour gets CELL_OPEN itself, one with two gets CELL_OPEN
        // + 2.
        for (int32_t x = 0; x < GRID_SIZE; ++x)
            for (int32_t y = 0; y < GRID_SIZE; ++y)
                if (board.content[x][y] == CELL_COVERED)
                    board.content[x][y] = CELL_OPEN + mines_around({x, y});
        // The win check adds mine_count to the revealed cells, so it must match the mines really
        // placed and not the number given to start.
        mine_count = static_cast<int32_t>(mines.size());
        // Marks the first click as done; otherwise the first uncovering release would lay random
        // mines over this layout.
        board.mines_laid = true;
    }

    // Uncovers cells behind the rules' back (set-up only); the shadow follows.
    void uncover_directly(const std::vector<Position>& cells) {
        for (const Position& p : cells) {
            // The codes of clear cells lie above CELL_MINE, so this refuses mines and positions
            // off the board in one comparison.
            ASSERT_GT(board.content[p.x][p.y], CELL_MINE) << describe(p);
            board.view[p.x][p.y] = board.content[p.x][p.y];
        }
        // Counts the whole view afresh instead of adding the number of cells, so a cell listed
        // twice or already open is not counted twice. No win check runs here, even when the last
        // clear cell is opened.
        int32_t revealed = 0;
        for (const auto& column : board.view)
            for (const int32_t code : column)
                revealed += code > CELL_MINE ? 1 : 0;
        board.revealed_count = revealed;
        sync_shadow();
    }

    // The size is taken from `shadow`, so board.view must keep the same dimensions as Grid.
    void sync_shadow() { std::memcpy(shadow, board.view, sizeof shadow); }

    void point_at(const Target& target) {
        if (!target.cell) {
            mouse.x = 0; // left of and above every board
            mouse.y = 0;
            return;
        }
        // A target off the board but on the grid still gets a pixel here, which is how a test
        // points at a position that has no cell.
        const Position corner = cell_corner(target.cell->x, target.cell->y);
        mouse.x = corner.x + 10; // the middle of the cell area
        mouse.y = corner.y + 11;
    }

    // One logic tick followed by one frame's worth of popping: every popped change is applied
    // to a shadow of the view, which must then agree with the view cell for cell.
    int tick_with(int buttons, const Target& target) {
        // The sample has to be complete before process_tick sees it. The result is the number of
        // changes popped, which the flood tests compare with the cells they expect to change.
        point_at(target);
        mouse.buttons = buttons;
        process_tick(mouse);
        return drain_and_compare();
    }
    int tick_with(int buttons, Position p) { return tick_with(buttons, Target{p}); }

    int drain_and_compare() {
        int popped = 0;
        int32_t x = 0, y = 0, state = 0;
        // Changes are applied in queue order, so when a tick changes a cell twice the later state
        // stands. The comparison that follows also catches a view change that was not queued.
        while (change_queue.pop(x, y, state)) {
            shadow[x][y] = state;
            ++popped;
        }
        for (int32_t gx = 0; gx < GRID_SIZE; ++gx)
            for (int32_t gy = 0; gy < GRID_SIZE; ++gy)
                if (shadow[gx][gy] != board.view[gx][gy]) {
                    // Stops at the first disagreement, so a bad tick reports one position and not
                    // a whole grid of them.
                    ADD_FAILURE() << "the queued changes leave " << describe({gx, gy}) << " at "
                                  << shadow[gx][gy] << ", the view holds " << board.view[gx][gy];
                    return popped;
                }
        return popped;
    }

    void press(Position p) { tick_with(LEFT, p); }
    void release(Position p) { tick_with(NO_BUTTON, p); }
    // Takes two ticks, because uncovering happens on the release and the rules notice a release by
    // comparing with the buttons of the tick before.
    void click(Position p) {
        press(p);
        release(p);
    }
    // The flag is toggled by the press. The tick without a button is needed so that the next right
    // press counts as a new one and not as the same one still held.
    void right_click(Position p) {
        tick_with(RIGHT, p);
        tick_with(NO_BUTTON, p);
    }

    // Every board position, x in the outer loop.
    static std::vector<Position> board_cells() {
        // Tests pick targets by index from this list, so changing its order would change which
        // cells they click.
        std::vector<Position> cells;
        for (int32_t x = 0; x < GRID_SIZE; ++x)
            for (int32_t y = 0; y < GRID_SIZE; ++y)
                if (board.content[x][y] != CELL_OUTSIDE)
                    cells.push_back({x, y});
        return cells;
    }

    static int count_view(int32_t code) {
        int n = 0;
        for (const auto& column : board.view)
            for (const int32_t c : column)
                n += c == code ? 1 : 0;
        return n;
    }

    // The mines lie only on the board (whose shape is unchanged), number mine_count, never at
    // `click`, and every clear cell carries the count of its mined neighbours.
    void expect_sound_layout(Position click) {
        // Relies on remember_shape having been called before the first click, as `shape` is what
        // tells board positions from outside ones. Its assertions leave this helper alone, so the
        // caller carries on after a failure.
        int mines = 0;
        for (int32_t x = 0; x < GRID_SIZE; ++x) {
            for (int32_t y = 0; y < GRID_SIZE; ++y) {
                const int32_t code = board.content[x][y];
                const bool on_board = shape[x][y] != CELL_OUTSIDE;
                ASSERT_EQ(code != CELL_OUTSIDE, on_board) << describe({x, y});
                if (code == CELL_MINE) {
                    ++mines;
                } else if (on_board) {
                    // Worked out again from the mines themselves, so a wrong number anywhere on
                    // the board is found, including under covered cells.
                    ASSERT_EQ(code, CELL_OPEN + mines_around({x, y})) << describe({x, y});
                }
            }
        }
        EXPECT_EQ(mines, mine_count);
        // The clicked cell must stay clear even when nearly all the other cells hold mines.
        EXPECT_NE(board.content[click.x][click.y], CELL_MINE);
    }

    // The view of the fresh board: covered cells on the board, outside positions elsewhere.
    void remember_shape() { std::memcpy(shape, board.view, sizeof shape); }

    // Reference flood: the cells that uncovering `starts` opens, spreading from empty cells
    // through cells that `view_before` shows covered or pressed.
    static std::set<std::pair<int32_t, int32_t>> flood_region(const std::vector<Position>& starts,
                                                              const Grid& view_before) {
        // Keeps its own stack instead of calling itself, so it does not share the depth of the
        // flood it checks. The order of visits does not matter, because the result is a set.
        std::set<std::pair<int32_t, int32_t>> region;
        std::vector<Position> todo = starts;
        while (!todo.empty()) {
            const Position p = todo.back();
            todo.pop_back();
            // A cell can be on the stack several times when several empty neighbours push it;
            // insert reports the repeat and the cell is skipped.
            if (!region.insert({p.x, p.y}).second)
                continue;
            // A numbered cell belongs to the region but does not pass the flood on. Since the
            // flood spreads from empty cells alone, it cannot push a mine.
            if (board.content[p.x][p.y] != CELL_OPEN)
                continue;
            for (const Position& n : neighbours(p.x, p.y)) {
                // Flags and cells already open stop the flood. `view_before` has to show the board
                // before the opening, or the region would end at cells the tick has just
                // uncovered.
                const int32_t v = view_before[n.x][n.y];
                if ((v == CELL_COVERED || v == CELL_PRESSED) && !region.count({n.x, n.y}))
                    todo.push_back(n);
            }
        }
        return region;
    }

    Grid shadow{};
    MouseSample mouse{}; // what each tick samples
    Grid shape{};
    int32_t saved_difficulty = 0;
    int32_t saved_side = 0;
    int32_t saved_mines = 0;
    bool saved_seed_pending = true;
    bool saved_mode = false;
};

// --- Laying the mines -----------------------------------------------------------------------

TEST_F(RulesTest, FirstUncoveringClickIsNeverAMineAtTheDensityLimit) {
    // The mine count each side is cut to when far too many are asked for.
    struct Case {
        int32_t side;
        int32_t limit;
    };
    // Side 2 has 7 cells and side 14 has 547; their limits of 5 and 383 are seven tenths of the
    // cells, rounded up.
    const Case cases[] = {{2, 5},   {3, 14},   {4, 26},   {5, 43},   {6, 64},   {7, 89},  {8, 119},
                          {9, 152}, {10, 190}, {11, 232}, {12, 278}, {13, 329}, {14, 383}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE("side " + std::to_string(c.side) + ", seed " + std::to_string(seed));
            start(c.side, 999);
            // 999 is more than the largest board can hold, so this shows that new_board has cut
            // the count before any mine is laid.
            ASSERT_EQ(mine_count, c.limit);
            remember_shape();
            const std::vector<Position> cells = board_cells();
            // Spreads the clicks over the board in a repeatable way: with seed 1 on side 2, 7919 %
            // 7 is 2, so the third cell is clicked.
            const Position target = cells[(seed * 7919u) % cells.size()];
            // Seeded after start and directly before the click, so the layout depends on nothing
            // but this seed and the cell clicked.
            std::srand(seed);

            click(target);

            ASSERT_TRUE(board.mines_laid);
            expect_sound_layout(target);
            EXPECT_EQ(board.view[target.x][target.y], board.content[target.x][target.y]);
            EXPECT_EQ(count_view(CELL_MINE), 0);
            // A flood might finish a board, so the outcome is worked out instead of assumed. On
            // side 2, five mines and one opened cell make 6 of 7, and play goes on.
            const bool won = mine_count + board.revealed_count == board.cell_count;
            EXPECT_EQ(board.game_running, won ? 0 : 1);
        }
    }
}

TEST_F(RulesTest, SixMinesOnSideTwoFillEveryOtherCellAndTheFirstClickWins) {
    start(2, 5);
    // The positions are the same on every side-2 board, so the list stays valid while the loop
    // starts new ones.
    const std::vector<Position> cells = board_cells();
    ASSERT_EQ(cells.size(), 7u);
    for (const Position& target : cells) {
        SCOPED_TRACE("click at " + describe(target));
        start(2, 5);
        remember_shape();
        // Set after start because new_board would cut 6 back to 5. lay_mines then has to fill all
        // six cells other than the clicked one.
        mine_count = 6; // the mine-count control added one in the frame that ended the board
        std::srand(5u + static_cast<unsigned>(target.x * 28 + target.y));

        click(target);

        expect_sound_layout(target);
        EXPECT_EQ(board.game_running, 0);
        // One revealed cell plus six mines is the whole board of seven, so this first click
        // already wins, and the win flags the mines.
        EXPECT_EQ(board.revealed_count, 1);
        EXPECT_EQ(count_view(CELL_FLAG), 6);
        for (const Position& p : cells)
            if (!(p == target)) {
                EXPECT_EQ(board.view[p.x][p.y], CELL_FLAG) << describe(p);
            }
    }
}

TEST_F(RulesTest, LayMinesLaysTheCountOnTheBoardAndRestartsTheClock) {
    struct Case {
        int32_t difficulty;
        int32_t side;
        int32_t mines;
        Position click;
    };
    // The hard and easy cases pass zeros because side and mines then come from the difficulty. The
    // custom ones range from a single mine to the limit on the largest board.
    const Case cases[] = {
        {DIFFICULTY_HARD, 0, 0, {12, 12}},     {DIFFICULTY_EASY, 0, 0, {2, 0}},
        {DIFFICULTY_CUSTOM, 14, 383, {0, 13}}, {DIFFICULTY_CUSTOM, 2, 5, {1, 1}},
        {DIFFICULTY_CUSTOM, 7, 1, {6, 6}},     {DIFFICULTY_CUSTOM, 14, 2, {26, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", side " +
                     std::to_string(c.side));
        start(c.side, c.mines, c.difficulty);
        remember_shape();
        ASSERT_EQ(board.content[c.click.x][c.click.y], CELL_COVERED);
        // Any value but zero will do; it shows that laying the mines really resets the clock.
        game_clock.store(12345);

        // Called directly, without a tick, so nothing is uncovered and the effect of laying the
        // mines can be seen alone.
        lay_mines(c.click.x, c.click.y);

        EXPECT_EQ(game_clock.load(), 0);
        EXPECT_TRUE(board.mines_laid);
        expect_sound_layout(c.click);
        EXPECT_TRUE(change_queue.empty()); // the view is untouched
        EXPECT_EQ(count_view(CELL_COVERED), board.cell_count);
    }
}

TEST_F(RulesTest, TheGeneratorIsSeededOnceFromTimeClockAndPendingTicks) {
    const Position click{4, 4};
    // Turns a layout into a list of single numbers, one per mine, in a fixed order, so two layouts
    // can be compared with ==.
    auto layout = [] {
        std::vector<int32_t> mines;
        for (const Position& p : board_cells())
            if (board.content[p.x][p.y] == CELL_MINE)
                mines.push_back(p.x * GRID_SIZE + p.y);
        return mines;
    };

    // Two games in one run: only the first seeds, from time + clock + ticks.
    std::time_t seeded_at = 0;
    std::vector<int32_t> first, second;
    // The seed uses the current second, which could change during the call. The time is read
    // before and after, and up to five attempts are made to have both agree, so that `seeded_at`
    // is the second that was used.
    for (int attempt = 0; attempt < 5; ++attempt) {
        start(5, 10);
        // Set again for each attempt, because laying the mines clears it.
        seed_pending = true;
        game_clock.store(-7); // negative on purpose: the seed is unsigned arithmetic
        pending_ticks.store(123456);
        const std::time_t before = std::time(nullptr);
        lay_mines(click.x, click.y);
        seeded_at = std::time(nullptr);
        if (before == seeded_at)
            break;
    }
    EXPECT_FALSE(seed_pending);
    // Taken before the next start, which wipes the board.
    first = layout();
    start(5, 10);
    // A different clock value would give another layout if the second game seeded again; it must
    // simply continue the generator's sequence.
    game_clock.store(999);
    lay_mines(click.x, click.y);
    second = layout();

    start(5, 10);
    // The same sum in unsigned arithmetic: -7 becomes 4294967289 and wraps round, so the seed
    // equals the time plus 123449.
    std::srand(static_cast<unsigned>(seeded_at) + static_cast<unsigned>(-7) + 123456u);
    lay_mines(click.x, click.y);
    EXPECT_EQ(layout(), first);
    start(5, 10);
    // No seeding in between: the second layout comes from the numbers that follow those of the
    // first.
    lay_mines(click.x, click.y);
    EXPECT_EQ(layout(), second);
}

// --- Pointer state --------------------------------------------------------------------------

TEST_F(RulesTest, ResetPointerStateForgetsButtonsAndHoverButKeepsHintAndSeed) {
    const Position a{4, 4};
    tick_with(BOTH, a);
    // Both buttons down in one sample count as left, right and chord at once, so all three
    // memories are set before the reset.
    EXPECT_TRUE(prev_left && prev_right && prev_chord);
    EXPECT_EQ(last_hover, a);
    tick_with(BOTH, Target::nowhere());
    EXPECT_EQ(last_hover, a) << "no position under the pointer leaves the last one";

    // Set to true so that an unwanted clearing would show. As reset_pointer_state leaves hint_keep
    // alone, start has to clear it separately.
    hint_keep = true;
    seed_pending = true;
    reset_pointer_state();
    EXPECT_FALSE(prev_left || prev_right || prev_chord);
    // (-1, -1) stands for no cell; it cannot match a grid position, so the next cell pointed at
    // counts as new.
    EXPECT_EQ(last_hover, (Position{-1, -1}));
    EXPECT_TRUE(hint_keep);
    EXPECT_TRUE(seed_pending);
}

// --- Pressing and releasing -----------------------------------------------------------------

TEST_F(RulesTest, ReleaseUncoversOnlyAfterAPlainLeftPress) {
    struct Case {
        const char* name;
        std::vector<int> buttons; // one tick each, pointer on the cell; a release follows
        bool uncovers;
    };
    // Once both buttons have been down together, or the middle one has, a left button still held
    // does not uncover until everything has been let go. In "right then left at once" the buttons
    // change over between two ticks and are not seen together, so the left press is a plain one.
    const Case cases[] = {
        {"left", {LEFT}, true},
        {"left held long", {LEFT, LEFT, LEFT}, true},
        {"right let go before left", {RIGHT, NO_BUTTON, LEFT}, true},
        {"right then left at once", {RIGHT, LEFT}, true},
        {"right added to left", {LEFT, BOTH}, false},
        {"chord, right let go first", {BOTH, LEFT}, false},
        {"chord, left let go first", {BOTH, RIGHT}, false},
        {"left into chord and back", {LEFT, BOTH, LEFT}, false},
        {"middle", {MIDDLE}, false},
        {"middle then left", {MIDDLE, LEFT}, false},
        {"right only", {RIGHT}, false},
    };
    const Position cell{4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(5, 10);
        std::srand(3);
        for (const int b : c.buttons)
            tick_with(b, cell);
        tick_with(NO_BUTTON, cell);
        // A second tick without buttons shows that nothing is uncovered late and that a release
        // acts once.
        tick_with(NO_BUTTON, cell);

        // The mines are laid by the first uncovering, so this flag also tells whether any cell was
        // opened at all.
        EXPECT_EQ(board.mines_laid, c.uncovers);
        if (c.uncovers) {
            EXPECT_GT(board.view[cell.x][cell.y], CELL_MINE);
        } else {
            EXPECT_EQ(board.view[cell.x][cell.y], CELL_COVERED);
            EXPECT_EQ(count_view(CELL_COVERED), board.cell_count);
        }
    }
}

TEST_F(RulesTest, PressFollowsThePointerAndReleaseUncoversTheCellUnderIt) {
    const Position a{4, 4}, b{5, 6}, c{2, 1};
    const Target off_board{Position{0, 0}}; // a grid position left of the top row
    struct Case {
        const char* name;
        std::vector<Target> held; // left held, one tick per target
        Target release_at;
        std::optional<Position> uncovered;
    };
    // The cell opened is the one under the pointer on release, wherever the press began. Letting
    // go outside the board opens nothing, and a press that starts off the grid counts once the
    // pointer reaches a cell.
    const Case cases[] = {
        {"same cell", {{a}}, {a}, a},
        {"dragged to another cell", {{a}, {b}}, {b}, b},
        {"dragged back and forth", {{a}, {b}, {a}, {c}}, {c}, c},
        {"dragged off the grid", {{a}, Target::nowhere()}, Target::nowhere(), std::nullopt},
        {"dragged off the board", {{a}, off_board}, off_board, std::nullopt},
        {"off the grid and back", {{a}, Target::nowhere(), {c}}, {c}, c},
        {"pressed off the grid", {Target::nowhere(), {b}}, {b}, b},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        start(5, 10);
        std::srand(11);
        for (const Target& t : cs.held) {
            tick_with(LEFT, t);
            // Exactly the covered cell under the pointer shows pressed.
            const bool on_cell = t.cell && board.content[t.cell->x][t.cell->y] != CELL_OUTSIDE;
            // Also shows that the cell pressed in the tick before has gone back to covered, as two
            // pressed cells would give 2.
            EXPECT_EQ(count_view(CELL_PRESSED), on_cell ? 1 : 0);
            if (on_cell) {
                EXPECT_EQ(board.view[t.cell->x][t.cell->y], CELL_PRESSED);
            }
        }
        tick_with(NO_BUTTON, cs.release_at);

        EXPECT_EQ(count_view(CELL_PRESSED), 0);
        // Pressing or releasing over an outside position must leave its code alone, or a cell
        // would appear where the board has none.
        EXPECT_EQ(board.view[0][0], CELL_OUTSIDE);
        EXPECT_EQ(board.mines_laid, cs.uncovered.has_value());
        if (cs.uncovered) {
            const Position u = *cs.uncovered;
            EXPECT_EQ(board.view[u.x][u.y], board.content[u.x][u.y]);
            EXPECT_NE(board.content[u.x][u.y], CELL_MINE);
        } else {
            EXPECT_EQ(count_view(CELL_COVERED), board.cell_count);
        }
    }
}

// --- Flags ----------------------------------------------------------------------------------

TEST_F(RulesTest, RightPressTogglesAFlagOnlyOnceTheMinesAreLaid) {
    struct Case {
        const char* name;
        bool first_click_done;
        std::vector<int> buttons; // on the target cell, followed by a release
        int32_t expected;
    };
    // Each new right press toggles, so one gives a flag, two take it away and three give it back,
    // while holding the button counts once. A right button added to a held left one makes a chord
    // and sets no flag.
    const Case cases[] = {
        {"before the first click", false, {RIGHT}, CELL_COVERED},
        {"before, held and repeated", false, {RIGHT, RIGHT, NO_BUTTON, RIGHT}, CELL_COVERED},
        {"right press", true, {RIGHT}, CELL_FLAG},
        {"right held", true, {RIGHT, RIGHT, RIGHT}, CELL_FLAG},
        {"two right clicks", true, {RIGHT, NO_BUTTON, RIGHT}, CELL_COVERED},
        {"three right clicks", true, {RIGHT, NO_BUTTON, RIGHT, NO_BUTTON, RIGHT}, CELL_FLAG},
        {"right added to left", true, {LEFT, BOTH}, CELL_COVERED},
        {"middle", true, {MIDDLE}, CELL_COVERED},
        {"flag ignores a left click", true, {RIGHT, NO_BUTTON, LEFT}, CELL_FLAG},
        {"flag ignores a held left", true, {RIGHT, NO_BUTTON, LEFT, LEFT}, CELL_FLAG},
    };
    // Once the mines are laid, (1, 1) stands for the first click; the target stays covered.
    const Position target{4, 4}, first{1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(5, 10);
        if (c.first_click_done) {
            // The mines are away from the target, so the cases concern flags alone. Opening
            // `first` makes the state match that of a game already begun.
            lay_known_mines({{6, 7}, {2, 7}});
            uncover_directly({first});
        }
        // The baseline is 0 or 1 depending on the case; flagging must not change it.
        const int32_t revealed = board.revealed_count;
        for (const int b : c.buttons)
            tick_with(b, target);
        tick_with(NO_BUTTON, target);

        EXPECT_EQ(board.view[target.x][target.y], c.expected);
        EXPECT_EQ(board.mines_laid, c.first_click_done);
        EXPECT_EQ(board.revealed_count, revealed);
        EXPECT_EQ(count_view(CELL_FLAG), c.expected == CELL_FLAG ? 1 : 0);
    }
}

// --- Chords and hints -----------------------------------------------------------------------

// A side-5 board with three mines. N (4, 4) is a 2, next to the mines at (5, 4) and (3, 5);
// N2 (6, 5) is a 1, next to the mine at (7, 6); their neighbourhoods do not meet.
class RulesChordTest : public RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Run once here so that the two assertions can confirm the numbers the chord tests build
        // on. The tests call prepare again for each case.
        prepare();
        ASSERT_EQ(board.content[n.x][n.y], CELL_OPEN + 2);
        ASSERT_EQ(board.content[n2.x][n2.y], CELL_OPEN + 1);
    }

    // The layout above with N and N2 uncovered.
    void prepare() {
        // The 10 passed here does not last: lay_known_mines sets mine_count to 3, the number of
        // mines in the layout.
        start(5, 10);
        lay_known_mines(mines);
        uncover_directly({n, n2});
    }

    // Hint faces count as covered, so the answer is the same whether or not hints are showing.
    // Flagged and open neighbours are left out.
    static std::vector<Position> covered_neighbours(Position p) {
        std::vector<Position> result;
        for (const Position& q : neighbours(p.x, p.y))
            if (board.view[q.x][q.y] == CELL_COVERED || board.view[q.x][q.y] == CELL_HINT)
                result.push_back(q);
        return result;
    }

    // The hint faces on the board are exactly `expected`.
    static void expect_hints(const std::vector<Position>& expected) {
        // Comparing the total as well as the listed cells also rules out a hint anywhere else on
        // the board.
        EXPECT_EQ(count_view(CELL_HINT), static_cast<int>(expected.size()));
        for (const Position& p : expected)
            EXPECT_EQ(board.view[p.x][p.y], CELL_HINT) << describe(p);
    }

    const std::vector<Position> mines{{5, 4}, {3, 5}, {7, 6}};
    const Position n{4, 4};
    const Position n2{6, 5};
};

TEST_F(RulesChordTest, MatchingFlagsUncoverEveryCoveredNeighbourAtOnce) {
    struct Case {
        const char* name;
        std::vector<int> buttons; // the last tick is the chord
    };
    const Case cases[] = {
        {"both at once", {BOTH}},
        {"middle", {MIDDLE}},
        {"left, then right added", {LEFT, BOTH}},
        {"right, then left added", {RIGHT, BOTH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        right_click({5, 4});
        right_click({3, 5});
        const std::vector<Position> covered = covered_neighbours(n);
        // N has six neighbours and two now carry flags, which leaves four for the chord to open.
        ASSERT_EQ(covered.size(), 4u);
        // Worked out before the chord, while the view still shows these cells as covered.
        const auto region = flood_region(covered, board.view);

        // Goes over all ticks but the last. Writing i + 1 < size() avoids subtracting from an
        // unsigned size.
        for (size_t i = 0; i + 1 < c.buttons.size(); ++i) {
            tick_with(c.buttons[i], n);
            for (const Position& p : covered)
                EXPECT_EQ(board.view[p.x][p.y], CELL_COVERED) << "early at " << describe(p);
        }
        tick_with(c.buttons.back(), n);

        for (const Position& p : board_cells()) {
            const bool in_region = region.count({p.x, p.y}) != 0;
            if (in_region) {
                EXPECT_EQ(board.view[p.x][p.y], board.content[p.x][p.y]) << describe(p);
            } else if (board.content[p.x][p.y] != CELL_MINE && !(p == n) && !(p == n2)) {
                EXPECT_EQ(board.view[p.x][p.y], CELL_COVERED) << describe(p);
            }
        }
        EXPECT_EQ(board.view[5][4], CELL_FLAG);
        EXPECT_EQ(board.view[3][5], CELL_FLAG);
        EXPECT_EQ(count_view(CELL_HINT), 0);
        const bool won = mine_count + board.revealed_count == board.cell_count;
        EXPECT_EQ(board.game_running, won ? 0 : 1);
    }
}

TEST_F(RulesChordTest, HintsShowFromTheSecondTickOnANumberWithoutMatchingFlags) {
    struct Case {
        const char* name;
        std::vector<Position> flags;
        int buttons;
    };
    // The number is 2, so zero, one and three flags all fail to match. The chord then shows hints
    // in place of opening cells, with too many flags just as with too few.
    const Case cases[] = {
        {"no flag", {}, BOTH},
        {"too few flags", {{5, 4}}, BOTH},
        {"too few flags, middle button", {{5, 4}}, MIDDLE},
        {"too many flags", {{5, 4}, {3, 5}, {4, 3}}, BOTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        for (const Position& f : c.flags)
            right_click(f);
        const std::vector<Position> covered = covered_neighbours(n);
        ASSERT_EQ(covered.size(), 6u - c.flags.size());

        // First tick on the cell: the scan clears again the hints it reaches after the cell.
        tick_with(c.buttons, n);
        std::vector<Position> early;
        for (const Position& p : covered)
            if (before_in_scan(p, n))
                early.push_back(p);
        // With no flags, (3, 3), (4, 3) and (3, 4) come before N in the scan and keep their hints.
        // (5, 4), (4, 5) and (3, 5) come after it and are covered again until the next tick.
        expect_hints(early);

        // While the chord is held on the same cell, the full set of hints must stay steady from
        // tick to tick.
        for (int tick = 0; tick < 3; ++tick) {
            tick_with(c.buttons, n);
            expect_hints(covered);
        }
        EXPECT_TRUE(hint_keep);
        EXPECT_EQ(board.revealed_count, 2);
        EXPECT_EQ(count_view(CELL_FLAG), static_cast<int>(c.flags.size()));
    }
}

TEST_F(RulesChordTest, HintsClearOnReleaseOrOnMovingAway) {
    struct Case {
        const char* name;
        int buttons;
        Target to;
        bool hints_of_n_stay;   // after two ticks
        bool hints_of_n2_shown; // after two ticks
    };
    // Leaving the grid gives no new cell to compare with, so the hints stay, while moving to
    // another cell or ending the chord clears them. N2 is a 1 without flags, so it shows hints of
    // its own.
    const Case cases[] = {
        {"release", NO_BUTTON, {Position{4, 4}}, false, false},
        {"release one button of the chord", LEFT, {Position{4, 4}}, false, false},
        {"move to a covered cell", BOTH, {Position{1, 1}}, false, false},
        {"move to another short number", BOTH, {Position{6, 5}}, false, true},
        {"move off the grid", BOTH, Target::nowhere(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const std::vector<Position> hints_of_n = covered_neighbours(n);
        const std::vector<Position> hints_of_n2 = covered_neighbours(n2);
        tick_with(BOTH, n);
        // The second tick completes the set, since the first leaves out the neighbours scanned
        // after N.
        tick_with(BOTH, n);
        expect_hints(hints_of_n);

        tick_with(c.buttons, c.to);
        // Again two ticks, so that hints around a new cell are complete before they are checked.
        tick_with(c.buttons, c.to);

        std::vector<Position> expected;
        if (c.hints_of_n_stay)
            expected = hints_of_n;
        if (c.hints_of_n2_shown)
            expected = hints_of_n2;
        expect_hints(expected);
        EXPECT_EQ(board.revealed_count, 2);
    }
}

TEST_F(RulesChordTest, ChordOverAWrongFlagLosesAndStopsAtTheMine) {
    // N (4, 4) is a 1 whose only mined neighbour is (4, 3), third in neighbour order. A wrong
    // flag on (3, 4), the first neighbour, makes the count match; (5, 4) is uncovered before
    // the mine; (3, 3), (4, 5) and (3, 5) come after it.
    for (const int buttons : {BOTH, MIDDLE}) {
        SCOPED_TRACE(buttons);
        start(5, 10);
        const Position mine{4, 3}, far_mine{1, 1}, flagged_mine{6, 7}, wrong{3, 4};
        lay_known_mines({mine, far_mine, flagged_mine});
        ASSERT_EQ(board.content[n.x][n.y], CELL_OPEN + 1);
        uncover_directly({n});
        // One flag matches the number 1, so the chord goes ahead although the flag is on a clear
        // cell.
        right_click(wrong);
        right_click(flagged_mine);

        tick_with(buttons, n);

        EXPECT_EQ(board.game_running, 0);
        EXPECT_EQ(board.view[5][4], board.content[5][4]);
        // (5, 4) also touches the mine at (4, 3), so it is a number and the opening does not
        // spread from it. That is why the revealed count ends at 2: N and this cell.
        EXPECT_GT(board.view[5][4], CELL_OPEN);
        EXPECT_EQ(board.view[mine.x][mine.y], CELL_MINE);
        EXPECT_EQ(board.view[far_mine.x][far_mine.y], CELL_MINE);
        EXPECT_EQ(board.view[flagged_mine.x][flagged_mine.y], CELL_FLAG);
        // Losing shows the mines that had no flag, keeps the correct flag and marks the wrong one.
        EXPECT_EQ(board.view[wrong.x][wrong.y], CELL_WRONG_FLAG);
        for (const Position& p : {Position{3, 3}, Position{4, 5}, Position{3, 5}})
            EXPECT_EQ(board.view[p.x][p.y], CELL_COVERED) << describe(p);
        EXPECT_EQ(board.revealed_count, 2);
        // Six cells are no longer covered: N, (5, 4), the two mines shown, the correct flag and
        // the wrong one.
        EXPECT_EQ(count_view(CELL_COVERED), board.cell_count - 6);
    }
}

// --- The end of a game ----------------------------------------------------------------------

TEST_F(RulesChordTest, UncoveringTheLastClearCellWinsAndFlagsEveryMine) {
    // Everything clear is uncovered but (4, 5), a neighbour of N.
    const Position last{4, 5};
    struct Case {
        const char* name;
        std::vector<Position> flags;
        std::vector<int> buttons;
        Position at;
    };
    // In the chord case both mined neighbours of N are flagged, so (4, 5) is the one covered
    // neighbour left and the chord opens the last clear cell.
    const Case cases[] = {
        {"click, one mine flagged", {{5, 4}}, {LEFT, NO_BUTTON}, last},
        {"click, no mine flagged", {}, {LEFT, NO_BUTTON}, last},
        {"chord on N", {{5, 4}, {3, 5}}, {BOTH}, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(5, 10);
        lay_known_mines(mines);
        std::vector<Position> clear;
        for (const Position& p : board_cells())
            if (board.content[p.x][p.y] != CELL_MINE && !(p == last))
                clear.push_back(p);
        uncover_directly(clear);
        for (const Position& f : c.flags)
            right_click(f);
        // uncover_directly leaves the game running, and one clear cell is still closed, so the win
        // has to come from the ticks below.
        ASSERT_EQ(board.game_running, 1);

        for (const int b : c.buttons)
            tick_with(b, c.at);

        EXPECT_EQ(board.game_running, 0);
        EXPECT_EQ(board.revealed_count + mine_count, board.cell_count);
        EXPECT_EQ(board.view[last.x][last.y], board.content[last.x][last.y]);
        // Mines the player had not flagged get their flag from the win, and those already flagged
        // keep theirs.
        for (const Position& m : mines)
            EXPECT_EQ(board.view[m.x][m.y], CELL_FLAG) << describe(m);
        EXPECT_EQ(count_view(CELL_COVERED), 0);
    }
}

TEST_F(RulesTest, FloodOpensTheConnectedRegionInOneTick) {
    // Side 14 with two mines in the middle row: one release floods 545 cells from deep
    // recursion; a flag inside the region stays and blocks the flood through it. The left
    // button may go down on one cell and come up on another in the next tick: a pressed cell
    // later in the scan is still pressed when the flood reaches it, and opens with it.
    struct Case {
        const char* name;
        Position click;
        Position pressed;
        std::vector<Position> flags;
        bool wins;
    };
    const Case cases[] = {
        {"from the top-left corner", {7, 0}, {7, 0}, {}, true},
        {"from the bottom-right corner", {20, 26}, {20, 26}, {}, true},
        {"from beside the mines", {10, 13}, {10, 13}, {}, true},
        {"around a flag", {7, 0}, {7, 0}, {{20, 20}}, false},
        {"around flags that cut off a corner",
         {7, 0},
         {7, 0},
         {{19, 26}, {19, 25}, {20, 25}},
         false},
        {"through a cell still pressed", {7, 0}, {20, 26}, {}, true},
        {"through a cell pressed earlier in the scan", {20, 26}, {7, 0}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(14, 2);
        lay_known_mines({{13, 13}, {14, 13}});
        for (const Position& f : c.flags)
            right_click(f);
        // The click must be on a cell without mined neighbours, or it would open one number and
        // start no flood.
        ASSERT_EQ(board.content[c.click.x][c.click.y], CELL_OPEN);

        press(c.pressed);
        // Taken after the press, so that the pressed cell shows as such in the view and is let
        // through like a covered one. A flagged clear cell stays out of the region and keeps the
        // game from being won.
        const auto region = flood_region({c.click}, board.view);
        const int pushes = tick_with(NO_BUTTON, c.click);

        // One push per uncovered cell plus the win's two flags (and the covered face of a
        // pressed cell the scan reaches first), all popped in one frame: a queue that had
        // wrapped would give a smaller count and a view the pops disagree with.
        const int mark = c.wins ? 2 : 0;
        // Without flags, 545 cells and two win flags make 547 changes. Pressing (7, 0) and
        // releasing over (20, 26) adds one, since the scan reaches the pressed cell first and
        // covers it before the flood opens it, giving 548.
        const int unpress = before_in_scan(c.pressed, c.click) ? 1 : 0;
        EXPECT_EQ(pushes, static_cast<int>(region.size()) + mark + unpress);
        for (const Position& p : board_cells()) {
            const int32_t v = board.view[p.x][p.y];
            if (region.count({p.x, p.y})) {
                EXPECT_EQ(v, board.content[p.x][p.y]) << describe(p);
            } else {
                // Codes up to CELL_MINE are those of cells not opened, so this accepts flags and
                // covered cells alike and refuses a cell opened beyond the region.
                EXPECT_LE(v, CELL_MINE) << describe(p);
            }
        }
        for (const Position& f : c.flags)
            EXPECT_EQ(board.view[f.x][f.y], CELL_FLAG) << describe(f);
        EXPECT_EQ(board.revealed_count, static_cast<int32_t>(region.size()));
        EXPECT_EQ(board.game_running, c.wins ? 0 : 1);
        if (c.wins) {
            EXPECT_EQ(count_view(CELL_FLAG), 2);
        }
    }
}

TEST_F(RulesTest, FirstClickFloodOnTheLargestBoardMatchesTheReference) {
    // First clicks on a side-14 board with two random mines: most of them flood the board.
    int wins = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(14, 2);
        // Has to happen before the click, as the fresh view is needed once the real one has been
        // opened.
        remember_shape();
        std::srand(seed);
        const Position click{13, 0};
        press(click);
        const int pushes = tick_with(NO_BUTTON, click);

        // The mines exist only after the click, so the region cannot be worked out beforehand. By
        // then the view is already open, and the saved fresh one takes its place.
        const auto region = flood_region({click}, shape);
        const bool won = static_cast<int32_t>(region.size()) + mine_count == board.cell_count;
        wins += won ? 1 : 0;
        // Press and release are on the same cell, so no change is spent on covering a pressed cell
        // again.
        EXPECT_EQ(pushes, static_cast<int>(region.size()) + (won ? 2 : 0));
        EXPECT_EQ(board.game_running, won ? 0 : 1);
        for (const Position& p : board_cells()) {
            const int32_t v = board.view[p.x][p.y];
            if (region.count({p.x, p.y})) {
                EXPECT_EQ(v, board.content[p.x][p.y]) << describe(p);
            } else {
                // After a win, the cells outside the region are the two mines, now flagged. A
                // click beside a mine opens just its number, and the rest must still be covered.
                EXPECT_EQ(v, won ? CELL_FLAG : CELL_COVERED) << describe(p);
            }
        }
    }
    // Makes sure that more than half of the 40 seeds really flood the board to a win, so the
    // comparison is not passed mostly by clicks that open one cell.
    EXPECT_GT(wins, 20);
}

// --- Boards that need no guessing --------------------------------------------------------

// What the player sees now, told to a solver, which then solves the rest from the content.
SolveOutcome solve_from_view() {
    int32_t n = MIN_BOARD_SIDE;
    while (n * (3 * n - 3) + 1 < board.cell_count)
        ++n;
    BoardCells cells;
    cells.build(n);
    bool mine_at[MAX_BOARD_CELLS];
    MineSolver solver;
    solver.start(cells, mine_count);
    for (int c = 0; c < cells.count; ++c) {
        const Position p = cells.position[c];
        mine_at[c] = board.content[p.x][p.y] == CELL_MINE;
        if (board.view[p.x][p.y] > CELL_MINE)
            solver.uncover(c, board.view[p.x][p.y] - CELL_OPEN);
    }
    return solver.solve(mine_at);
}

TEST_F(RulesTest, InTheModeTheFirstClickOpensARegionThatDeductionClears) {
    struct Case {
        int32_t difficulty;
        int32_t side;
        int32_t mines;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 0, 0},    {DIFFICULTY_MEDIUM, 0, 0},
                          {DIFFICULTY_HARD, 0, 0},    {DIFFICULTY_CUSTOM, 14, 164},
                          {DIFFICULTY_CUSTOM, 3, 12}, {DIFFICULTY_CUSTOM, 8, 60}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", side " +
                         std::to_string(c.side) + ", seed " + std::to_string(seed));
            guess_free_mode = true;
            start(c.side, c.mines, c.difficulty);
            remember_shape();
            const std::vector<Position> cells = board_cells();
            const Position target = seed % 2 == 0 ? cells[0] : cells[(seed * 7919u) % cells.size()];
            std::srand(seed);
            game_clock.store(777);

            click(target);

            expect_sound_layout(target);
            EXPECT_FALSE(board.may_need_guess);
            EXPECT_EQ(game_clock.load(), 0);
            EXPECT_EQ(board.view[target.x][target.y], CELL_OPEN);
            for (const Position& p : neighbours(target.x, target.y)) {
                if (shape[p.x][p.y] == CELL_OUTSIDE)
                    continue;
                EXPECT_NE(board.content[p.x][p.y], CELL_MINE) << describe(p);
                EXPECT_GT(board.view[p.x][p.y], CELL_MINE) << describe(p);
            }
            EXPECT_EQ(solve_from_view(), SOLVE_DONE);
        }
    }
}

TEST_F(RulesTest, InTheModeABoardWithoutRoomForItIsAnOrdinaryOne) {
    // Side 2: the centre and its neighbours are the whole board. The click still never holds
    // a mine; the panel says the board may need a guess.
    guess_free_mode = true;
    for (const int32_t mines : {2, 5, 6}) {
        SCOPED_TRACE(std::to_string(mines) + " mines");
        start(2, mines);
        remember_shape();
        mine_count = mines; // 6: the mine-count control added one in the frame that ended it
        std::srand(11);
        click({1, 1});
        expect_sound_layout({1, 1});
        EXPECT_TRUE(board.may_need_guess);
    }
    // A new board forgets it.
    start(2, 2);
    EXPECT_FALSE(board.may_need_guess);
}

TEST_F(RulesTest, InTheModeTheMinesFollowTheBoardOnTheGridNotAChangedSide) {
    // The side went up in the frame that ended the board; its ticks still run on the old one.
    guess_free_mode = true;
    start(5, 10);
    remember_shape();
    board_side = 6;
    std::srand(4);
    click({4, 4});
    expect_sound_layout({4, 4});
    EXPECT_FALSE(board.may_need_guess);
    EXPECT_EQ(solve_from_view(), SOLVE_DONE);
}

TEST_F(RulesTest, OutOfTheModeTheMinesAreDrawnAsEver) {
    // The same seed lays the same mines as the draw of two positions at a time always has:
    // anywhere but the click, beside it too.
    int beside = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(13, 100, DIFFICULTY_HARD);
        remember_shape();
        const Position click{12, 12};
        std::srand(seed);
        Grid expected{};
        for (int32_t i = 0; i < mine_count; ++i) {
            for (;;) {
                const int32_t x = std::rand() % GRID_SIZE;
                const int32_t y = std::rand() % GRID_SIZE;
                if (shape[x][y] == CELL_OUTSIDE || expected[x][y] != 0 || Position{x, y} == click)
                    continue;
                expected[x][y] = 1;
                break;
            }
        }
        std::srand(seed);
        lay_mines(click.x, click.y);
        EXPECT_FALSE(board.may_need_guess);
        for (const Position& p : board_cells())
            ASSERT_EQ(board.content[p.x][p.y] == CELL_MINE, expected[p.x][p.y] == 1) << describe(p);
        for (const Position& p : neighbours(click.x, click.y))
            beside += board.content[p.x][p.y] == CELL_MINE ? 1 : 0;
    }
    EXPECT_GT(beside, 0);
}

} // namespace
