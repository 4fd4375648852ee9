// The two contents that the crash-kill driver saves in turn, shared with the test that
// kills it: which = 0 or 1.
#pragma once

#include <string>

#include "records/hall_of_fame_file.h"
#include "records/hall_of_fame_table.h"
#include "records/preferences.h"
#include "state/language.h"
#include "state/settings.h"

namespace crash_kill {

// Every row and setting differs between the two, so that a mix of them is never mistaken
// for either.
inline void fill_tables(HallOfFameTable (&tables)[HALL_OF_FAME_TABLES], int which) {
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
        tables[t].order = which == 0 ? ORDER_LOWER_FIRST : ORDER_HIGHER_FIRST;
        for (int row = 0; row < HALL_OF_FAME_ROWS; ++row) {
            const std::string name = (which == 0 ? "Anna " : "Bohdan ") + std::to_string(row);
            copy_hall_of_fame_name(tables[t].entries[row].name, name.c_str());
            tables[t].entries[row].value = 1000 * (which + 1) + 10 * t + row;
        }
    }
}

inline void set_settings(int which) {
    difficulty = which == 0 ? DIFFICULTY_EASY : DIFFICULTY_CUSTOM;
    board_side = which == 0 ? 5 : 12;
    mine_count = which == 0 ? 10 : 77;
    vsync_enabled = which == 0;
    language = which == 0 ? LANG_PORTUGUESE : LANG_SLOVAK;
}

// Saves both files in `folder` with the contents `which`.
inline void save_both(const std::string& folder, int which) {
    HallOfFameTable tables[HALL_OF_FAME_TABLES];
    fill_tables(tables, which);
    save_hall_of_fame(tables, (folder + "/" + HALL_OF_FAME_FILE_NAME).c_str());
    set_settings(which);
    save_preferences((folder + "/" + PREFERENCES_FILE_NAME).c_str());
}

} // namespace crash_kill
