#include "menu_keys.h"

#include <allegro.h>

namespace {

struct ScancodeMeaning {
    int scancode;
    uint32_t meaning;
};

constexpr ScancodeMeaning BY_SCANCODE[] = {
    {KEY_F2, MENU_KEY_START},          {KEY_ESC, MENU_KEY_QUIT},
    {KEY_UP, MENU_KEY_SIDE_PLUS},      {KEY_DOWN, MENU_KEY_SIDE_MINUS},
    {KEY_EQUALS, MENU_KEY_MINES_PLUS}, {KEY_PLUS_PAD, MENU_KEY_MINES_PLUS},
    {KEY_MINUS, MENU_KEY_MINES_MINUS}, {KEY_MINUS_PAD, MENU_KEY_MINES_MINUS},
    {KEY_F9, MENU_KEY_VSYNC_OFF},      {KEY_F10, MENU_KEY_VSYNC_ON},
};

struct CharacterMeaning {
    int character;
    uint32_t meaning;
};

constexpr CharacterMeaning BY_CHARACTER[] = {
    {'=', MENU_KEY_MINES_PLUS},
    {'+', MENU_KEY_MINES_PLUS},
    {'-', MENU_KEY_MINES_MINUS},
};

} // namespace

uint32_t menu_key_meaning(int scancode, int character) {
    for (const CharacterMeaning& c : BY_CHARACTER)
        if (c.character == character)
            return c.meaning;
    for (const ScancodeMeaning& s : BY_SCANCODE)
        if (s.scancode == scancode)
            return s.meaning;
    return 0;
}
