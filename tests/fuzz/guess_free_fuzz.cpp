// The loader of the mode of boards that need no guessing fed any bytes as logica.lvk: the
// mode is on only for a first field of 1, the tables are the file's when it holds all 616
// bytes and keep the game's rules whatever they hold, a save writes back what was loaded, and
// the table in force is always one of the game's or none.
#include <cstring>

#include "fuzz_support.h"
#include "records/guess_free_records.h"
#include "records/hall_of_fame_table.h"
#include "state/settings.h"

namespace {

constexpr size_t TABLES_AT = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::remove_scratch_at_exit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::scratch_path("logica.lvk");
    const std::string output = fuzz::scratch_path("saved.lvk");
    fuzz::write_input(input, data, size);

    guess_free_mode = size % 2 == 0; // whatever it was before, the file decides
    load_guess_free_records(input.c_str());
    FUZZ_REQUIRE(guess_free_mode == (size >= 4 && fuzz::int32_le(data) == 1));
    for (const HallOfFameTable& table : guess_free_hall_of_fame) {
        for (const HallOfFameEntry& entry : table.entries) {
            FUZZ_REQUIRE(hall_of_fame_name_length(entry.name) <= HALL_OF_FAME_NAME_LENGTH);
            if (size < GUESS_FREE_FILE_SIZE) {
                FUZZ_REQUIRE(std::strcmp(entry.name, "Nobody") == 0);
                FUZZ_REQUIRE(entry.value == DEFAULT_HALL_OF_FAME_VALUE);
            }
        }
    }

    // The save writes 616 bytes: the mode as 0 or 1, then the tables as they were read.
    save_guess_free_records(output.c_str());
    const fuzz::Bytes saved = fuzz::read_back(output);
    FUZZ_REQUIRE(saved.size() == GUESS_FREE_FILE_SIZE);
    FUZZ_REQUIRE(fuzz::int32_le(saved.data()) == (guess_free_mode ? 1 : 0));
    if (size >= GUESS_FREE_FILE_SIZE)
        FUZZ_REQUIRE(std::memcmp(saved.data() + TABLES_AT, data + TABLES_AT,
                                 GUESS_FREE_FILE_SIZE - TABLES_AT) == 0);
    HallOfFameTable before[HALL_OF_FAME_TABLES];
    std::memcpy(before, guess_free_hall_of_fame, sizeof before);
    load_guess_free_records(output.c_str());
    FUZZ_REQUIRE(std::memcmp(before, guess_free_hall_of_fame, sizeof before) == 0);

    // A winner entering a loaded table of the mode, however damaged.
    const int32_t time = size >= 8 ? fuzz::int32_le(data + size - 4) : 100;
    for (int32_t level = -1; level <= 4; ++level) {
        HallOfFameTable* table = hall_of_fame_in_force(level);
        FUZZ_REQUIRE((table != nullptr) == (level >= 1 && level <= 3));
        if (table == nullptr)
            continue;
        FUZZ_REQUIRE(table == (guess_free_mode ? &guess_free_hall_of_fame[level - 1]
                                               : &hall_of_fame[level - 1]));
        const int rank = table->insert("A winner's name, too long", time);
        FUZZ_REQUIRE(rank >= 0 && rank <= HALL_OF_FAME_ROWS);
    }
    return 0;
}
