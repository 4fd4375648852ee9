/*
 * Exercises a ten-row table of best results: where a new result lands, which rows move down and
 * which name bytes change. Tables are filled from a list of values, with rows named after their
 * starting places, so the names show where the old rows went after an insertion. insert answers
 * with a rank counted from 1, or 0 when the result does not enter. Ranking runs through one list
 * of cases; the later tests look at raw name bytes, over-long and null names, and the lookup of a
 * table by difficulty.
 */
#include "records/hall_of_fame_table.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A table row reduced to what the ranking cases compare. The name ends at its measured length, so
// bytes behind the terminator play no part here; the tests that care about those bytes compare the
// entries with memcmp instead.
struct Row {
    std::string name;
    int32_t value;
};

// Nothing is sorted here: row i takes values[i] as given, so the caller must pass ten values
// already ranked for `order`.
HallOfFameTable make_table(int32_t order, const std::vector<int32_t>& values) {
    HallOfFameTable table;
    table.order = order;
    for (int i = 0; i < HALL_OF_FAME_ROWS; ++i) {
        const std::string name = "row" + std::to_string(i);
        copy_hall_of_fame_name(table.entries[i].name, name.c_str());
        // at() throws when fewer values than rows are given, so a short list fails the test
        // instead of reading beyond the vector.
        table.entries[i].value = values.at(i);
    }
    return table;
}

// The name is cut by hall_of_fame_name_length rather than by searching for a terminator, so a
// field without one gives 15 characters and the read stays inside the field.
std::vector<Row> rows_of(const HallOfFameTable& table) {
    std::vector<Row> rows;
    for (const HallOfFameEntry& entry : table.entries)
        rows.push_back(
            {std::string(entry.name, hall_of_fame_name_length(entry.name)), entry.value});
    return rows;
}

std::vector<int32_t> repeat(int32_t value, int count) {
    // The parentheses matter: with braces the vector would hold the two elements count and value
    // instead of count copies of value.
    return std::vector<int32_t>(count, value);
}

// `a` is taken by value, so the appending changes a private copy and the caller's vector stays as
// it was.
std::vector<int32_t> join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `rank` is what insert must return, 0 meaning that the result does not enter; `expected` then
// lists the starting rows unchanged. `what` labels the case in failure output.
struct InsertCase {
    const char* what;
    int32_t order;
    std::vector<int32_t> values;
    int32_t inserted;
    int rank;
    std::vector<Row> expected;
};

// Rows named "row0".."row9" in their starting places; the new row is named "new".
std::vector<Row> named(const std::vector<std::pair<const char*, int32_t>>& rows) {
    std::vector<Row> result;
    for (const auto& [name, value] : rows)
        result.push_back({name, value});
    return result;
}

// Has ties in the middle and at the end. With lower first, inserting 200 passes rows 0 to 3, which
// are lower or equal, and takes rank 5; the 300 moves from row 4 to row 5 and the last 29999 falls
// out.
const std::vector<int32_t> MIXED = {100, 200, 200, 200, 300, 29999, 29999, 29999, 29999, 29999};
const std::vector<int32_t> ONE_TO_TEN = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// These vectors are built at start-up in the order they are defined, so they must stay above
// INSERT_CASES, which copies them.
const std::vector<int32_t> DEFAULTS = repeat(DEFAULT_HALL_OF_FAME_VALUE, 10);

// Ties, both ends of the table and both directions are covered. Order 0 takes a 0 at rank 1 and
// order -1 refuses 11, which a higher-first table would do the other way round. The extreme values
// catch unsigned comparison: read as unsigned, INT32_MIN is 2147483648, larger than INT32_MAX, and
// would not enter a lower-first table.
const InsertCase INSERT_CASES[] = {
    {"any time below the default enters first and pushes every default row down", ORDER_LOWER_FIRST,
     DEFAULTS, 1234, 1,
     named({{"new", 1234},
            {"row0", 29999},
            {"row1", 29999},
            {"row2", 29999},
            {"row3", 29999},
            {"row4", 29999},
            {"row5", 29999},
            {"row6", 29999},
            {"row7", 29999},
            {"row8", 29999}})},
    {"the clock limit itself does not enter a default table", ORDER_LOWER_FIRST, DEFAULTS, 29999, 0,
     named({{"row0", 29999},
            {"row1", 29999},
            {"row2", 29999},
            {"row3", 29999},
            {"row4", 29999},
            {"row5", 29999},
            {"row6", 29999},
            {"row7", 29999},
            {"row8", 29999},
            {"row9", 29999}})},
    {"a tie ranks below every equal earlier result", ORDER_LOWER_FIRST, MIXED, 200, 5,
     named({{"row0", 100},
            {"row1", 200},
            {"row2", 200},
            {"row3", 200},
            {"new", 200},
            {"row4", 300},
            {"row5", 29999},
            {"row6", 29999},
            {"row7", 29999},
            {"row8", 29999}})},
    {"a new best goes to the top", ORDER_LOWER_FIRST, MIXED, 99, 1,
     named({{"new", 99},
            {"row0", 100},
            {"row1", 200},
            {"row2", 200},
            {"row3", 200},
            {"row4", 300},
            {"row5", 29999},
            {"row6", 29999},
            {"row7", 29999},
            {"row8", 29999}})},
    {"just under the defaults goes above them", ORDER_LOWER_FIRST, MIXED, 29998, 6,
     named({{"row0", 100},
            {"row1", 200},
            {"row2", 200},
            {"row3", 200},
            {"row4", 300},
            {"new", 29998},
            {"row5", 29999},
            {"row6", 29999},
            {"row7", 29999},
            {"row8", 29999}})},
    {"equal to the last row does not enter", ORDER_LOWER_FIRST, ONE_TO_TEN, 10, 0,
     named({{"row0", 1},
            {"row1", 2},
            {"row2", 3},
            {"row3", 4},
            {"row4", 5},
            {"row5", 6},
            {"row6", 7},
            {"row7", 8},
            {"row8", 9},
            {"row9", 10}})},
    {"entering at rank 10 replaces only the last row", ORDER_LOWER_FIRST, ONE_TO_TEN, 9, 10,
     named({{"row0", 1},
            {"row1", 2},
            {"row2", 3},
            {"row3", 4},
            {"row4", 5},
            {"row5", 6},
            {"row6", 7},
            {"row7", 8},
            {"row8", 9},
            {"new", 9}})},
    {"higher first: equal to the last row does not enter", ORDER_HIGHER_FIRST, repeat(0, 10), 0, 0,
     named({{"row0", 0},
            {"row1", 0},
            {"row2", 0},
            {"row3", 0},
            {"row4", 0},
            {"row5", 0},
            {"row6", 0},
            {"row7", 0},
            {"row8", 0},
            {"row9", 0}})},
    {"higher first: a higher value goes to the top", ORDER_HIGHER_FIRST, repeat(0, 10), 5, 1,
     named({{"new", 5},
            {"row0", 0},
            {"row1", 0},
            {"row2", 0},
            {"row3", 0},
            {"row4", 0},
            {"row5", 0},
            {"row6", 0},
            {"row7", 0},
            {"row8", 0}})},
    {"higher first: a tie ranks below the earlier results",
     ORDER_HIGHER_FIRST,
     {50, 40, 40, 30, 20, 10, 0, 0, 0, 0},
     40,
     4,
     named({{"row0", 50},
            {"row1", 40},
            {"row2", 40},
            {"new", 40},
            {"row3", 30},
            {"row4", 20},
            {"row5", 10},
            {"row6", 0},
            {"row7", 0},
            {"row8", 0}})},
    {"an order other than 1 ranks lower first (0)", 0, ONE_TO_TEN, 0, 1,
     named({{"new", 0},
            {"row0", 1},
            {"row1", 2},
            {"row2", 3},
            {"row3", 4},
            {"row4", 5},
            {"row5", 6},
            {"row6", 7},
            {"row7", 8},
            {"row8", 9}})},
    {"an order other than 1 ranks lower first (-1)", -1, ONE_TO_TEN, 11, 0,
     named({{"row0", 1},
            {"row1", 2},
            {"row2", 3},
            {"row3", 4},
            {"row4", 5},
            {"row5", 6},
            {"row6", 7},
            {"row7", 8},
            {"row8", 9},
            {"row9", 10}})},
    {"comparisons are signed: the smallest value beats the largest", ORDER_LOWER_FIRST,
     join({-5}, repeat(INT32_MAX, 9)), INT32_MIN, 1,
     named({{"new", INT32_MIN},
            {"row0", -5},
            {"row1", INT32_MAX},
            {"row2", INT32_MAX},
            {"row3", INT32_MAX},
            {"row4", INT32_MAX},
            {"row5", INT32_MAX},
            {"row6", INT32_MAX},
            {"row7", INT32_MAX},
            {"row8", INT32_MAX}})},
    {"comparisons are signed, higher first", ORDER_HIGHER_FIRST, repeat(INT32_MIN, 10), -1, 1,
     named({{"new", -1},
            {"row0", INT32_MIN},
            {"row1", INT32_MIN},
            {"row2", INT32_MIN},
            {"row3", INT32_MIN},
            {"row4", INT32_MIN},
            {"row5", INT32_MIN},
            {"row6", INT32_MIN},
            {"row7", INT32_MIN},
            {"row8", INT32_MIN}})},
};

TEST(HallOfFameTable, InsertRanksAndMovesRows) {
    for (const InsertCase& c : INSERT_CASES) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because insert changes the table in place.
        HallOfFameTable table = make_table(c.order, c.values);
        EXPECT_EQ(table.insert("new", c.inserted), c.rank);
        EXPECT_EQ(table.order, c.order);
        const std::vector<Row> rows = rows_of(table);
        // The loop below indexes both vectors, so their sizes must agree first. A failure here
        // leaves the whole test, and the remaining cases do not run.
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.expected[i].name) << "row " << i;
            EXPECT_EQ(rows[i].value, c.expected[i].value) << "row " << i;
        }
    }
}

TEST(HallOfFameTable, NewTableRanksLowerFirst) {
    HallOfFameTable table;
    // Read before anything assigns it, so this is the order a table is constructed with.
    EXPECT_EQ(table.order, ORDER_LOWER_FIRST);
    table.fill("Nobody", DEFAULT_HALL_OF_FAME_VALUE);
    EXPECT_EQ(table.insert("a", 29998), 1);
    // "a" has pushed the defaults down by one, but the last row still holds 29999, and a result
    // equal to the last row stays out.
    EXPECT_EQ(table.insert("b", 29999), 0);
    // Pins the default as a number, since the two insertions above and the literal rows in
    // INSERT_CASES rely on it.
    EXPECT_EQ(DEFAULT_HALL_OF_FAME_VALUE, 29999);
}

TEST(HallOfFameTable, FillKeepsOrderAndBytesBehindTheName) {
    for (int32_t order : {ORDER_LOWER_FIRST, ORDER_HIGHER_FIRST}) {
        SCOPED_TRACE(order);
        HallOfFameTable table;
        table.order = order;
        for (HallOfFameEntry& entry : table.entries)
            std::memset(entry.name, 'Z', sizeof entry.name);
        // Filling may write the name, its terminator and the value. The Z bytes laid down
        // beforehand show whether it touches more than that.
        table.fill("Nobody", 500);
        EXPECT_EQ(table.order, order);
        for (const HallOfFameEntry& entry : table.entries) {
            // Six letters, one terminator and nine Z bytes make up the 16 bytes compared.
            EXPECT_EQ(std::memcmp(entry.name, "Nobody\0ZZZZZZZZZ", 16), 0);
            EXPECT_EQ(entry.value, 500);
        }
        // 400 beats 500 only when lower ranks first; 600 only when higher does.
        EXPECT_EQ(table.insert("low", 400), order == ORDER_LOWER_FIRST ? 1 : 0);
        // With lower first, "low" is already in at the top, but the last row is still 500, so 600
        // stays out. With higher first, "low" was refused and 600 beats the top row.
        EXPECT_EQ(table.insert("high", 600), order == ORDER_HIGHER_FIRST ? 1 : 0);
    }
}

TEST(HallOfFameTable, MovedRowsKeepAllSixteenNameBytes) {
    HallOfFameTable table;
    // The pattern bytes run from 0x80 to 0xFF, so the one zero in a field is the terminator set
    // afterwards. Rows 8 and 9 repeat the byte pattern of rows 0 and 1, and their values, 1008 and
    // 1009, tell them apart.
    for (int i = 0; i < HALL_OF_FAME_ROWS; ++i) {
        // A full 15-character name in even rows; in odd rows a short one with bytes behind it.
        for (int b = 0; b < HALL_OF_FAME_NAME_SIZE; ++b)
            table.entries[i].name[b] = static_cast<char>(0x80 + 16 * (i % 8) + b);
        table.entries[i].name[i % 2 == 0 ? 15 : 3] = '\0';
        table.entries[i].value = 1000 + i;
    }
    // A full copy taken before the insertion, as the old last row is lost once the others move
    // down.
    const HallOfFameTable before = table;

    EXPECT_EQ(table.insert("", 5), 1);

    // Row i must equal old row i - 1 in name bytes and value together. A move that copied names as
    // strings would stop at the terminator and lose the bytes behind it in the odd rows.
    for (int i = 1; i < HALL_OF_FAME_ROWS; ++i) {
        EXPECT_EQ(std::memcmp(&table.entries[i], &before.entries[i - 1], sizeof(HallOfFameEntry)),
                  0)
            << "row " << i;
    }
    // The new row starts with the terminator; the rest of its field is what lay there.
    EXPECT_EQ(table.entries[0].name[0], '\0');
    EXPECT_EQ(std::memcmp(table.entries[0].name + 1, before.entries[0].name + 1, 15), 0);
    EXPECT_EQ(table.entries[0].value, 5);
}

TEST(HallOfFameTable, LongNamesAreCutToFifteenCharacters) {
    HallOfFameTable table;
    table.fill("A name far longer than any field could hold", 77);
    for (const HallOfFameEntry& entry : table.entries) {
        // Building a string from the field needs a terminator, so this also shows that the cut
        // leaves one at index 15. The first 15 characters end after "long".
        EXPECT_EQ(std::string(entry.name), "A name far long");
        EXPECT_EQ(entry.value, 77);
    }
    EXPECT_EQ(table.insert("Another overly long name", 1), 1);
    // The cut counts characters and does not trim, so the fifteenth, a space, stays.
    EXPECT_EQ(std::string(table.entries[0].name), "Another overly ");
    EXPECT_EQ(table.entries[0].value, 1);
    EXPECT_EQ(table.entries[1].value, 77);

    // A source of exactly fifteen bytes with no terminator is never read past its end.
    std::unique_ptr<char[]> exact(new char[15]);
    // The bytes sit in a heap block of exactly that size, so a memory checker can report a read of
    // a sixteenth byte.
    std::memset(exact.get(), 'Q', 15);
    table.fill(exact.get(), 3);
    EXPECT_EQ(std::string(table.entries[9].name), std::string(15, 'Q'));

    // A null name must be accepted and give an empty field.
    table.fill(nullptr, 4);
    EXPECT_EQ(table.entries[0].name[0], '\0');
}

TEST(HallOfFameTable, NameLengthStopsAtFifteen) {
    HallOfFameEntry entry;
    std::memset(entry.name, 'x', sizeof entry.name); // no terminator at all
    // All 16 bytes are non-zero here, yet the last one is not counted, because it is the
    // terminator's place.
    EXPECT_EQ(hall_of_fame_name_length(entry.name), 15);
    // Four bytes take the terminator along; with three, the x bytes would follow on and the length
    // would still be 15.
    std::memcpy(entry.name, "Ann", 4);
    EXPECT_EQ(hall_of_fame_name_length(entry.name), 3);
    entry.name[0] = '\0';
    EXPECT_EQ(hall_of_fame_name_length(entry.name), 0);
}

TEST(HallOfFameTable, TablesOfTheDifficulties) {
    // Difficulties count from 1 and tables from 0. Comparing addresses shows that callers get the
    // shared table itself, not a copy.
    EXPECT_EQ(hall_of_fame_for(1), &hall_of_fame[0]);
    EXPECT_EQ(hall_of_fame_for(2), &hall_of_fame[1]);
    EXPECT_EQ(hall_of_fame_for(3), &hall_of_fame[2]);
    // 0 and 4 lie just outside the range on either side. The extremes matter because subtracting 1
    // from INT32_MIN before checking the range would overflow.
    for (int32_t difficulty : {0, 4, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(hall_of_fame_for(difficulty), nullptr) << difficulty;
}

} // namespace
