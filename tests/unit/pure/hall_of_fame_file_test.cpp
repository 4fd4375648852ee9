/*
 * Checks that three record tables go to disk and come back byte for byte, and what loading yields
 * when the file is missing, short, long or damaged. A file is 612 bytes: three tables of 204, each
 * a 4-byte order followed by ten rows of a 16-byte name and a 4-byte value, integers in
 * little-endian order. Loading takes rows from a complete file only, but keeps each order that a
 * short file still contains. Tests build file images by hand or save tables, then compare bytes
 * and fields.
 */
#include "records/hall_of_fame_file.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "records_test_files.h"

namespace {

using Tables = HallOfFameTable[HALL_OF_FAME_TABLES];

// Bytes of a whole file: table t has order orders[t]; row i of table t is named
// "T<t>R<i>" with the bytes behind the terminator set to 0xEE, and holds 100 * t + i - 50.
Bytes file_image(const int32_t (&orders)[HALL_OF_FAME_TABLES]) {
    Bytes bytes;
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
        append_int32_le(bytes, orders[t]);
        for (int i = 0; i < HALL_OF_FAME_ROWS; ++i) {
            char name[HALL_OF_FAME_NAME_SIZE];
            const int length = std::snprintf(name, sizeof name, "T%dR%d", t, i);
            // The filler behind the terminator differs from zero, so a save that cleaned or
            // shortened names would change the image.
            for (int b = 0; b < HALL_OF_FAME_NAME_SIZE; ++b)
                bytes.push_back(b < length ? name[b] : b == length ? 0 : 0xEE);
            // Table 2, row 7 holds 200 + 7 - 50 = 157, and table 0 starts at -50, so negative
            // values are covered too.
            append_int32_le(bytes, 100 * t + i - 50);
        }
    }
    return bytes;
}

// The orders are passed in because they can outlive a short file while all the rows fall back to
// the defaults.
void expect_defaults(const Tables& tables, const int32_t (&orders)[HALL_OF_FAME_TABLES]) {
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
        EXPECT_EQ(tables[t].order, orders[t]) << "table " << t;
        for (const HallOfFameEntry& entry : tables[t].entries) {
            EXPECT_STREQ(entry.name, "Nobody") << "table " << t;
            EXPECT_EQ(entry.value, 29999) << "table " << t;
        }
    }
}

// Fills the tables with values no test expects, so a field that loading fails to set is noticed.
void scramble(Tables& tables) {
    for (HallOfFameTable& table : tables) {
        table.order = 99;
        table.fill("junk", -7);
    }
}

using HallOfFameFile = RecordsDirectory;

TEST_F(HallOfFameFile, SavesTheGoldenLayout) {
    Tables tables;
    // fill leaves the order alone. Tables 1 and 2 are never given one here, so the 2 expected for
    // them below is what a new table starts with.
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t)
        tables[t].fill("Nobody", 29999);
    tables[0].order = ORDER_HIGHER_FIRST;
    // memcpy carries the bytes behind the terminator along; a string copy would stop at it.
    std::memcpy(tables[1].entries[0].name, "Ann\0\x81\xFF", 6);
    tables[1].entries[0].value = -2;
    tables[2].entries[9].value = 0x12345678;

    save_hall_of_fame(tables, path("melhores.lvk").c_str());
    const Bytes bytes = read_bytes(path("melhores.lvk"));
    ASSERT_EQ(bytes.size(), 612u);

    // Offsets follow from the sizes: table 1 starts at 204, its first name at 208 and that row's
    // value at 208 + 16 = 224.
    auto at = [&](size_t offset, size_t size) {
        return Bytes(bytes.begin() + offset, bytes.begin() + offset + size);
    };
    EXPECT_EQ(at(0, 4), (Bytes{0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(at(4, 7), (Bytes{'N', 'o', 'b', 'o', 'd', 'y', 0x00}));
    EXPECT_EQ(at(20, 4), (Bytes{0x2F, 0x75, 0x00, 0x00})); // 29999
    EXPECT_EQ(at(204, 4), (Bytes{0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(at(208, 6), (Bytes{'A', 'n', 'n', 0x00, 0x81, 0xFF}));
    EXPECT_EQ(at(224, 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF})); // -2
    EXPECT_EQ(at(408, 4), (Bytes{0x02, 0x00, 0x00, 0x00}));
    // 412 is the first row of table 2, and 412 + 180 + 16 = 608, so these are the last four bytes
    // of the file.
    EXPECT_EQ(at(412 + 20 * 9 + 16, 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(entries(), (std::set<std::string>{"melhores.lvk"}));
}

TEST_F(HallOfFameFile, RoundTripKeepsEveryByte) {
    // -9 is no known order, yet it must survive loading and saving unchanged.
    const Bytes image = file_image({2, 1, -9});
    write_bytes(path("melhores.lvk"), image);

    Tables tables;
    scramble(tables);
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    EXPECT_EQ(tables[0].order, 2);
    EXPECT_EQ(tables[1].order, 1);
    EXPECT_EQ(tables[2].order, -9);
    EXPECT_STREQ(tables[2].entries[7].name, "T2R7");
    EXPECT_EQ(tables[2].entries[7].value, 157);
    EXPECT_EQ(tables[0].entries[0].value, -50);

    // With the old file gone, only a real save can produce the bytes compared next.
    std::filesystem::remove(path("melhores.lvk"));
    save_hall_of_fame(tables, path("melhores.lvk").c_str());
    EXPECT_EQ(read_bytes(path("melhores.lvk")), image);
}

TEST_F(HallOfFameFile, NoFileGivesDefaultsAndCreatesNothing) {
    Tables tables;
    scramble(tables);
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    expect_defaults(tables, {2, 2, 2});
    EXPECT_TRUE(entries().empty());
}

// Whatever stands under the file's name but a file reads as no file, without a wait.
TEST_F(HallOfFameFile, AFifoOrAFolderGivesDefaults) {
    // A plain open for reading would wait here for a writer and hang the test.
    ASSERT_EQ(mkfifo(path("melhores.lvk").c_str(), 0600), 0);
    Tables tables;
    scramble(tables);
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    expect_defaults(tables, {2, 2, 2});
    std::filesystem::remove(path("melhores.lvk"));

    std::filesystem::create_directory(path("melhores.lvk"));
    scramble(tables);
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    expect_defaults(tables, {2, 2, 2});
}

TEST_F(HallOfFameFile, ShortFileGivesDefaultRowsAndKeepsTheOrdersItReached) {
    struct Case {
        size_t size;
        int32_t orders[HALL_OF_FAME_TABLES];
    };
    // The order of table t counts once its four bytes at 204 * t are complete. 204 bytes hold all
    // of table 0 but still give default rows, and 208 add the order of table 1. At 611, one byte
    // short, all three orders are kept and no row is.
    const Case cases[] = {
        {0, {2, 2, 2}},   {4, {1, 2, 2}},    {204, {1, 2, 2}},  {208, {1, 7, 2}},
        {408, {1, 7, 2}}, {412, {1, 7, -3}}, {611, {1, 7, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes image = file_image({1, 7, -3});
        image.resize(c.size);
        write_bytes(path("melhores.lvk"), image);

        Tables tables;
        scramble(tables);
        load_hall_of_fame(tables, path("melhores.lvk").c_str());
        expect_defaults(tables, c.orders);
    }
}

TEST_F(HallOfFameFile, LongerFileUsesTheFirst612Bytes) {
    const Bytes image = file_image({2, 2, 1});
    Bytes longer = image;
    longer.insert(longer.end(), 300, 0xAB);
    write_bytes(path("melhores.lvk"), longer);

    Tables tables;
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    EXPECT_EQ(tables[2].order, 1);
    EXPECT_STREQ(tables[2].entries[9].name, "T2R9");
    EXPECT_EQ(tables[2].entries[9].value, 159);

    // Saving writes just the 612 bytes, so the 300 extra ones disappear from the file.
    save_hall_of_fame(tables, path("melhores.lvk").c_str());
    EXPECT_EQ(read_bytes(path("melhores.lvk")), image);
}

TEST_F(HallOfFameFile, HigherFirstOrderSurvivesFillAndSave) {
    write_bytes(path("melhores.lvk"), file_image({1, 2, 2}));
    Tables tables;
    load_hall_of_fame(tables, path("melhores.lvk").c_str());
    ASSERT_EQ(tables[0].order, ORDER_HIGHER_FIRST);

    tables[0].fill("Nobody", 29999); // what "Clear" does
    EXPECT_EQ(tables[0].order, ORDER_HIGHER_FIRST);
    // insert returns the place taken, counted from 1, or 0 for none. With higher values first,
    // 30000 beats the 29999 of the default rows and 100 does not; with lower first, the two
    // results would be swapped.
    EXPECT_EQ(tables[0].insert("", 30000), 1);
    EXPECT_EQ(tables[0].insert("", 100), 0);

    save_hall_of_fame(tables, path("melhores.lvk").c_str());
    const Bytes bytes = read_bytes(path("melhores.lvk"));
    ASSERT_EQ(bytes.size(), 612u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x01, 0x00, 0x00, 0x00}));

    Tables again;
    load_hall_of_fame(again, path("melhores.lvk").c_str());
    EXPECT_EQ(again[0].order, ORDER_HIGHER_FIRST);
    EXPECT_EQ(again[0].entries[0].value, 30000);
}

TEST_F(HallOfFameFile, DamagedFilesLoadAndSaveSafely) {
    struct Case {
        const char* what;
        unsigned char fill;
        // The rows all hold the same value, so zero takes place 1 if it is lower and no place
        // otherwise. A tie, as with the all-zero file, does not rank.
        int rank_of_zero; // every order here ranks lower first
    };
    const Case cases[] = {
        {"every byte 0xFF: names without terminator, values -1", 0xFF, 0},
        {"every byte 0x80: names of high bytes, large negative values", 0x80, 0},
        {"every byte 0x7F: large positive values", 0x7F, 1},
        {"every byte 0: empty names, order 0", 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes image(612, c.fill);
        write_bytes(path("melhores.lvk"), image);

        Tables tables;
        load_hall_of_fame(tables, path("melhores.lvk").c_str());
        for (const HallOfFameTable& table : tables) {
            for (const HallOfFameEntry& entry : table.entries) {
                // A name without a terminator fills all 16 bytes, and its length must still stop
                // at 15. The last byte stays as loaded, so that saving can return it.
                EXPECT_LE(hall_of_fame_name_length(entry.name), 15);
                EXPECT_EQ(static_cast<unsigned char>(entry.name[15]), c.fill);
            }
        }
        // The tables still rank, and the bytes go back out unchanged.
        EXPECT_EQ(tables[0].insert("Eve", 0), c.rank_of_zero);
        // The insert above changed table 0, so the tables are loaded afresh before the comparison
        // with the image.
        load_hall_of_fame(tables, path("melhores.lvk").c_str());
        save_hall_of_fame(tables, path("melhores.lvk").c_str());
        EXPECT_EQ(read_bytes(path("melhores.lvk")), image);
    }
}

TEST_F(HallOfFameFile, LeftoversDoNotBlockTheSaveAndFailuresLeaveNothingBehind) {
    const Bytes old_image = file_image({2, 2, 2});
    write_bytes(path("melhores.lvk"), old_image);
    Tables tables;
    for (HallOfFameTable& table : tables)
        table.fill("New", 1);

    // A directory where older versions put their temporary: the save goes on regardless.
    std::filesystem::create_directory(path("melhores.lvk.tmp"));
    save_hall_of_fame(tables, path("melhores.lvk").c_str());
    Tables again;
    load_hall_of_fame(again, path("melhores.lvk").c_str());
    EXPECT_STREQ(again[2].entries[9].name, "New");
    EXPECT_EQ(again[2].entries[9].value, 1);
    EXPECT_TRUE(std::filesystem::is_directory(path("melhores.lvk.tmp")));
    EXPECT_EQ(entries(), (std::set<std::string>{"melhores.lvk", "melhores.lvk.tmp"}));

    // A directory that does not exist: nothing is written anywhere, and nothing breaks.
    save_hall_of_fame(tables, path("missing/melhores.lvk").c_str());
    EXPECT_FALSE(std::filesystem::exists(path("missing")));

    // A directory stands where the file should be: it stays, and no temporary is left.
    std::filesystem::create_directories(path("blocked/melhores.lvk/inside"));
    save_hall_of_fame(tables, path("blocked/melhores.lvk").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(path("blocked/melhores.lvk/inside")));
    // Counts whatever stands beside the blocking folder, under any name, since a temporary's name
    // is not known in advance.
    size_t in_blocked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path("blocked")))
        in_blocked += entry.path().filename() != "melhores.lvk";
    EXPECT_EQ(in_blocked, 0u);
    EXPECT_STREQ(tables[0].entries[0].name, "New"); // memory keeps the new content
}

} // namespace
