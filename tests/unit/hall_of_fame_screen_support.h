// Shared by the hall-of-fame screen and name entry tests: a fresh working directory for the
// record files, the game state those screens read, and pixel helpers for their cells.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/rules.h"
#include "game_datafile.h"
#include "library_input.h"
#include "records/guess_free_records.h"
#include "records/hall_of_fame_file.h"
#include "records/hall_of_fame_table.h"
#include "records_test_files.h"
#include "screens/hall_of_fame_screen.h"
#include "state/language.h"
#include "state/settings.h"
#include "state/timers.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"

// Starts the library before the members that need it are built.
struct HallLibraryStarted {
    HallLibraryStarted() { load_game_datafile(); }
};

// Runs each test in a directory of its own, with default tables and English texts, and puts
// back the game state it changes.
class HallOfFameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(datafile, nullptr);
        font = datafile_font(LV_FONT_TEXT_TXT);
        char pattern[] = "/tmp/kalevrin-hall-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);

        saved_board = board;
        saved_difficulty = difficulty;
        saved_mine_count = mine_count;
        saved_shown_time = shown_time;
        difficulty = DIFFICULTY_EASY;
        language = LANG_ENGLISH;
        for (HallOfFameTable& table : hall_of_fame) {
            table.order = ORDER_LOWER_FIRST;
            table.fill(DEFAULT_HALL_OF_FAME_NAME, DEFAULT_HALL_OF_FAME_VALUE);
        }
        saved_guess_free_mode = guess_free_mode;
        guess_free_mode = false;
        for (HallOfFameTable& table : guess_free_hall_of_fame) {
            table.order = ORDER_LOWER_FIRST;
            table.fill(DEFAULT_HALL_OF_FAME_NAME, DEFAULT_HALL_OF_FAME_VALUE);
        }
        result_offered = false;
        new_rank = 0;
        hall_of_fame_requested = false;
        library_mouse(799, 599, 0);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
        board = saved_board;
        difficulty = saved_difficulty;
        mine_count = saved_mine_count;
        shown_time = saved_shown_time;
        guess_free_mode = saved_guess_free_mode;
        language = LANG_ENGLISH;
        font = datafile_font(LV_FONT_TEXT_TXT);
        result_offered = false;
        new_rank = 0;
        hall_of_fame_requested = false;
        library_mouse(mouse_x, mouse_y, 0);
        set_text_mode(BACKGROUND_COLOUR);
    }

    bool file_written() const { return std::filesystem::exists(HALL_OF_FAME_FILE_NAME); }

    HallLibraryStarted started;
    std::string dir;
    std::filesystem::path old_dir;
    Board saved_board{};
    int32_t saved_difficulty = 0;
    int32_t saved_mine_count = 0;
    int32_t saved_shown_time = 0;
    bool saved_guess_free_mode = false;
};

// A name field holding exactly `text` and its terminator.
inline void set_name(HallOfFameEntry& entry, const char* text) {
    std::memset(entry.name, 0, sizeof entry.name);
    std::strncpy(entry.name, text, sizeof entry.name);
}

// The pixels inside a radius-10 cell that no neighbouring cell reaches, from (left, top) of
// its box: columns 1..17, rows 6..14.
constexpr int CELL_INNER_DX = 1, CELL_INNER_DY = 6, CELL_INNER_W = 17, CELL_INNER_H = 9;

// How many pixels of `colour` the inner part of the cell whose box starts at (left, top) has.
inline int count_in_cell(BITMAP* bitmap, int left, int top, int colour) {
    int count = 0;
    for (int y = top + CELL_INNER_DY; y < top + CELL_INNER_DY + CELL_INNER_H; ++y)
        for (int x = left + CELL_INNER_DX; x < left + CELL_INNER_DX + CELL_INNER_W; ++x)
            count += getpixel(bitmap, x, y) == colour;
    return count;
}

// A pixel of the face that no text reaches: left of the centre row.
inline int cell_face(BITMAP* bitmap, int left, int top) {
    return getpixel(bitmap, left + 2, top + 10);
}
