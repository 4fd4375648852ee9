// The file of the mode of boards that need no guessing: the mode and its three tables, and
// which table and which file a result of each mode goes to.
#include "records/guess_free_records.h"
#include "records/unsaved_records.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/hall_of_fame_file.h"
#include "records_test_files.h"
#include "state/settings.h"

namespace {

// Bytes of melhores.lvk's three tables: table t has order 2 + t; row i of table t is named
// "G<t><i>" and holds 1000 + 10 * t + i.
Bytes tables_image() {
    Bytes bytes;
    for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
        append_int32_le(bytes, 2 + t);
        for (int i = 0; i < HALL_OF_FAME_ROWS; ++i) {
            char name[HALL_OF_FAME_NAME_SIZE] = {};
            std::snprintf(name, sizeof name, "G%d%d", t, i);
            bytes.insert(bytes.end(), name, name + HALL_OF_FAME_NAME_SIZE);
            append_int32_le(bytes, 1000 + 10 * t + i);
        }
    }
    return bytes;
}

Bytes file_image(int32_t mode) {
    Bytes bytes;
    append_int32_le(bytes, mode);
    const Bytes tables = tables_image();
    bytes.insert(bytes.end(), tables.begin(), tables.end());
    return bytes;
}

class GuessFreeRecords : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        saved_mode = guess_free_mode;
        for (HallOfFameTable& table : guess_free_hall_of_fame)
            table.fill("junk", -1);
    }
    void TearDown() override {
        guess_free_mode = saved_mode;
        RecordsDirectory::TearDown();
    }

    void expect_file_tables() {
        for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
            EXPECT_EQ(guess_free_hall_of_fame[t].order, 2 + t);
            for (int i = 0; i < HALL_OF_FAME_ROWS; ++i) {
                char name[HALL_OF_FAME_NAME_SIZE];
                std::snprintf(name, sizeof name, "G%d%d", t, i);
                EXPECT_STREQ(guess_free_hall_of_fame[t].entries[i].name, name);
                EXPECT_EQ(guess_free_hall_of_fame[t].entries[i].value, 1000 + 10 * t + i);
            }
        }
    }

    void expect_default_tables(const int32_t (&orders)[HALL_OF_FAME_TABLES]) {
        for (int t = 0; t < HALL_OF_FAME_TABLES; ++t) {
            EXPECT_EQ(guess_free_hall_of_fame[t].order, orders[t]) << "table " << t;
            for (const HallOfFameEntry& entry : guess_free_hall_of_fame[t].entries) {
                EXPECT_STREQ(entry.name, "Nobody");
                EXPECT_EQ(entry.value, 29999);
            }
        }
    }

    bool saved_mode = false;
};

TEST_F(GuessFreeRecords, TheModeThenMelhoresTablesByteForByte) {
    ASSERT_EQ(GUESS_FREE_FILE_SIZE, 616);
    for (const int32_t mode : {0, 1}) {
        write_bytes(path("logica.lvk"), file_image(mode));
        load_guess_free_records(path("logica.lvk").c_str());
        EXPECT_EQ(guess_free_mode, mode == 1);
        expect_file_tables();
        // The save writes back exactly what was read, and the tables are melhores.lvk's.
        save_guess_free_records(path("saved.lvk").c_str());
        EXPECT_EQ(read_bytes(path("saved.lvk")), file_image(mode));
        HallOfFameTable as_melhores[HALL_OF_FAME_TABLES];
        write_bytes(path("melhores.lvk"), tables_image());
        load_hall_of_fame(as_melhores, path("melhores.lvk").c_str());
        EXPECT_EQ(std::memcmp(as_melhores, guess_free_hall_of_fame, sizeof as_melhores), 0);
    }
}

TEST_F(GuessFreeRecords, MissingDamagedOrHostileFilesGiveDefaults) {
    const Bytes whole = file_image(1);
    struct Case {
        const char* what;
        Bytes bytes;
        bool mode;
        bool tables; // the file's tables, or the default rows
        int32_t orders[HALL_OF_FAME_TABLES];
    };
    const Case cases[] = {
        {"empty", {}, false, false, {2, 2, 2}},
        {"three bytes", Bytes(whole.begin(), whole.begin() + 3), false, false, {2, 2, 2}},
        {"the mode only", Bytes(whole.begin(), whole.begin() + 4), true, false, {2, 2, 2}},
        // Short of the last byte: default rows, the orders as far as the file reaches.
        {"615 bytes", Bytes(whole.begin(), whole.end() - 1), true, false, {2, 3, 4}},
        {"longer",
         [&] {
             Bytes b = whole;
             b.resize(5000, 0xAB);
             return b;
         }(),
         true,
         true,
         {2, 3, 4}},
        {"mode 2", file_image(2), false, true, {2, 3, 4}},
        {"mode -1", file_image(-1), false, true, {2, 3, 4}},
        {"mode 1 in the high byte", file_image(0x01000000), false, true, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path("logica.lvk"), c.bytes);
        guess_free_mode = !c.mode;
        load_guess_free_records(path("logica.lvk").c_str());
        EXPECT_EQ(guess_free_mode, c.mode);
        if (c.tables)
            expect_file_tables();
        else
            expect_default_tables(c.orders);
    }

    // No file, or a folder or a FIFO in its place: the mode off, default tables, nothing made.
    guess_free_mode = true;
    load_guess_free_records(path("none.lvk").c_str());
    EXPECT_FALSE(guess_free_mode);
    expect_default_tables({2, 2, 2});
    std::filesystem::create_directory(path("folder.lvk"));
    ASSERT_EQ(mkfifo(path("fifo.lvk").c_str(), 0600), 0);
    for (const char* name : {"folder.lvk", "fifo.lvk"}) {
        guess_free_mode = true;
        load_guess_free_records(path(name).c_str());
        EXPECT_FALSE(guess_free_mode) << name;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"logica.lvk", "folder.lvk", "fifo.lvk"}));
}

// Each mode keeps to its own table and its own file: a result in the mode never touches
// melhores.lvk, and one out of it never touches the mode's file.
TEST_F(GuessFreeRecords, ResultsGoToTheTableAndFileOfTheModeInForce) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (HallOfFameTable& table : hall_of_fame)
        table.fill("Nobody", 29999);
    for (HallOfFameTable& table : guess_free_hall_of_fame)
        table.fill("Nobody", 29999);

    for (int32_t level = 0; level <= 4; ++level) {
        guess_free_mode = true;
        HallOfFameTable* in_mode = hall_of_fame_in_force(level);
        guess_free_mode = false;
        HallOfFameTable* out_of_mode = hall_of_fame_in_force(level);
        if (level < 1 || level > 3) {
            EXPECT_EQ(in_mode, nullptr) << level;
            EXPECT_EQ(out_of_mode, nullptr) << level;
            continue;
        }
        EXPECT_EQ(in_mode, &guess_free_hall_of_fame[level - 1]);
        EXPECT_EQ(out_of_mode, &hall_of_fame[level - 1]);
    }

    guess_free_mode = true;
    ASSERT_EQ(hall_of_fame_in_force(DIFFICULTY_HARD)->insert("Logic", 1234), 1);
    save_hall_of_fame_in_force();
    EXPECT_EQ(entries(), (std::set<std::string>{"logica.lvk"}));
    const Bytes saved = read_bytes("logica.lvk");
    ASSERT_EQ(saved.size(), 616u);
    EXPECT_EQ(saved[0], 1); // the mode, on
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[4 + 2 * 204 + 4])), "Logic");

    guess_free_mode = false;
    ASSERT_EQ(hall_of_fame_in_force(DIFFICULTY_HARD)->insert("Luck", 2345), 1);
    save_hall_of_fame_in_force();
    EXPECT_EQ(read_bytes("logica.lvk"), saved);
    const Bytes melhores = read_bytes("melhores.lvk");
    ASSERT_EQ(melhores.size(), 612u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&melhores[2 * 204 + 4])), "Luck");
    EXPECT_EQ(hall_of_fame[2].entries[1].value, 29999); // "Logic" never reached this table

    ASSERT_EQ(chdir(here), 0);
}

} // namespace
