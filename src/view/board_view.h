// The board on the screen: the picture of each cell code, the cells whose view code changed,
// and the ruler that shows the board side.
#pragma once

#include <cstdint>

// Datafile object drawn for a view code, or -1 for a code that shows nothing.
int cell_picture(int32_t code);

// Draws the picture of `code` at the corner of cell (x, y) on the screen.
void draw_cell(int32_t x, int32_t y, int32_t code);

// Pops the change queue empty, storing each code into the view and drawing it.
void redraw_changed_cells();

// The strip of numbered hexagons that shows the board side.
void draw_side_ruler(int32_t side);
