// Opening the game's screen in 16-bit colour: 800 x 600, or 800 k x 600 k for the picture at a
// whole-number scale k. A window comes first: the desktop stays usable around it (no grab of
// the keyboard and pointer, no change of the display's mode, no stretched picture). The
// library's own choice, which may take the whole display, is asked for only when no window
// can be had, and only at scale 1.
#pragma once

#include "state/picture_scale.h"

constexpr int GAME_SCREEN_WIDTH = PICTURE_WIDTH;
constexpr int GAME_SCREEN_HEIGHT = PICTURE_HEIGHT;
constexpr int GAME_COLOUR_DEPTH = 16;

// The library's set_gfx_mode, or a stand-in with its signature.
using SetGfxMode = int (*)(int card, int w, int h, int v_w, int v_h);

// Asks `set_mode` for an 800 x 600 window, then for any 800 x 600 screen the library detects.
// 0 once one is open; otherwise the last attempt's result, with the library's allegro_error
// telling why.
int open_game_screen(SetGfxMode set_mode);

// At `scale` above 1, asks first for a window of 800 scale x 600 scale; when that cannot be
// had, `scale` becomes 1 and the rest is as above.
int open_game_screen(SetGfxMode set_mode, int& scale);

// The library's get_desktop_resolution, or a stand-in with its signature.
using GetDesktopResolution = int (*)(int* width, int* height);

// The scale asked for on the command line (1 .. 8), or with none (0) the one that the
// desktop's size allows (scale_for_desktop); 1 when the size cannot be had.
int choose_picture_scale(int requested, GetDesktopResolution get_resolution);
