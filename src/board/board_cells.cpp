/*
 * Numbers the hexagon's cells row by row from 0 and keeps lookups both ways between number and
 * grid position, plus each cell's neighbours by number.
 */
#include "board_cells.h"

void BoardCells::build(int32_t board_side) {
    if (board_side < MIN_BOARD_SIDE)
        board_side = MIN_BOARD_SIDE;
    if (board_side > MAX_BOARD_SIDE)
        board_side = MAX_BOARD_SIDE;
    side = board_side;
    count = 0;
    for (auto& column : index)
        for (int16_t& i : column)
            i = NO_CELL;
    for (int32_t y = 0; y <= 2 * side - 2; ++y) {
        for (int32_t x = row_first(side, y); x <= row_last(side, y); ++x) {
            index[x][y] = static_cast<int16_t>(count);
            position[count] = {x, y};
            ++count;
        }
    }
    // A second pass, because a neighbour in the next row has no number until the first is done;
    // NO_CELL filters out grid positions off the board.
    for (int i = 0; i < count; ++i) {
        uint8_t n = 0;
        for (const Position& p : neighbours(position[i].x, position[i].y))
            if (index[p.x][p.y] != NO_CELL)
                neighbour[i][n++] = index[p.x][p.y];
        neighbour_count[i] = n;
    }
}

int BoardCells::index_of(Position p) const {
    if (p.x < 0 || p.x >= GRID_SIZE || p.y < 0 || p.y >= GRID_SIZE)
        return NO_CELL;
    return index[p.x][p.y];
}
