// The board: one large hexagon of hexagonal cells stored in two 28 x 28 grids.
#pragma once

#include <cstdint>

constexpr int GRID_SIZE = 28;

// Cell codes, shared by `content` (the truth) and `view` (what the player sees).
constexpr int32_t CELL_OUTSIDE = 0;
constexpr int32_t CELL_COVERED = 1;
constexpr int32_t CELL_PRESSED = 2;
constexpr int32_t CELL_HINT = 3;
constexpr int32_t CELL_WRONG_FLAG = 7;
constexpr int32_t CELL_FLAG = 8;
constexpr int32_t CELL_MINE = 9;
constexpr int32_t CELL_OPEN = 10; // CELL_OPEN + n: a clear cell with n mined neighbours

constexpr int32_t MIN_BOARD_SIDE = 2;
constexpr int32_t MAX_BOARD_SIDE = 14;
constexpr int32_t MIN_MINE_COUNT = 2;

struct Board {
    int32_t content[GRID_SIZE][GRID_SIZE]; // [x][y]
    int32_t view[GRID_SIZE][GRID_SIZE];    // [x][y]
    int32_t cell_count;
    int32_t revealed_count;
    int32_t game_running; // 0 or 1
    bool mines_laid;
    // In the mode of boards that need no guessing: the mines could not be laid so in time,
    // and lie as on an ordinary board. False on every new board.
    bool may_need_guess;
};

extern Board board;

struct Position {
    int32_t x;
    int32_t y;
    friend bool operator==(const Position&, const Position&) = default;
};

// Up to six neighbour positions, in the fixed order every neighbour walk uses.
struct Neighbours {
    int count;
    Position items[6];
    const Position* begin() const { return items; }
    const Position* end() const { return items + count; }
};

// The neighbours of (x, y) that lie inside the 28 x 28 grid, on the board or not.
Neighbours neighbours(int32_t x, int32_t y);

// First and last x of row y on a board of side n (row y must be 0 .. 2n - 2).
int32_t row_first(int32_t n, int32_t y);
int32_t row_last(int32_t n, int32_t y);

// Builds an empty, covered board from the settings; may rewrite board_side and mine_count.
void new_board();
