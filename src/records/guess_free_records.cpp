/*
 * Keeps a mode flag and three record tables together in one file, putting a 4-byte flag in front
 * of the ordinary hall-of-fame layout. Loading fills the globals that saving later encodes. The
 * in-force functions look at the flag on each call, so a table fetched before the mode changes
 * still belongs to the former set.
 */
#include "guess_free_records.h"

#include "records/file_bytes.h"
#include "state/settings.h"

HallOfFameTable guess_free_hall_of_fame[HALL_OF_FAME_TABLES];

namespace {

constexpr int MODE_AT = 0;
constexpr int TABLES_AT = 4;
constexpr int32_t MODE_ON = 1;

} // namespace

void load_guess_free_records(const char* path) {
    unsigned char bytes[GUESS_FREE_FILE_SIZE];
    const size_t count = read_file_start(path, bytes, sizeof bytes);
    // The count is tested first because bytes the read did not reach are uninitialised.
    guess_free_mode = count >= TABLES_AT && get_int32_le(bytes + MODE_AT) == MODE_ON;
    // Guards the unsigned subtraction: 3 bytes read give 0, not a huge count. 100 bytes read give
    // 96, too few for the tables, so their rows get the defaults.
    const size_t tables = count > TABLES_AT ? count - TABLES_AT : 0;
    decode_hall_of_fame(bytes + TABLES_AT, tables, guess_free_hall_of_fame);
}

void encode_guess_free_records(bool mode, const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                               unsigned char (&bytes)[GUESS_FREE_FILE_SIZE]) {
    put_int32_le(bytes + MODE_AT, mode ? MODE_ON : 0);
    unsigned char laid[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, laid);
    for (int i = 0; i < HALL_OF_FAME_FILE_SIZE; ++i)
        bytes[TABLES_AT + i] = laid[i];
}

bool save_guess_free_records(const char* path) {
    unsigned char bytes[GUESS_FREE_FILE_SIZE];
    encode_guess_free_records(guess_free_mode, guess_free_hall_of_fame, bytes);
    return save_game_file(path, bytes, sizeof bytes);
}

HallOfFameTable* hall_of_fame_in_force(int32_t difficulty) {
    HallOfFameTable* table = hall_of_fame_for(difficulty);
    if (table == nullptr || !guess_free_mode)
        return table;
    // The null test above also keeps this index within 0..2.
    return &guess_free_hall_of_fame[difficulty - 1];
}

HallOfFameTable (&halls_of_fame_in_force())[HALL_OF_FAME_TABLES] {
    return guess_free_mode ? guess_free_hall_of_fame : hall_of_fame;
}
