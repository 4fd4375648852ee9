// The preferences loader fed any bytes as prefere.lvk: each field it reaches is taken as the
// file gives it, the difficulty always picks a table or none, and a new board keeps the side
// and the mines within the game's limits.
#include "board/board.h"
#include "fuzz_support.h"
#include "records/hall_of_fame_table.h"
#include "records/preferences.h"
#include "state/language.h"
#include "state/settings.h"

namespace {

// The preset sides and mine counts of Easy, Medium and Hard.
constexpr int32_t PRESET_SIDE[] = {0, 5, 10, 13};
constexpr int32_t PRESET_MINES[] = {0, 10, 50, 100};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::remove_scratch_at_exit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::scratch_path("prefere.lvk");
    const std::string output = fuzz::scratch_path("saved.lvk");
    fuzz::write_input(input, data, size);

    const Preferences loaded = read_preferences(input.c_str());

    // Field by field: what the file holds where it reaches, the default where it does not.
    const int32_t file_difficulty = size >= 4 ? fuzz::int32_le(data) : DEFAULT_DIFFICULTY;
    const bool difficulty_in_range =
        file_difficulty >= DIFFICULTY_CUSTOM && file_difficulty <= DIFFICULTY_HARD;
    FUZZ_REQUIRE(loaded.difficulty == (difficulty_in_range ? file_difficulty : DEFAULT_DIFFICULTY));
    FUZZ_REQUIRE(loaded.board_side == (size >= 8 ? fuzz::int32_le(data + 4) : DEFAULT_BOARD_SIDE));
    FUZZ_REQUIRE(loaded.mine_count == (size >= 12 ? fuzz::int32_le(data + 8) : DEFAULT_MINE_COUNT));
    FUZZ_REQUIRE(loaded.vsync_enabled == (size >= 13 ? data[12] != 0 : true));
    FUZZ_REQUIRE(loaded.language == (size >= 17 ? fuzz::int32_le(data + 13) : LANG_ENGLISH));

    // The game's own limits, as the settings reach a board.
    apply_preferences(loaded);
    FUZZ_REQUIRE(difficulty >= DIFFICULTY_CUSTOM && difficulty <= DIFFICULTY_HARD);
    FUZZ_REQUIRE((hall_of_fame_for(difficulty) != nullptr) == (difficulty != DIFFICULTY_CUSTOM));
    new_board();
    FUZZ_REQUIRE(board_side >= MIN_BOARD_SIDE && board_side <= MAX_BOARD_SIDE);
    FUZZ_REQUIRE(board.cell_count == board_side * (3 * board_side - 3) + 1);
    // At most 70 % mines, in whole percent: a count above that is cut to 70 % of the cells
    // plus one, which may itself stand a little above.
    FUZZ_REQUIRE(mine_count >= MIN_MINE_COUNT && mine_count < board.cell_count);
    FUZZ_REQUIRE(int64_t{mine_count} * 100 / board.cell_count <= 70 ||
                 mine_count == board.cell_count * 7 / 10 + 1);
    if (difficulty != DIFFICULTY_CUSTOM) {
        FUZZ_REQUIRE(board_side == PRESET_SIDE[difficulty]);
        FUZZ_REQUIRE(mine_count == PRESET_MINES[difficulty]);
    }
    int covered = 0;
    for (const auto& column : board.view)
        for (const int32_t code : column)
            covered += code == CELL_COVERED;
    FUZZ_REQUIRE(covered == board.cell_count);

    // Any language outside 0..2 reads as English.
    const char* text = pick_text("en", "pt", "sk");
    FUZZ_REQUIRE(text[0] == (language == LANG_PORTUGUESE ? 'p'
                             : language == LANG_SLOVAK   ? 's'
                                                         : 'e'));

    // The save writes the 17 bytes of the settings in force, and they load back the same.
    save_preferences(output.c_str());
    FUZZ_REQUIRE(fuzz::read_back(output).size() == PREFERENCES_FILE_SIZE);
    const Preferences saved = read_preferences(output.c_str());
    FUZZ_REQUIRE(saved.difficulty == difficulty && saved.board_side == board_side &&
                 saved.mine_count == mine_count && saved.vsync_enabled == vsync_enabled &&
                 saved.language == language);
    return 0;
}
