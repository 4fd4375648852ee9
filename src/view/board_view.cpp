/*
 * Paints cells from a lookup table of pictures and draws the numbered strip for the side length.
 * Queued changes go through redraw_changed_cells, which records each code in the board's view and
 * passes it to draw_cell; that asks cell_picture for the bitmap and places it at the cell's
 * corner. Everything lands on the shared game picture, so the datafile must be loaded first.
 */
#include "board_view.h"

#include "board/board.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "services/datafile.h"
#include "services/game_picture.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"

namespace {

// Datafile object for each view code 0 .. 16; -1 draws nothing.
constexpr int CELL_PICTURES[] = {
    -1,                     // CELL_OUTSIDE
    LV_CELL_COVERED_BMP,    // CELL_COVERED
    LV_CELL_OPEN_BMP,       // CELL_PRESSED looks like an open empty cell
    LV_CELL_HINT_BMP,       // CELL_HINT
    -1,                     // 4, 5, 6: unused
    -1,                     //
    -1,                     //
    LV_CELL_WRONG_FLAG_BMP, // CELL_WRONG_FLAG
    LV_CELL_FLAG_BMP,       // CELL_FLAG
    LV_CELL_MINE_BMP,       // CELL_MINE
    LV_CELL_OPEN_BMP,       // CELL_OPEN
    LV_CELL_1_BMP,          // CELL_OPEN + 1 .. + 6
    LV_CELL_2_BMP,
    LV_CELL_3_BMP,
    LV_CELL_4_BMP,
    LV_CELL_5_BMP,
    LV_CELL_6_BMP,
};
constexpr int32_t CELL_PICTURE_COUNT = sizeof CELL_PICTURES / sizeof CELL_PICTURES[0];

constexpr int RULER_LEFT = 645;
constexpr int RULER_TOP = 24;
constexpr int RULER_TEXT_TOP = 26;
constexpr int RULER_STEP = 10; // radius-5 hexagons are ten pixels wide and touch
constexpr int RULER_RADIUS = 5;
constexpr int RULER_RED = 20, RULER_GREEN = 40, RULER_BLUE = 10;
constexpr Rgb565 RULER_DIGIT_COLOUR = pack_rgb565(10, 20, 5);

} // namespace

int cell_picture(int32_t code) {
    // The table covers 0 to 16: code 12 gives the picture for 2, while 17 or a negative code gives
    // -1 instead of reading past the array.
    if (code < 0 || code >= CELL_PICTURE_COUNT)
        return -1;
    return CELL_PICTURES[code];
}

void draw_cell(int32_t x, int32_t y, int32_t code) {
    const int picture = cell_picture(code);
    // Nothing is erased here: the pixels already at that cell stay.
    if (picture < 0)
        return;
    const Position corner = cell_corner(x, y);
    draw_sprite(game_picture(), datafile_bitmap(picture), corner.x, corner.y);
}

void draw_side_ruler(int32_t side) {
    // Transparent text keeps the hexagon's face visible around the digits.
    set_text_mode(-1);
    for (int i = 0; i < side; ++i) {
        // With a side of 12 the last hexagon starts at 645 + 10 * 11 = 755.
        const int x = RULER_LEFT + RULER_STEP * i;
        draw_hex_raised(game_picture(), x, RULER_TOP, RULER_RADIUS, RULER_RED, RULER_GREEN,
                        RULER_BLUE);
        print_text(game_picture(), datafile_font(LV_FONT_RULER_TXT), x, RULER_TEXT_TOP,
                   RULER_DIGIT_COLOUR, "%2d", i + 1);
    }
    set_text_mode(BACKGROUND_COLOUR);
}

void redraw_changed_cells() {
    int32_t x, y, code;
    // Changes are applied in the order popped, so if a cell is queued twice the later code stands.
    while (change_queue.pop(x, y, code)) {
        board.view[x][y] = code;
        draw_cell(x, y, code);
    }
}
