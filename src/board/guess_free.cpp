#include "guess_free.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/mine_solver.h"

namespace {

enum Move { NOTHING_MOVED, MOVED, MOVED_KNOWN };

// Moving mines into or out of a pocket changes cells already known, and packs mines into
// lumps: a few fresh layouts are tried first.
constexpr int FRESH_LAYOUTS_FIRST = 3;

// Moves that change known cells, each followed by a fresh run, before a layout is given up.
constexpr int MAX_POCKET_MOVES = 16;

// A random whole number from 0 to n - 1, from the game's generator.
int draw_below(int n) {
    return std::rand() % n;
}

struct CellList {
    int16_t cells[MAX_BOARD_CELLS];
    int size = 0;

    void add(int16_t cell) { cells[size++] = cell; }

    // Draws the i-th cell of a random order: one of cells[i ..] at random, swapped to place i.
    int16_t draw(int i) {
        const int pick = i + draw_below(size - i);
        const int16_t cell = cells[pick];
        cells[pick] = cells[i];
        cells[i] = cell;
        return cell;
    }
};

// Where the search stands: the layout, the solver on it, and the limits.
struct Search {
    const BoardCells& cells;
    bool (&mine_at)[MAX_BOARD_CELLS];
    const GuessFreeLimits& limits;
    MineSolver& solver;
    const bool* near_click;
    bool pockets_allowed = false;
    int64_t work_before = 0; // spent by earlier runs of the solver and by moves

    int64_t work() const { return work_before + solver.work(); }

    // A walk over every cell (a move, a fresh layout, a fresh run of the solver) counts as a
    // quarter of a unit a cell: about what the solver's units cost in time.
    void count_walk() { work_before += cells.count / 4; }

    bool out_of_time() const {
        if (work() > limits.work)
            return true;
        return limits.deadline && std::chrono::steady_clock::now() > *limits.deadline;
    }

    // Puts a mine on the covered `cell` or takes it away; the numbers around follow.
    void set_mine(int cell, bool mine) {
        if (mine_at[cell] == mine)
            return;
        mine_at[cell] = mine;
        for (int j = 0; j < cells.neighbour_count[cell]; ++j)
            solver.renumber(cells.neighbour[cell][j], mine ? 1 : -1);
    }

    bool beside_uncovered(int cell) const {
        for (int j = 0; j < cells.neighbour_count[cell]; ++j)
            if (solver.seen(cells.neighbour[cell][j]) >= 0)
                return true;
        return false;
    }

    // Makes a set of covered cells all clear or all mines by swapping with cells outside it,
    // met in a random order, group by group: it empties the set when it meets clear cells
    // enough for the set's mines before it meets mines enough for the set's clear cells, and
    // fills it otherwise; when neither is there, it fills as many of its clear cells, chosen
    // at random, as there are mines met. `place(cell, mine)` changes a cell. False when
    // nothing moved.
    template <typename Place>
    static bool even_out(const CellList& set_mines, CellList& set_clear, CellList* groups,
                         int group_count, const bool (&mine_at)[MAX_BOARD_CELLS], Place place) {
        CellList to_fill;  // clear cells outside that take the set's mines
        CellList to_empty; // mines outside that go to the set's clear cells
        for (int g = 0; g < group_count; ++g) {
            CellList& group = groups[g];
            for (int i = 0; i < group.size; ++i) {
                if (to_fill.size == set_mines.size || to_empty.size == set_clear.size)
                    break;
                const int16_t cell = group.draw(i);
                if (!mine_at[cell])
                    to_fill.add(cell);
                else
                    to_empty.add(cell);
            }
        }
        if (to_fill.size == set_mines.size) {
            for (int i = 0; i < set_mines.size; ++i) {
                place(set_mines.cells[i], false);
                place(to_fill.cells[i], true);
            }
            return set_mines.size > 0;
        }
        const int filled = std::min(to_empty.size, set_clear.size);
        for (int i = 0; i < filled; ++i) {
            place(to_empty.cells[i], false);
            place(set_clear.draw(i), true);
        }
        return filled > 0;
    }

    // The solver has stalled: one of the numbers it could not settle, at random, gets covered
    // neighbours that are all clear or all mines, swapped with the covered cells at the edge
    // of what is known first, and then with those further off.
    Move move_mines() {
        count_walk();
        CellList stalled;
        for (int c = 0; c < cells.count; ++c)
            if (solver.is_active(c))
                stalled.add(static_cast<int16_t>(c));
        if (stalled.size == 0)
            return pockets_allowed && fill_or_empty_pocket() ? MOVED_KNOWN : NOTHING_MOVED;
        const int number = stalled.cells[draw_below(stalled.size)];

        bool in_set[MAX_BOARD_CELLS] = {};
        CellList set_mines;
        CellList set_clear;
        for (int j = 0; j < cells.neighbour_count[number]; ++j) {
            const int16_t u = cells.neighbour[number][j];
            if (solver.seen(u) != SEEN_COVERED)
                continue;
            in_set[u] = true;
            (mine_at[u] ? set_mines : set_clear).add(u);
        }
        CellList groups[2]; // the edge, then further off
        for (int c = 0; c < cells.count; ++c)
            if (solver.seen(c) == SEEN_COVERED && !in_set[c])
                groups[beside_uncovered(c) ? 0 : 1].add(static_cast<int16_t>(c));
        const bool moved = even_out(set_mines, set_clear, groups, 2, mine_at,
                                    [this](int cell, bool mine) { set_mine(cell, mine); });
        return moved ? MOVED : NOTHING_MOVED;
    }

    // Covered cells remain, none beside a number: pockets walled in by mines, whose share of
    // the mines the count does not settle. They become all clear or all mines, swapped with
    // known cells away from the click; what the solver knew no longer holds.
    bool fill_or_empty_pocket() {
        CellList set_mines;
        CellList set_clear;
        CellList known;
        for (int c = 0; c < cells.count; ++c) {
            if (solver.seen(c) == SEEN_COVERED)
                (mine_at[c] ? set_mines : set_clear).add(static_cast<int16_t>(c));
            else if (!near_click[c])
                known.add(static_cast<int16_t>(c));
        }
        bool(&layout)[MAX_BOARD_CELLS] = mine_at;
        return even_out(set_mines, set_clear, &known, 1, mine_at,
                        [&layout](int cell, bool mine) { layout[cell] = mine; });
    }
};

} // namespace

GuessFreeResult lay_guess_free(const BoardCells& cells, int click, int32_t mines,
                               bool (&mine_at)[MAX_BOARD_CELLS], const GuessFreeLimits& limits) {
    GuessFreeResult result;
    bool near_click[MAX_BOARD_CELLS] = {};
    near_click[click] = true;
    for (int j = 0; j < cells.neighbour_count[click]; ++j)
        near_click[cells.neighbour[click][j]] = true;
    int16_t places[MAX_BOARD_CELLS];
    int place_count = 0;
    for (int c = 0; c < cells.count; ++c)
        if (!near_click[c])
            places[place_count++] = static_cast<int16_t>(c);
    if (mines < 0 || mines > place_count)
        return result;

    MineSolver solver;
    Search search{cells, mine_at, limits, solver, near_click};
    while (!search.out_of_time()) {
        // A fresh layout: `mines` places drawn at random, none near the click.
        for (int c = 0; c < cells.count; ++c)
            mine_at[c] = false;
        for (int i = 0; i < mines; ++i) {
            const int pick = i + draw_below(place_count - i);
            const int16_t cell = places[pick];
            places[pick] = places[i];
            places[i] = cell;
            mine_at[cell] = true;
        }
        ++result.layouts;
        search.pockets_allowed = result.layouts > FRESH_LAYOUTS_FIRST;

        // Solve from the click, moving mines wherever the solver stalls, then again on the
        // board as it now stands, until one run needs no move. A run that needs as many moves
        // as the one before is going nowhere: then a fresh layout.
        int moves_before = INT_MAX;
        int restarts = 0;
        for (;;) {
            search.work_before = search.work();
            search.count_walk();
            solver.start(cells, mines);
            solver.uncover(click, 0);
            int moves = 0;
            bool restart = false;
            SolveOutcome outcome = SOLVE_STUCK;
            for (;;) {
                outcome = solver.solve(mine_at, limits.work - search.work_before);
                if (outcome != SOLVE_STUCK || search.out_of_time())
                    break;
                const Move move = search.move_mines();
                if (move == NOTHING_MOVED)
                    break;
                ++moves;
                ++result.moves;
                if (move == MOVED_KNOWN) {
                    ++result.pocket_moves;
                    restart = true;
                    break;
                }
            }
            if (outcome == SOLVE_DONE && moves == 0) {
                result.found = true;
                result.work = search.work();
                return result;
            }
            if (search.out_of_time())
                break;
            if (restart) {
                if (++restarts > MAX_POCKET_MOVES)
                    break;
                moves_before = INT_MAX;
                continue;
            }
            if (outcome != SOLVE_DONE || moves >= moves_before)
                break;
            moves_before = moves;
        }
    }
    result.work = search.work();
    return result;
}
