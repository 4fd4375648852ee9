// The preferences file: the settings in force at quit, 17 packed little-endian bytes.
#pragma once

#include <cstdint>

#include "state/language.h"
#include "state/settings.h"

constexpr const char* PREFERENCES_FILE_NAME = "prefere.lvk";
constexpr int PREFERENCES_FILE_SIZE = 17;

// The settings as the file holds them: difficulty, side, mines (4 bytes each), the retrace
// wait (1 byte, 0 or 1), language (4 bytes). The initial values are the ones a game without a
// file starts with.
struct Preferences {
    int32_t difficulty = DEFAULT_DIFFICULTY;
    int32_t board_side = DEFAULT_BOARD_SIDE;
    int32_t mine_count = DEFAULT_MINE_COUNT;
    bool vsync_enabled = true;
    Language language = LANG_ENGLISH;
};

// Reads the file. Fields it does not reach keep the defaults; a difficulty other than 0..3
// becomes Medium; any non-zero retrace byte means on. Side, mines and language are taken as
// they are: every new board limits the first two, the menu mends the third.
Preferences read_preferences(const char* path = PREFERENCES_FILE_NAME);

// The settings in force now, and the other way round.
Preferences current_preferences();
void apply_preferences(const Preferences& preferences);

// Sets the settings from the file (or the defaults when there is none). Marking the selected
// difficulty button is left to the menu.
void load_preferences(const char* path = PREFERENCES_FILE_NAME);

// Writes the settings in force. A failure leaves the old file as it was, says so on standard
// error and returns false.
bool save_preferences(const char* path = PREFERENCES_FILE_NAME);

// The settings in force, published by the game's thread whenever they may have changed, for a
// save that another thread makes at a moment of its own (the lost display's): it reads a
// snapshot, never the settings while the game's thread changes them.
void publish_preferences();
// Writes the settings last published, from any thread, as save_preferences does; nothing
// before the first publish. False when the save failed.
bool save_published_preferences(const char* path = PREFERENCES_FILE_NAME);
