// The game settings: changed by the menu, kept in the preferences file, read by new_board.
#pragma once

#include <cstdint>

constexpr int32_t DIFFICULTY_CUSTOM = 0;
constexpr int32_t DIFFICULTY_EASY = 1;
constexpr int32_t DIFFICULTY_MEDIUM = 2;
constexpr int32_t DIFFICULTY_HARD = 3;

constexpr int32_t DEFAULT_DIFFICULTY = DIFFICULTY_MEDIUM;
constexpr int32_t DEFAULT_BOARD_SIDE = 10;
constexpr int32_t DEFAULT_MINE_COUNT = 50;

extern int32_t difficulty;
extern int32_t board_side;
extern int32_t mine_count;
extern bool vsync_enabled;
// Boards that need no guessing: the first click opens a region and the rest follows by
// deduction. Kept in a file of its own, with the mode's halls of fame.
extern bool guess_free_mode;
