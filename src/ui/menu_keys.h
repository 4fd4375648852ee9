// The menu's keys: what each key, or the character it types, does. The mine count follows the
// characters as well as the keys, so that it answers on every keyboard layout: more on = and +
// (and the keypad's +), fewer on - (and the keypad's -), wherever a layout puts them.
#pragma once

#include <cstdint>

// What a key does, one bit each.
enum MenuKey : uint32_t {
    MENU_KEY_START = 1u << 0,       // F2
    MENU_KEY_QUIT = 1u << 1,        // Esc
    MENU_KEY_SIDE_PLUS = 1u << 2,   // Up
    MENU_KEY_SIDE_MINUS = 1u << 3,  // Down
    MENU_KEY_MINES_PLUS = 1u << 4,  // KEY_EQUALS, the keypad's +, any key typing = or +
    MENU_KEY_MINES_MINUS = 1u << 5, // KEY_MINUS, the keypad's -, any key typing -
    MENU_KEY_VSYNC_OFF = 1u << 6,   // F9
    MENU_KEY_VSYNC_ON = 1u << 7,    // F10
};

// The keys that end the board: the menu waits until they are let go before it goes on.
constexpr uint32_t MENU_BOARD_KEYS = MENU_KEY_START | MENU_KEY_SIDE_PLUS | MENU_KEY_SIDE_MINUS |
                                     MENU_KEY_MINES_PLUS | MENU_KEY_MINES_MINUS;

// What the key `scancode` does when it types `character` (0 for none). A key that types one
// of the mine-count characters does what that character says; any other key what its
// scancode says.
uint32_t menu_key_meaning(int scancode, int character);
