// The hall-of-fame file: the three tables, 204 bytes each, little-endian, nothing else.
#pragma once

#include <cstddef>

#include "records/hall_of_fame_table.h"

constexpr const char* HALL_OF_FAME_FILE_NAME = "melhores.lvk";
constexpr int HALL_OF_FAME_RECORD_SIZE = 204;
constexpr int HALL_OF_FAME_FILE_SIZE = HALL_OF_FAME_TABLES * HALL_OF_FAME_RECORD_SIZE; // 612

// Reads the three tables. A missing file, or one shorter than 612 bytes, gives "Nobody" and
// 29999 in every row; each `order` is 2 unless the file reached that far. Only the first
// 612 bytes of a longer file are used.
void load_hall_of_fame(HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                       const char* path = HALL_OF_FAME_FILE_NAME);

// Writes the three tables, order flags included. A failure leaves the old file as it was,
// says so on standard error and returns false: the tables in memory keep their content and
// the game goes on.
bool save_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                       const char* path = HALL_OF_FAME_FILE_NAME);

// The tables as the file lays them out, for a file that holds them among other things: their
// 612 bytes, and back from the first `count` of them, which lie over orders of 2 as far as
// they reach, as a load does (fewer than 612 give the default rows).
void encode_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                         unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE]);
void decode_hall_of_fame(const unsigned char* bytes, size_t count,
                         HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]);
