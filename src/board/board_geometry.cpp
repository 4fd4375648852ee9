/*
 * Maps grid positions to screen pixels and back; place_board must run first, since both directions
 * use the origin it sets. For side 14 that origin is (130, 133).
 */
#include "board_geometry.h"

#include <cstdlib>

int board_left = 0;
int board_top = 0;

void place_board(int32_t n) {
    const int rows = 2 * n - 1;
    board_left = (800 - CELL_WIDTH * rows) >> 1;
    board_top = ((600 - 12 * rows) >> 1) - 5;
}

Position cell_corner(int32_t x, int32_t y) {
    return {board_left + CELL_WIDTH * x + ODD_ROW_SHIFT * (y % 2), board_top + ROW_PITCH * y};
}

bool in_cell_area(int dx, int dy) {
    if (dx < 0 || dx >= CELL_WIDTH)
        return false;
    // The hexagon's slanted edges: at dx = 0, d is 5 and dy runs from 5 to 16; at dx = 10 the full
    // 0 to 21 counts.
    const int d = std::abs(dx - CELL_WIDTH / 2) / 2;
    return dy >= d && dy < CELL_HEIGHT - d;
}

std::optional<Position> cell_at(int mx, int my) {
    for (int32_t y = 0; y < GRID_SIZE; ++y) {
        for (int32_t x = 0; x < GRID_SIZE; ++x) {
            const Position corner = cell_corner(x, y);
            if (in_cell_area(mx - corner.x, my - corner.y))
                return Position{x, y};
        }
    }
    return std::nullopt;
}
