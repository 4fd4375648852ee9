// Start-up, in the order the library allows it: what must be in place before the library
// starts, the library and its input, the screen, and the game's content. Each phase returns
// false after showing why the game cannot start; the caller then ends with status 1. An ending
// signal during start-up ends the program with status 0 and changes no file.
#pragma once

constexpr const char* WINDOW_TITLE = "KALEVRIN";
constexpr const char* WINDOW_CLASS_NAME = "kalevrin"; // WM_CLASS instance
constexpr const char* WINDOW_CLASS = "Kalevrin";      // WM_CLASS class

// What a start whose window never came up says, on standard error: a message box would be a
// window of its own, which the same desktop would not show either.
constexpr const char* WINDOW_NOT_SHOWN_TEXT =
    "KALEVRIN couldn't show its window: the window manager did not map it within 10 seconds.";

// Before allegro_init: the memory the library's start needs, the handler for a lost display,
// the text format, the pinned library settings, the ending signals held back, and the
// window's class, atoms and WM_HINTS picture (the library makes the window in allegro_init).
void prepare_library_start();

// allegro_init, then the game's signal handlers in place of the library's, the window's
// title, process and host (before the window is shown), the keyboard (and the place of its G
// key), the timer service, the mouse and the input latch (before the screen opens: a press
// made meanwhile counts).
bool start_library();

// The screen: 800 k x 600 k at the scale asked for on the command line (0: the desktop's
// choice), or smaller when that cannot be had; then the picture's colour layout (before any
// picture is loaded), the window's icon, the pointer and the timer callbacks.
bool open_screen(int requested_scale);

// Once the screen's colour layout is known: the datafile, checked before the library reads it
// (a damaged one is refused with a word on what is wrong, before anything is drawn), and its
// text font.
bool load_game_datafile();

// Once the datafile is loaded: the hall of fame, the mode of boards that need no guessing and
// its halls of fame, the menu (its buttons draw with the datafile's pictures) and the
// preferences (which mark a menu button); from then on a lost display keeps the settings, as
// the game's thread last published them.
bool set_up_game();
