/*
 * Builds a fresh covered board from the settings and gives the shape of the hexagon within the
 * grid. new_board settles side and mine count first, by preset and clamping, and writes them back
 * to the settings. row_first and row_last then bound the cells it covers.
 */
#include "board.h"

#include "state/settings.h"

Board board;

namespace {

struct Preset {
    int32_t difficulty;
    int32_t side;
    int32_t mines;
};

constexpr Preset PRESETS[] = {
    {DIFFICULTY_EASY, 5, 10},
    {DIFFICULTY_MEDIUM, 10, 50},
    {DIFFICULTY_HARD, 13, 100},
};

// Rows below the middle mirror the rows above it.
int32_t upper_row(int32_t n, int32_t y) {
    return y <= n - 1 ? y : 2 * n - 2 - y;
}

} // namespace

// Rows widen by one cell towards the middle, on the left and the right in turn: on side 5, row 0
// spans x 2 .. 6, row 1 spans 1 .. 6, row 2 spans 1 .. 7.
int32_t row_first(int32_t n, int32_t y) {
    const int32_t r = upper_row(n, y);
    return n / 2 - 1 + (r + 1) % 2 - r / 2;
}

int32_t row_last(int32_t n, int32_t y) {
    const int32_t r = upper_row(n, y);
    return n / 2 - 1 + n + r / 2;
}

// Odd rows sit half a cell to the right of even ones, so the two cells above are x - 1 and x from
// an even row, x and x + 1 from an odd one.
Neighbours neighbours(int32_t x, int32_t y) {
    Neighbours result{};
    auto add = [&result](int32_t nx, int32_t ny) { result.items[result.count++] = {nx, ny}; };
    const int32_t last = GRID_SIZE - 2; // a neighbour to the right or below needs x or y <= 26
    const bool even = y % 2 == 0;
    if (x > 0)
        add(x - 1, y);
    if (x <= last)
        add(x + 1, y);
    if (y > 0) {
        add(x, y - 1);
        if (even && x > 0)
            add(x - 1, y - 1);
        else if (!even && x <= last)
            add(x + 1, y - 1);
    }
    if (y <= last) {
        add(x, y + 1);
        if (even && x > 0)
            add(x - 1, y + 1);
        else if (!even && x <= last)
            add(x + 1, y + 1);
    }
    return result;
}

void new_board() {
    // A difficulty without a preset keeps the side and mine count already set.
    for (const Preset& preset : PRESETS) {
        if (difficulty == preset.difficulty) {
            board_side = preset.side;
            mine_count = preset.mines;
        }
    }

    for (auto& column : board.content)
        for (int32_t& code : column)
            code = CELL_OUTSIDE;
    for (auto& column : board.view)
        for (int32_t& code : column)
            code = CELL_OUTSIDE;

    if (board_side <= 1)
        board_side = MIN_BOARD_SIDE;
    if (mine_count <= 1)
        mine_count = MIN_MINE_COUNT;
    if (2 * int64_t{board_side} > 29) // 64-bit: the side may come from a damaged file
        board_side = MAX_BOARD_SIDE;

    const int32_t n = board_side;
    board.cell_count = n * (3 * n - 3) + 1;

    // The density limit is applied once: the cut value may stand slightly above 70 %.
    if (int64_t{mine_count} * 100 / board.cell_count > 70)
        mine_count = board.cell_count * 7 / 10 + 1;

    for (int32_t y = 0; y <= 2 * n - 2; ++y) {
        for (int32_t x = row_first(n, y); x <= row_last(n, y); ++x) {
            board.content[x][y] = CELL_COVERED;
            board.view[x][y] = CELL_COVERED;
        }
    }

    board.revealed_count = 0;
    board.game_running = 1;
    board.mines_laid = false;
    board.may_need_guess = false;
}
