/*
 * Converts the three tables to and from one flat block of bytes, and loads or saves that block as
 * a file. Encoding and decoding walk the tables in the same sequence, so a change to one needs the
 * same change in the other. Loading accepts any length, since decode_hall_of_fame makes up a full
 * block before it decodes.
 */
#include "hall_of_fame_file.h"

#include <cstring>

#include "records/file_bytes.h"

namespace {

// 16 + 4 = 20 bytes a row, so a table takes 4 + 10 * 20 = 204.
constexpr int ENTRY_SIZE = HALL_OF_FAME_NAME_SIZE + 4;

void decode(const unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE],
            HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]) {
    const unsigned char* at = bytes;
    for (HallOfFameTable& table : tables) {
        table.order = get_int32_le(at);
        at += 4;
        for (HallOfFameEntry& entry : table.entries) {
            // All 16 bytes are taken as they come, so a damaged file can leave a name without a
            // terminator.
            std::memcpy(entry.name, at, HALL_OF_FAME_NAME_SIZE);
            entry.value = get_int32_le(at + HALL_OF_FAME_NAME_SIZE);
            at += ENTRY_SIZE;
        }
    }
}

} // namespace

void encode_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                         unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE]) {
    unsigned char* at = bytes;
    for (const HallOfFameTable& table : tables) {
        put_int32_le(at, table.order);
        at += 4;
        for (const HallOfFameEntry& entry : table.entries) {
            std::memcpy(at, entry.name, HALL_OF_FAME_NAME_SIZE);
            put_int32_le(at + HALL_OF_FAME_NAME_SIZE, entry.value);
            at += ENTRY_SIZE;
        }
    }
}

void decode_hall_of_fame(const unsigned char* bytes, size_t count,
                         HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]) {
    // Set before the encoding below, which supplies the orders that the file does not reach.
    for (HallOfFameTable& table : tables)
        table.order = ORDER_LOWER_FIRST;

    // The file's bytes lie over the tables as far as it reaches, as a straight read would.
    unsigned char laid[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, laid);
    if (count > sizeof laid)
        count = sizeof laid;
    // With 300 bytes, the orders at 0 and 204 come from the file, while the third, at 408, stays
    // 2.
    std::memcpy(laid, bytes, count);
    decode(laid, tables);

    // One missing byte is enough to reset the rows of all three tables; fill leaves the orders
    // just decoded.
    if (count < sizeof laid) {
        for (HallOfFameTable& table : tables)
            table.fill(DEFAULT_HALL_OF_FAME_NAME, DEFAULT_HALL_OF_FAME_VALUE);
    }
}

void load_hall_of_fame(HallOfFameTable (&tables)[HALL_OF_FAME_TABLES], const char* path) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    const size_t count = read_file_start(path, bytes, sizeof bytes);
    decode_hall_of_fame(bytes, count, tables);
}

bool save_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES], const char* path) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, bytes);
    return save_game_file(path, bytes, sizeof bytes);
}
