/*
 * Settles the picture's scale, then opens the screen through successively weaker requests,
 * stopping at the first that returns 0.
 */
#include "graphics_mode.h"

#include <allegro.h>

int open_game_screen(SetGfxMode set_mode) {
    if (set_mode(GFX_AUTODETECT_WINDOWED, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0, 0) == 0)
        return 0;
    return set_mode(GFX_AUTODETECT, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0, 0);
}

int open_game_screen(SetGfxMode set_mode, int& scale) {
    if (scale > 1 && set_mode(GFX_AUTODETECT_WINDOWED, GAME_SCREEN_WIDTH * scale,
                              GAME_SCREEN_HEIGHT * scale, 0, 0) == 0)
        return 0;
    // The caller reads the size it got from here: a refused 1600 x 1200 window turns scale 2 into
    // 1.
    scale = 1;
    return open_game_screen(set_mode);
}

int choose_picture_scale(int requested, GetDesktopResolution get_resolution) {
    // A request of 0 or 9 falls outside the range and leaves the choice to the desktop's size.
    if (requested >= SMALLEST_SCALE && requested <= LARGEST_SCALE)
        return requested;
    int width = 0, height = 0;
    if (get_resolution(&width, &height) != 0)
        return SMALLEST_SCALE;
    return scale_for_desktop(width, height);
}
