// What the desktop knows a window by, beyond its title: its class (which task bars and docks
// match with a desktop entry's StartupWMClass), its icon, and the process and the machine it
// runs on (with which a window manager can offer to end a program that stops answering).
#pragma once

#include "desktop/hints_picture.h"

// The class the library gives the window it makes: call before allegro_init, which makes it.
void set_window_class(const char* instance_name, const char* class_name);

// Once the library runs, before the screen is opened: the process id as _NET_WM_PID and the
// host's name as WM_CLIENT_MACHINE, so that the window manager has them when it takes the
// window.
void mark_window_process();

// Once the screen is open: `icon` as _NET_WM_ICON, which task bars and switchers read (the
// library only sets the older WM_HINTS picture).
void set_window_icon(ArgbIcon icon);
