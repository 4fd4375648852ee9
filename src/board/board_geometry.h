// Where the cells of the 28 x 28 grid lie on the 800 x 600 screen, and the hit test.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"

constexpr int CELL_WIDTH = 20; // cells stand 20 pixels apart within a row
constexpr int CELL_HEIGHT = 22;
constexpr int ROW_PITCH = 17; // rows stand 17 pixels apart and overlap by five pixel rows
constexpr int ODD_ROW_SHIFT = 10;

// Screen position of grid position (0, 0); set for every new game.
extern int board_left;
extern int board_top;

// Computes board_left and board_top for a board of side n (2 .. 14).
void place_board(int32_t n);

// Top-left corner of the cell at grid position (x, y).
Position cell_corner(int32_t x, int32_t y);

// Whether the point (dx, dy), relative to a cell's corner, lies in the cell's area.
bool in_cell_area(int dx, int dy);

// The grid position under the screen point (mx, my), off-board positions included; the
// upper row wins on the pixels that cells of neighbouring rows share.
std::optional<Position> cell_at(int mx, int my);
