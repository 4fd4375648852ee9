/*
 * Paints back to front on the picture from game_picture(): the clearing wipes everything, so it
 * has to precede all other drawing.
 */
#include "game_screen.h"

#include <allegro.h>

#include "board/board.h"
#include "services/datafile.h"
#include "services/game_picture.h"
#include "state/settings.h"
#include "ui/main_menu.h"
#include "view/board_view.h"
#include "view/colour.h"

void draw_game_screen() {
    // Pointer out first, then the screen: no mouse call may wait while the screen is held.
    scare_mouse();
    BITMAP* picture = game_picture();
    acquire_bitmap(picture);
    clear_to_color(picture, BACKGROUND_COLOUR);
    draw_sprite(picture, datafile_bitmap(LV_CLOCK_FRAME_BMP), CLOCK_FRAME_X, CLOCK_FRAME_Y);
    draw_menu_panel();
    draw_side_ruler(board_side);
    draw_all_menu_buttons();
    // Cells whose view holds anything but CELL_COVERED get nothing drawn here, so this pass alone
    // can't restore a board in play.
    for (int32_t x = 0; x < GRID_SIZE; ++x)
        for (int32_t y = 0; y < GRID_SIZE; ++y)
            if (board.view[x][y] == CELL_COVERED)
                draw_cell(x, y, CELL_COVERED);
    release_bitmap(picture);
    present_picture();
    unscare_mouse();
}
