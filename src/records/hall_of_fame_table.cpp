/*
 * Holds the ranked results in memory and finds the place of a new one. insert picks its comparison
 * from the table's order, shifts the rows below the place down and stores the name cut to fit. It
 * relies on the rows being in rank order already, since nothing here sorts them.
 */
#include "hall_of_fame_table.h"

#include <cstring>

HallOfFameTable hall_of_fame[HALL_OF_FAME_TABLES];

void copy_hall_of_fame_name(char (&field)[HALL_OF_FAME_NAME_SIZE], const char* name) {
    if (name == nullptr)
        name = "";
    const size_t length = strnlen(name, HALL_OF_FAME_NAME_LENGTH);
    std::memcpy(field, name, length);
    field[length] = '\0';
}

int hall_of_fame_name_length(const char (&field)[HALL_OF_FAME_NAME_SIZE]) {
    return static_cast<int>(strnlen(field, HALL_OF_FAME_NAME_LENGTH));
}

void HallOfFameTable::fill(const char* name, int32_t value) {
    for (HallOfFameEntry& entry : entries) {
        copy_hall_of_fame_name(entry.name, name);
        entry.value = value;
    }
}

int HallOfFameTable::insert(const char* name, int32_t value) {
    const bool higher_first = order == ORDER_HIGHER_FIRST;
    // True when a stored value keeps its place above the new one (ties stay above).
    auto stays_above = [&](int32_t stored) {
        return higher_first ? stored >= value : stored <= value;
    };

    if (stays_above(entries[HALL_OF_FAME_ROWS - 1].value))
        return 0;

    int place = 0;
    // Row 10 has already lost, so the search climbs from row 9. With lower first and rows 100,
    // 200, 200, 300 and up, a new 200 stops at index 2: place 3, rank 4. When no row stays above,
    // place remains 0.
    for (int row = HALL_OF_FAME_ROWS - 2; row >= 0; --row) {
        if (stays_above(entries[row].value)) {
            place = row + 1;
            break;
        }
    }

    // Whole rows move down, all 16 name bytes with them; the old row 10 is lost.
    for (int row = HALL_OF_FAME_ROWS - 1; row > place; --row)
        entries[row] = entries[row - 1];

    copy_hall_of_fame_name(entries[place].name, name);
    entries[place].value = value;
    return place + 1;
}

HallOfFameTable* hall_of_fame_for(int32_t difficulty) {
    if (difficulty < 1 || difficulty > HALL_OF_FAME_TABLES)
        return nullptr;
    return &hall_of_fame[difficulty - 1];
}
