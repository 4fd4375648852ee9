/*
 * Opens the game screen in a window, or failing that in whatever mode autodetection finds; 0 means
 * success.
 */
#include "graphics_mode.h"

#include <allegro.h>

int open_game_screen(SetGfxMode set_mode) {
    if (set_mode(GFX_AUTODETECT_WINDOWED, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0, 0) == 0)
        return 0;
    return set_mode(GFX_AUTODETECT, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0, 0);
}
