#include "menu_keys.h"

#include <allegro.h>

namespace {

struct ScancodeMeaning {
    int scancode;
    uint32_t meaning;
    // Only for a key that types no character at all. The library gives KEY_EQUALS and KEY_MINUS
    // to the keys that type = and - where a layout has them unshifted; elsewhere it hands them
    // to the next keys it has no name for, which can be letters (Swiss ü, Italian è, Norwegian
    // å) or dead keys.
    bool typing_nothing;
};

constexpr ScancodeMeaning BY_SCANCODE[] = {
    {KEY_F2, MENU_KEY_START, false},         {KEY_ESC, MENU_KEY_QUIT, false},
    {KEY_UP, MENU_KEY_SIDE_PLUS, false},     {KEY_DOWN, MENU_KEY_SIDE_MINUS, false},
    {KEY_EQUALS, MENU_KEY_MINES_PLUS, true}, {KEY_PLUS_PAD, MENU_KEY_MINES_PLUS, false},
    {KEY_MINUS, MENU_KEY_MINES_MINUS, true}, {KEY_MINUS_PAD, MENU_KEY_MINES_MINUS, false},
    {KEY_F9, MENU_KEY_VSYNC_OFF, false},     {KEY_F10, MENU_KEY_VSYNC_ON, false},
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

// A letter of the Latin alphabet: ASCII and the accented letters of Latin-1 and Latin
// Extended-A and B.
bool is_latin_letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

} // namespace

int g_place_scancode = 0;

uint32_t guess_free_key_meaning(int scancode, int character) {
    if (character == 'g' || character == 'G')
        return MENU_KEY_GUESS_FREE;
    // Only a key seen typing its character counts by its place: a key that key[] shows held,
    // with no character known, may well type a Latin letter.
    if (g_place_scancode != 0 && scancode == g_place_scancode && character > 0 &&
        !is_latin_letter(character))
        return MENU_KEY_GUESS_FREE;
    return 0;
}

uint32_t menu_key_meaning(int scancode, int character) {
    if (const uint32_t mode = guess_free_key_meaning(scancode, character))
        return mode;
    for (const CharacterMeaning& c : BY_CHARACTER)
        if (c.character == character)
            return c.meaning;
    for (const ScancodeMeaning& s : BY_SCANCODE)
        if (s.scancode == scancode)
            return !s.typing_nothing || character == 0 ? s.meaning : 0;
    return 0;
}
