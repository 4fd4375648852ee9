// Where keys sit on the keyboard, in the library's terms: which of the library's scancodes is
// the key at a given place, whatever the layout types there.
#pragma once

// After install_keyboard: the library's scancode of the key that the X keyboard extension
// names `name` (four characters, such as "AC05", the key where a US keyboard has G), or 0 when
// the server has no such key, or the library has given it no scancode yet (a key with no
// symbol at all gets one at its first press).
int library_scancode_of_key_named(const char* name);
