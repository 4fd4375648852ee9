// The winner's name entry: typed straight into the fifteen name cells of the new row of the
// hall-of-fame panel, one character per hexagon, and ended with Enter. Only the keyboard is
// read; the name reaches the table and the hall-of-fame file as soon as Enter is pressed.
#pragma once

#include "records/hall_of_fame_table.h"
#include "view/colour.h"

constexpr Rgb565 NAME_PROMPT_COLOUR = pack_rgb565(10, 58, 10);
constexpr Rgb565 NAME_TYPED_COLOUR = pack_rgb565(16, 20, 4);
// The entry cells' face, also the box behind each typed character.
constexpr int NAME_CELL_RED = 22;
constexpr int NAME_CELL_GREEN = 44;
constexpr int NAME_CELL_BLUE = 16;
constexpr Rgb565 NAME_CELL_COLOUR = pack_rgb565(NAME_CELL_RED, NAME_CELL_GREEN, NAME_CELL_BLUE);
constexpr Rgb565 NAME_ERASER_COLOUR = pack_rgb565(20, 52, 20);

static_assert(NAME_PROMPT_COLOUR == 0x574A && NAME_TYPED_COLOUR == 0x8284);
static_assert(NAME_CELL_COLOUR == 0xB590 && NAME_ERASER_COLOUR == 0xA694);

// Where the prompt is centred; 34 spaces on the panel colour cover the longest one.
constexpr int NAME_PROMPT_X = 400;
constexpr int NAME_PROMPT_Y = 410;
constexpr int NAME_ERASER_LENGTH = 34;

constexpr int NAME_KEY_BACKSPACE = 8;
constexpr int NAME_KEY_ENTER = 13;

// What one key did to the name, and so what the screen must show.
enum NameKeyAction : int {
    NAME_KEY_ERASED,   // cell `cell` is empty again
    NAME_KEY_STORED,   // `character` went into cell `cell`
    NAME_KEY_FINISHED, // Enter: the terminator is at byte `cell`
};
struct NameKeyResult {
    NameKeyAction action;
    int cell;
    int character;
};

// Applies one key to the name being typed, with `p` the cell the next character goes to
// (0..15). Only the key's low eight bits count. Backspace steps back (not below 0) without
// touching the bytes; Enter stores the terminator at `p`; every other code, printable or not,
// is a character, and one typed after the fifteenth replaces the fifteenth.
NameKeyResult apply_name_key(char (&name)[HALL_OF_FAME_NAME_SIZE], int& p, int key);

// Runs the entry into row `r` (0..9) of `table`, which the panel shows on the screen, and
// saves the hall-of-fame file when Enter ends it. Each character typed (its Unicode value, as
// `ureadkey` gives it) is stored as its byte in the code page of the current language's font
// (state/code_page): a letter that the code page lacks without its accent, and a character it
// cannot hold at all (€, Cyrillic) not stored and given no cell. A dead key types no character
// (the keyboard composes it with the next key). `read_key` stands in for the keyboard when
// given. Leaves the text background in the panel colour.
void enter_name(HallOfFameTable& table, int r, int (*read_key)() = nullptr);
