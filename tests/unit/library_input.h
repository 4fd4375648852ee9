// The library's part in input, played by a test: the library's mouse variables and key[] are
// set as the library sets them, then the callbacks it would call run, in its order.
#pragma once

#include <allegro.h>

#include "services/input_latch.h"

// The mouse's new state first, then the callback with the flags of what changed.
inline void library_mouse(int x, int y, int buttons) {
    int flags = 0;
    if (x != mouse_x || y != mouse_y)
        flags |= MOUSE_FLAG_MOVE;
    const int went_down = buttons & ~mouse_b;
    const int went_up = mouse_b & ~buttons;
    if ((went_down & 1) != 0)
        flags |= MOUSE_FLAG_LEFT_DOWN;
    if ((went_up & 1) != 0)
        flags |= MOUSE_FLAG_LEFT_UP;
    if ((went_down & 2) != 0)
        flags |= MOUSE_FLAG_RIGHT_DOWN;
    if ((went_up & 2) != 0)
        flags |= MOUSE_FLAG_RIGHT_UP;
    if ((went_down & 4) != 0)
        flags |= MOUSE_FLAG_MIDDLE_DOWN;
    if ((went_up & 4) != 0)
        flags |= MOUSE_FLAG_MIDDLE_UP;
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
    if (flags != 0)
        latch_mouse_change(flags);
}

// A press and release with no poll between them, at (x, y).
inline void library_tap(int x, int y, int buttons) {
    library_mouse(x, y, buttons);
    library_mouse(x, y, 0);
}

constexpr int NO_CHARACTER = -1; // modifiers: the library hands over no character at all

// A key going down: key[] first, then the low-level callback, then (for a key that goes to the
// keyboard buffer) the character it typed. A press of a key already down is the library's
// repeat and goes the same way.
inline void library_press(int scancode, int character = 0) {
    key[scancode] = -1;
    latch_key_change(scancode);
    if (character != NO_CHARACTER) {
        int code = scancode;
        latch_key_character(character, &code);
    }
}

inline void library_release(int scancode) {
    key[scancode] = 0;
    latch_key_change(scancode | 0x80);
}

inline void library_key_tap(int scancode, int character = 0) {
    library_press(scancode, character);
    library_release(scancode);
}

// Every key and button let go, the library's way.
inline void library_release_everything() {
    for (int i = 0; i < KEY_MAX; ++i)
        if (key[i] != 0)
            library_release(i);
    library_mouse(mouse_x, mouse_y, 0);
}
