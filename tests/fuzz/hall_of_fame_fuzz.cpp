// The hall-of-fame loader fed any bytes as melhores.lvk: what it loads keeps the game's rules,
// and a save writes back exactly what was loaded.
#include <cstring>

#include "fuzz_support.h"
#include "records/hall_of_fame_file.h"
#include "records/hall_of_fame_table.h"

namespace {

using Tables = HallOfFameTable[HALL_OF_FAME_TABLES];
constexpr size_t ENTRY_SIZE = HALL_OF_FAME_NAME_SIZE + 4;

// The file's bytes lie over the default orders as far as they reach, as a straight read
// would lay them: an order cut in the middle is half the file's, half the default's. Rows
// are the file's when it holds all 612 bytes, the default rows otherwise.
void check_loaded(const Tables& tables, const uint8_t* data, size_t size) {
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
        const size_t record = static_cast<size_t>(t) * HALL_OF_FAME_RECORD_SIZE;
        uint8_t order[4] = {ORDER_LOWER_FIRST, 0, 0, 0};
        for (size_t i = 0; i < 4 && record + i < size; ++i)
            order[i] = data[record + i];
        FUZZ_REQUIRE(tables[t].order == fuzz::int32_le(order));
        for (int row = 0; row < HALL_OF_FAME_ROWS; ++row) {
            const HallOfFameEntry& entry = tables[t].entries[row];
            FUZZ_REQUIRE(hall_of_fame_name_length(entry.name) <= HALL_OF_FAME_NAME_LENGTH);
            if (size < HALL_OF_FAME_FILE_SIZE) {
                FUZZ_REQUIRE(std::strcmp(entry.name, "Nobody") == 0);
                FUZZ_REQUIRE(entry.value == DEFAULT_HALL_OF_FAME_VALUE);
            } else {
                const uint8_t* at = data + record + 4 + static_cast<size_t>(row) * ENTRY_SIZE;
                FUZZ_REQUIRE(std::memcmp(entry.name, at, HALL_OF_FAME_NAME_SIZE) == 0);
                FUZZ_REQUIRE(entry.value == fuzz::int32_le(at + HALL_OF_FAME_NAME_SIZE));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::remove_scratch_at_exit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::scratch_path("melhores.lvk");
    const std::string output = fuzz::scratch_path("saved.lvk");
    fuzz::write_input(input, data, size);

    Tables tables;
    load_hall_of_fame(tables, input.c_str());
    check_loaded(tables, data, size);

    // The save writes the 612 bytes it loaded, whatever they hold.
    save_hall_of_fame(tables, output.c_str());
    const fuzz::Bytes saved = fuzz::read_back(output);
    FUZZ_REQUIRE(saved.size() == HALL_OF_FAME_FILE_SIZE);
    if (size >= HALL_OF_FAME_FILE_SIZE)
        FUZZ_REQUIRE(std::memcmp(saved.data(), data, HALL_OF_FAME_FILE_SIZE) == 0);
    Tables again;
    load_hall_of_fame(again, output.c_str());
    FUZZ_REQUIRE(std::memcmp(&again, &tables, sizeof tables) == 0);

    // A winner entering a loaded table, however damaged: a rank of 0..10 and a short name.
    const int32_t time = size >= 4 ? fuzz::int32_le(data + size - 4) : 100;
    for (HallOfFameTable& table : tables) {
        const int rank = table.insert("A winner's name, too long", time);
        FUZZ_REQUIRE(rank >= 0 && rank <= HALL_OF_FAME_ROWS);
        if (rank > 0) {
            FUZZ_REQUIRE(std::strcmp(table.entries[rank - 1].name, "A winner's name") == 0);
            FUZZ_REQUIRE(table.entries[rank - 1].value == time);
        }
        for (const HallOfFameEntry& entry : table.entries)
            FUZZ_REQUIRE(hall_of_fame_name_length(entry.name) <= HALL_OF_FAME_NAME_LENGTH);
    }
    for (int32_t difficulty = -1; difficulty <= 4; ++difficulty)
        FUZZ_REQUIRE((hall_of_fame_for(difficulty) != nullptr) ==
                     (difficulty >= 1 && difficulty <= 3));
    return 0;
}
