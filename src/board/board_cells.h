// The cells of a board of one side, numbered row by row (top to bottom, each row left to
// right), with their neighbours on the board: the compact form that the solver and the
// guess-free generator work on.
#pragma once

#include <cstdint>

#include "board/board.h"

constexpr int MAX_BOARD_CELLS = 547; // side 14
constexpr int16_t NO_CELL = -1;

struct BoardCells {
    int32_t side = 0;
    int count = 0;
    Position position[MAX_BOARD_CELLS];
    int16_t index[GRID_SIZE][GRID_SIZE]; // [x][y]; NO_CELL off the board
    uint8_t neighbour_count[MAX_BOARD_CELLS];
    int16_t neighbour[MAX_BOARD_CELLS][6]; // in the order of neighbours(), off-board ones left out

    // The cells of a board of side `side`, 2 to 14 (a side outside is taken as 2 or 14).
    void build(int32_t side);

    // The number of the cell at `p`, or NO_CELL off the board or off the grid.
    int index_of(Position p) const;
};
