// The records of the mode of boards that need no guessing, in a file of their own beside the
// other two, "logica.lvk" (616 bytes): the mode (4 bytes, little-endian: 1 on, anything else
// off) and the mode's three halls of fame, Easy, Medium and Hard, laid out as in
// melhores.lvk. A win in the mode enters the mode's table and never melhores.lvk.
#pragma once

#include <cstdint>

#include "records/hall_of_fame_file.h"
#include "records/hall_of_fame_table.h"

constexpr const char* GUESS_FREE_FILE_NAME = "logica.lvk";
constexpr int GUESS_FREE_FILE_SIZE = 4 + HALL_OF_FAME_FILE_SIZE; // 616

// The mode's tables, index = difficulty - 1.
extern HallOfFameTable guess_free_hall_of_fame[HALL_OF_FAME_TABLES];

// Reads the mode and its tables. A missing file, or one too short for the mode, leaves the
// mode off; tables it does not hold whole get "Nobody" and 29999 in every row, as a short
// melhores.lvk does. Only the first 616 bytes of a longer file are used.
void load_guess_free_records(const char* path = GUESS_FREE_FILE_NAME);

// Writes the mode and its tables, as safely as the other two files. A failure leaves the
// old file as it was, says so on standard error and returns false. (The game saves the file
// through unsaved_records.h, which keeps it until a save succeeds.)
bool save_guess_free_records(const char* path = GUESS_FREE_FILE_NAME);

// The file's bytes for the mode `mode` and the tables `tables`.
void encode_guess_free_records(bool mode, const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                               unsigned char (&bytes)[GUESS_FREE_FILE_SIZE]);

// The table of a difficulty in the mode now in force (the mode's own, or melhores.lvk's), or
// nullptr for a custom game; and the three tables of the mode now in force.
HallOfFameTable* hall_of_fame_in_force(int32_t difficulty);
HallOfFameTable (&halls_of_fame_in_force())[HALL_OF_FAME_TABLES];
