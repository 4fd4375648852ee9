// Opening the game's 800 x 600 screen in 16-bit colour. A window comes first: the desktop stays
// usable around it (no grab of the keyboard and pointer, no change of the display's mode, no
// stretched picture). The library's own choice, which may take the whole display, is asked
// for only when no window can be had.
#pragma once

constexpr int GAME_SCREEN_WIDTH = 800;
constexpr int GAME_SCREEN_HEIGHT = 600;
constexpr int GAME_COLOUR_DEPTH = 16;

// The library's set_gfx_mode, or a stand-in with its signature.
using SetGfxMode = int (*)(int card, int w, int h, int v_w, int v_h);

// Asks `set_mode` for a window, then for any screen the library detects. 0 once one is
// open; otherwise the last attempt's result, with the library's allegro_error telling why.
int open_game_screen(SetGfxMode set_mode);
