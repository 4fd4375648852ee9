// The endings that come from outside the window: SIGTERM (a shutdown, `kill`), SIGHUP (a closed
// terminal, an ended session) and SIGINT (Ctrl+C). Each only raises a flag; every polling loop
// of the game reads it and winds down the way Quit does, so the settings are saved.
#pragma once

#include <atomic>

// Raised by the handlers; the loops read it and never lower it.
extern std::atomic<bool> end_requested;

// Notes whether SIGINT is ignored (a game started in the background by a shell). Call before
// the library starts: the library puts handlers of its own on the signals.
void note_ignored_signals();

// Puts the game's handlers in place and holds the three signals back in the calling thread
// (and in the threads it starts): one that comes while the library starts, and puts handlers
// of its own on them, waits for install_end_signal_handlers. Call after note_ignored_signals,
// before the library starts.
void hold_end_signals();

// Puts the game's handlers in place of the library's and lets a signal held back since
// hold_end_signals through: call after the library has started. A SIGINT that was ignored
// before note_ignored_signals stays ignored.
void install_end_signal_handlers();

// Whether a signal has asked the game to end.
inline bool end_signal_received() {
    return end_requested.load();
}
