// The atoms the game's window is named with. The library looks up WM_PROTOCOLS and
// WM_DELETE_WINDOW when it makes the window, each with a round trip to the X server, and the
// game needs _NET_WM_ICON: all three are looked up together, in one round trip, just before the
// library makes the window. Xlib keeps what it has looked up, so the library's own look-ups are
// then answered without asking the server.
#pragma once

#include <X11/X.h>

// Wraps the library's making of the window with the look-up: call before allegro_init.
void install_window_atoms();

// _NET_WM_ICON as looked up then; None when the look-up has not happened or failed.
Atom net_wm_icon_atom();
