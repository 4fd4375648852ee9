// The menu's keys: what each key, or the character it types, does. The mine count follows the
// characters, so that it answers on every keyboard layout: more on = and + (and the keypad's
// +), fewer on - (and the keypad's -), wherever a layout puts them; no other character and no
// dead key changes it.
#pragma once

#include <cstdint>

// What a key does, one bit each.
enum MenuKey : uint32_t {
    MENU_KEY_START = 1u << 0,       // F2
    MENU_KEY_QUIT = 1u << 1,        // Esc
    MENU_KEY_SIDE_PLUS = 1u << 2,   // Up
    MENU_KEY_SIDE_MINUS = 1u << 3,  // Down
    MENU_KEY_MINES_PLUS = 1u << 4,  // any key typing = or +, the keypad's +
    MENU_KEY_MINES_MINUS = 1u << 5, // any key typing -, the keypad's -
    MENU_KEY_VSYNC_OFF = 1u << 6,   // F9
    MENU_KEY_VSYNC_ON = 1u << 7,    // F10
    MENU_KEY_GUESS_FREE = 1u << 8,  // any key typing g or G; see guess_free_key_meaning
};

// The keys that end the board: the menu waits until they are let go before it goes on.
constexpr uint32_t MENU_BOARD_KEYS = MENU_KEY_START | MENU_KEY_SIDE_PLUS | MENU_KEY_SIDE_MINUS |
                                     MENU_KEY_MINES_PLUS | MENU_KEY_MINES_MINUS |
                                     MENU_KEY_GUESS_FREE;

// What the key `scancode` does when it types `character` (0 for none, or
// LATCH_CHARACTER_UNKNOWN). A key that types one of the mine-count characters does what that
// character says; any other key what its scancode says, but KEY_EQUALS and KEY_MINUS count
// only for a key that types no character at all (= with Alt held): a letter or a dead key
// that the library gave those scancodes changes nothing.
uint32_t menu_key_meaning(int scancode, int character);

// The key of the mode of boards that need no guessing: the one that types g or G, wherever the
// layout puts it; where the key at G's place (on a US keyboard) types a character that is no
// Latin letter, as on Cyrillic or Greek layouts, that key. `g_place_scancode` is the library's
// scancode of that key, found at start-up (0 when not known).
extern int g_place_scancode;
uint32_t guess_free_key_meaning(int scancode, int character);
