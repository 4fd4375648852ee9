// The connection to the X server lost: the server crashed, or a session ended and took the
// server down before it told its clients. The game then says so and ends with status 1, but
// keeps the settings of the run first.
#pragma once

constexpr const char* DISPLAY_LOST_TEXT = "KALEVRIN lost its connection to the X display.";

// Puts the game's handler in the place of Xlib's, whose own prints and exits, after which the
// library's exit handler crashes on the dead connection. Call before the library opens the
// display.
void watch_display_connection();

// From now on a lost display first runs `save`, which must only write files: it runs in
// whichever thread sees the loss (the library's input thread, most often), beside whatever
// the main thread is doing, and it must not touch the display or the library, nor read what
// the main thread changes meanwhile (the settings: a snapshot that thread published). Call
// once the settings have been read, so that a loss during start-up never writes the defaults
// over them. nullptr saves nothing again.
void save_on_display_loss(void (*save)());

// What the handler does, with `reason` the errno of the failed read or write: runs the save
// (unless memory ran out, which the message then names instead), says what happened on
// standard error and leaves at once with status 1, without touching the display again. A
// second thread that sees the loss meanwhile waits for the first to end the program.
[[noreturn]] void end_on_display_loss(int reason);
