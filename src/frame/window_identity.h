// What the desktop knows the game's window by: its title, its class (which task bars and
// docks match with the desktop entry's StartupWMClass), its icon, and the process and the
// machine it runs on (with which a window manager can offer to end a game that stops
// answering).
#pragma once

constexpr const char* WINDOW_TITLE = "KALEVRIN";
constexpr const char* WINDOW_CLASS_NAME = "kalevrin"; // WM_CLASS instance
constexpr const char* WINDOW_CLASS = "Kalevrin";      // WM_CLASS class

// Hands the class and the icon to the library: call before allegro_init, which makes the
// window.
void prepare_window_identity();

// Once the library runs, before the screen is opened: the title, so the window is never
// shown under another name.
void title_window();

// Once the library runs, before the screen is opened: the process id as _NET_WM_PID and the
// host's name as WM_CLIENT_MACHINE, so that the window manager has them when it takes the
// window.
void mark_window_process();

// Once the screen is open: the icon as _NET_WM_ICON, which task bars and switchers read (the
// library only sets the older WM_HINTS picture).
void complete_window_identity();
