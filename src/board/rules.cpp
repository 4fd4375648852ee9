#include "rules.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "board/board_cells.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/guess_free.h"
#include "state/settings.h"
#include "state/timers.h"

bool prev_left = false;
bool prev_right = false;
bool prev_chord = false;
Position last_hover = {-1, -1};
bool hint_keep = false;
bool seed_pending = true;

namespace {

// The buttons as one tick sees them. The middle button (4) counts as both.
struct TickInput {
    bool left;
    bool right;
    bool right_press;
    bool left_release;
    bool chord;
};

void set_view(int32_t x, int32_t y, int32_t code) {
    board.view[x][y] = code;
    change_queue.push(x, y, code);
}

// The side of the board on the grid, from its cell count: the side setting may have changed
// in the frame that ends the board, whose ticks still run.
int32_t side_of_board() {
    for (int32_t n = MIN_BOARD_SIDE; n < MAX_BOARD_SIDE; ++n)
        if (n * (3 * n - 3) + 1 >= board.cell_count)
            return n;
    return MAX_BOARD_SIDE;
}

// In the mode of boards that need no guessing: mines neither at (cx, cy) nor beside it, laid
// so that the board can be solved from there by deduction alone, within the time a click may
// take. False when no such board was found; `content` is then untouched.
bool lay_guess_free_mines(int32_t cx, int32_t cy) {
    static BoardCells cells;
    cells.build(side_of_board());
    const int click = cells.index_of({cx, cy});
    if (click == NO_CELL || cells.count != board.cell_count)
        return false;
    GuessFreeLimits limits;
    limits.work = GUESS_FREE_WORK;
    limits.deadline = std::chrono::steady_clock::now() + GUESS_FREE_TIME;
    bool mine_at[MAX_BOARD_CELLS];
    if (!lay_guess_free(cells, click, mine_count, mine_at, limits).found)
        return false;
    for (int c = 0; c < cells.count; ++c)
        if (mine_at[c])
            board.content[cells.position[c].x][cells.position[c].y] = CELL_MINE;
    return true;
}

// Anywhere on the board but at (cx, cy), drawn from rand() a position at a time.
void lay_ordinary_mines(int32_t cx, int32_t cy) {
    for (int32_t i = 0; i < mine_count; ++i) {
        for (;;) {
            const int32_t x = std::rand() % GRID_SIZE;
            const int32_t y = std::rand() % GRID_SIZE;
            const int32_t code = board.content[x][y];
            if (code == CELL_OUTSIDE || code == CELL_MINE || (x == cx && y == cy))
                continue;
            board.content[x][y] = CELL_MINE;
            break;
        }
    }
}

// Uncovered clear cells, counted afresh over the whole grid.
int32_t count_revealed() {
    int32_t count = 0;
    for (const auto& column : board.view)
        for (const int32_t code : column)
            if (code > CELL_MINE)
                ++count;
    return count;
}

// Lost: every mine without a flag shows the mine face, every flag on a clear cell is wrong.
void mark_loss() {
    for (int32_t x = 0; x < GRID_SIZE; ++x) {
        for (int32_t y = 0; y < GRID_SIZE; ++y) {
            const bool mine = board.content[x][y] == CELL_MINE;
            const bool flag = board.view[x][y] == CELL_FLAG;
            if (mine && !flag)
                set_view(x, y, CELL_MINE);
            else if (!mine && flag)
                set_view(x, y, CELL_WRONG_FLAG);
        }
    }
}

// Won: every mine shows a flag, whether the player placed one or not.
void mark_win() {
    for (int32_t x = 0; x < GRID_SIZE; ++x)
        for (int32_t y = 0; y < GRID_SIZE; ++y)
            if (board.content[x][y] == CELL_MINE)
                set_view(x, y, CELL_FLAG);
}

int32_t count_flags_around(int32_t x, int32_t y) {
    int32_t flags = 0;
    for (const Position& p : neighbours(x, y))
        if (board.view[p.x][p.y] == CELL_FLAG)
            ++flags;
    return flags;
}

// Both buttons on an uncovered number: with matching flags uncover the covered neighbours
// (stopping at the one that ends the game), otherwise show them pressed in as hints.
void chord_number(int32_t x, int32_t y, bool moved) {
    if (count_flags_around(x, y) == board.view[x][y] - CELL_OPEN) {
        for (const Position& p : neighbours(x, y)) {
            if (board.view[p.x][p.y] != CELL_COVERED)
                continue;
            reveal(p.x, p.y);
            if (board.game_running == 0)
                break;
        }
        hint_keep = false;
        return;
    }
    // On the first tick over this cell the hints are cleared again by the scan; from the
    // second tick on they stay.
    hint_keep = !moved;
    for (const Position& p : neighbours(x, y))
        if (board.view[p.x][p.y] == CELL_COVERED)
            set_view(p.x, p.y, CELL_HINT);
}

// The player's action on the cell under the pointer, at its place in the scan.
void act_on_hovered(int32_t x, int32_t y, const TickInput& in) {
    const Position here{x, y};
    const bool moved = here != last_hover;
    last_hover = here;

    if (in.left && in.right && board.view[x][y] > CELL_OPEN)
        chord_number(x, y, moved);
    else
        hint_keep = false;

    if (in.left && !in.chord) {
        if (board.view[x][y] == CELL_COVERED)
            set_view(x, y, CELL_PRESSED);
    } else if (board.view[x][y] == CELL_PRESSED && !in.left_release) {
        set_view(x, y, CELL_COVERED);
    }

    if (in.right_press) {
        if (board.view[x][y] == CELL_FLAG)
            set_view(x, y, CELL_COVERED);
        else if (board.view[x][y] == CELL_COVERED && board.mines_laid)
            set_view(x, y, CELL_FLAG);
    }

    if (in.left_release && (board.view[x][y] == CELL_COVERED || board.view[x][y] == CELL_PRESSED)) {
        if (!board.mines_laid)
            lay_mines(x, y);
        reveal(x, y);
    }
}

} // namespace

void reset_pointer_state() {
    prev_left = false;
    prev_right = false;
    prev_chord = false;
    last_hover = {-1, -1};
}

void process_tick(const MouseSample& mouse) {
    // One snapshot of the mouse serves the whole tick.
    const int mx = mouse.x;
    const int my = mouse.y;
    const int buttons = mouse.buttons;

    TickInput in{};
    in.left = (buttons & 1) != 0 || buttons > 2;
    in.right = (buttons & 2) != 0 || buttons > 2;
    in.right_press = in.right && !prev_right && !in.left;
    in.left_release = prev_left && !in.left && !prev_right && !prev_chord;
    // A chord lasts while either button that was held stays held, so letting go of one
    // button of a chord never uncovers anything.
    in.chord = (in.left && in.right) ||
               (prev_chord && ((prev_left && in.left) || (prev_right && in.right)));
    prev_chord = in.chord;
    prev_left = in.left;
    prev_right = in.right;

    const std::optional<Position> hovered = cell_at(mx, my);

    for (int32_t y = 0; y < GRID_SIZE; ++y) {
        for (int32_t x = 0; x < GRID_SIZE; ++x) {
            if (board.view[x][y] == CELL_HINT && !hint_keep)
                set_view(x, y, CELL_COVERED);
            if (!hovered || hovered->x != x || hovered->y != y) {
                if (board.view[x][y] == CELL_PRESSED)
                    set_view(x, y, CELL_COVERED);
                continue;
            }
            act_on_hovered(x, y, in);
        }
    }
}

void lay_mines(int32_t cx, int32_t cy) {
    if (seed_pending) {
        // Seeded once per run; later games continue the sequence.
        seed_pending = false;
        const unsigned seed = static_cast<unsigned>(std::time(nullptr)) +
                              static_cast<unsigned>(game_clock.load()) +
                              static_cast<unsigned>(pending_ticks.load());
        std::srand(seed);
    }
    board.mines_laid = true;

    // In the mode, a board found in time needs no guess; otherwise an ordinary one is laid,
    // and the panel says it may need one.
    if (!guess_free_mode || !lay_guess_free_mines(cx, cy)) {
        board.may_need_guess = guess_free_mode;
        lay_ordinary_mines(cx, cy);
    }

    for (int32_t x = 0; x < GRID_SIZE; ++x) {
        for (int32_t y = 0; y < GRID_SIZE; ++y) {
            if (board.content[x][y] != CELL_COVERED)
                continue;
            int32_t mines = 0;
            for (const Position& p : neighbours(x, y))
                if (board.content[p.x][p.y] == CELL_MINE)
                    ++mines;
            board.content[x][y] = CELL_OPEN + mines;
        }
    }

    game_clock.store(0); // the game's time runs from this click
}

// Recursive flood: one small frame per uncovered cell, at most 547 deep on the largest board.
void reveal(int32_t x, int32_t y) {
    board.view[x][y] = board.content[x][y];
    board.revealed_count = count_revealed();
    change_queue.push(x, y, board.view[x][y]);

    if (board.view[x][y] == CELL_MINE) {
        board.game_running = 0;
        mark_loss();
        return;
    }
    if (mine_count + board.revealed_count == board.cell_count) {
        mark_win();
        board.game_running = 0;
        return;
    }
    if (board.view[x][y] == CELL_OPEN) {
        for (const Position& p : neighbours(x, y)) {
            const int32_t code = board.view[p.x][p.y];
            if (code == CELL_COVERED || code == CELL_PRESSED)
                reveal(p.x, p.y);
        }
    }
}
