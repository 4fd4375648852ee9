/*
 * Defines the shared settings with the values they start from.
 */
#include "settings.h"

int32_t difficulty = DEFAULT_DIFFICULTY;
int32_t board_side = DEFAULT_BOARD_SIDE;
int32_t mine_count = DEFAULT_MINE_COUNT;
bool vsync_enabled = true;
bool guess_free_mode = false;
