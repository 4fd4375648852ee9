// The ten best results of one difficulty, in rank order. The layout is, byte for byte, one
// record of the hall-of-fame file, so it must not change.
#pragma once

#include <cstdint>

#include "state/timers.h"

constexpr int HALL_OF_FAME_ROWS = 10;
constexpr int HALL_OF_FAME_NAME_SIZE = 16;   // bytes of a name field, terminator included
constexpr int HALL_OF_FAME_NAME_LENGTH = 15; // most characters a stored name may have
constexpr int HALL_OF_FAME_TABLES = 3;       // Easy, Medium, Hard: index = difficulty - 1

constexpr int32_t ORDER_HIGHER_FIRST = 1;
constexpr int32_t ORDER_LOWER_FIRST = 2; // any value but 1 ranks lower values first

// Times are clock ticks; the clock stops at 9'59"98, so that is the worst time of all.
constexpr int32_t DEFAULT_HALL_OF_FAME_VALUE = CLOCK_LIMIT;
constexpr const char* DEFAULT_HALL_OF_FAME_NAME = "Nobody";

struct HallOfFameEntry {
    char name[HALL_OF_FAME_NAME_SIZE]; // 8-bit codes, zero-terminated unless damaged
    int32_t value;
};

struct HallOfFameTable {
    int32_t order = ORDER_LOWER_FIRST;
    HallOfFameEntry entries[HALL_OF_FAME_ROWS] = {};

    // Every row gets `name` and `value`; `order` stays.
    void fill(const char* name, int32_t value);
    // Puts a result in rank order and returns its rank 1..10, or 0 (and changes nothing)
    // when it does not beat row 10. A result equal to stored ones ranks below them.
    int insert(const char* name, int32_t value);
};

static_assert(sizeof(HallOfFameEntry) == 20);
static_assert(sizeof(HallOfFameTable) == 204);

// Copies at most 15 characters of `name` and a terminator into a name field; the bytes behind
// the terminator stay as they were. A null `name` counts as empty.
void copy_hall_of_fame_name(char (&field)[HALL_OF_FAME_NAME_SIZE], const char* name);

// Characters of a stored name: up to its first zero byte, never more than 15, so a name
// from a damaged file without a terminator is still safe to measure and show.
int hall_of_fame_name_length(const char (&field)[HALL_OF_FAME_NAME_SIZE]);

// The game's three tables, index = difficulty - 1.
extern HallOfFameTable hall_of_fame[HALL_OF_FAME_TABLES];

// The table of a difficulty, or nullptr for a custom game (or any value outside 1..3).
HallOfFameTable* hall_of_fame_for(int32_t difficulty);
