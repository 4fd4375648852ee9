// The library's set_gfx_mode with the window watchdog beside its windowed mode: the window is
// asked for again from a connection to the display of the watchdog's own (the library's is
// locked while it waits), and the wait is ended for an ending signal or at the limit.
#pragma once

#include "frame/window_watchdog.h"

// What a start whose window never came up says, on standard error: a message box would be a
// window of its own, which the same desktop would not show either.
constexpr const char* WINDOW_NOT_SHOWN_TEXT =
    "KALEVRIN couldn't show its window: the window manager did not map it within 10 seconds.";

// set_gfx_mode, with the signature of the library's, for open_game_screen. A windowed mode
// is asked for under the watchdog; any other goes straight to the library.
int set_gfx_mode_watched(int card, int w, int h, int v_w, int v_h);

// How the wait of the last call ended: SHOWN unless the watchdog ended it. Then the library
// has returned as if the window were up; the caller ends the program.
WindowWatch last_window_watch();
