// The library's set_gfx_mode with the window watchdog beside its windowed mode: the window is
// asked for again from a connection to the display of the watchdog's own (the library's is
// locked while it waits), and the wait is ended for an ending signal or at the limit.
#pragma once

#include "desktop/window_watchdog.h"

// set_gfx_mode, with the signature of the library's, for open_game_screen. A windowed mode
// is asked for under the watchdog, and opened quietly (platform/quiet_window): the window shows
// nothing defined until the program draws over all of it. Any other goes straight to the
// library.
int set_gfx_mode_watched(int card, int w, int h, int v_w, int v_h);

// What ends the program when a released wait has not ended after the grace: the library is
// stuck somewhere else (WindowWatchActions::last_resort). Without one, the program leaves at
// once, with status 0 when it was asked to end and 1 otherwise.
void set_window_wait_last_resort(void (*last_resort)(WindowWatch why));

// How the wait of the last call ended: SHOWN unless the watchdog ended it. Then the library
// has returned as if the window were up; the caller ends the program.
WindowWatch last_window_watch();
