/*
 * Checks how the settings are loaded from and saved to a small binary file, using the program's
 * own global settings. Most tests set the globals, then save or load, and compare the globals or
 * the raw bytes of the file. Loading is shown to be forgiving: missing fields take defaults, an
 * unknown difficulty becomes medium, and other odd values come through until a new board is made.
 * A save from a second thread goes by the last published copy, so there the order of setting and
 * publishing matters.
 */
#include "records/preferences.h"

#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "board/board.h"
#include "records_test_files.h"

namespace {

// Keeps the settings of the rest of the program out of these tests, and these out of it.
class PreferencesFile : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        saved = current_preferences();
    }
    // Runs even when a test has failed, so the settings read in SetUp come back whatever the test
    // left in the globals.
    void TearDown() override {
        apply_preferences(saved);
        RecordsDirectory::TearDown();
    }
    // Writes the globals only and publishes nothing, which the test with a second thread relies
    // on.
    void set_settings(int32_t d, int32_t side, int32_t mines, bool vsync, Language lang) {
        difficulty = d;
        board_side = side;
        mine_count = mines;
        vsync_enabled = vsync;
        language = lang;
    }
    void expect_settings(int32_t d, int32_t side, int32_t mines, bool vsync, Language lang) {
        EXPECT_EQ(difficulty, d);
        EXPECT_EQ(board_side, side);
        EXPECT_EQ(mine_count, mines);
        EXPECT_EQ(vsync_enabled, vsync);
        EXPECT_EQ(language, lang);
    }
    // Lays out the 17 bytes: difficulty at offset 0, side at 4, mines at 8, retrace at 12 and
    // language at 13, the integers little-endian. Retrace is a byte and language a plain integer
    // so that tests can store values the program would not write.
    Bytes file_of(int32_t d, int32_t side, int32_t mines, unsigned char vsync, int32_t lang) {
        Bytes bytes;
        append_int32_le(bytes, d);
        append_int32_le(bytes, side);
        append_int32_le(bytes, mines);
        bytes.push_back(vsync);
        append_int32_le(bytes, lang);
        return bytes;
    }
    std::string file() const { return path("prefere.lvk"); }

    Preferences saved;
};

TEST_F(PreferencesFile, NoFileGivesDefaultsAndQuitWritesThem) {
    // These differ from every default, so the check after loading fails if any setting is left
    // untouched.
    set_settings(0, 3, 4, false, LANG_SLOVAK);
    load_preferences(file().c_str());
    expect_settings(2, 10, 50, true, LANG_ENGLISH);
    EXPECT_TRUE(entries().empty());

    save_preferences(file().c_str());
    EXPECT_EQ(read_bytes(file()), (Bytes{0x02, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x32, 0x00,
                                         0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(entries(), (std::set<std::string>{"prefere.lvk"}));
}

TEST_F(PreferencesFile, RoundTrip) {
    set_settings(DIFFICULTY_CUSTOM, 12, -300, false, LANG_SLOVAK);
    save_preferences(file().c_str());
    // Spelled out byte by byte, so that the layout is checked without the help of file_of. -300 is
    // 0xFFFFFED4, stored as D4 FE FF FF; saving does not limit the mine count.
    EXPECT_EQ(read_bytes(file()), (Bytes{0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0xD4, 0xFE,
                                         0xFF, 0xFF, 0x00, 0x02, 0x00, 0x00, 0x00}));

    set_settings(1, 1, 1, true, LANG_PORTUGUESE);
    load_preferences(file().c_str());
    expect_settings(DIFFICULTY_CUSTOM, 12, -300, false, LANG_SLOVAK);
}

// The lost display's save, made by another thread: it writes what the game's thread last
// published, not what that thread has changed since.
TEST_F(PreferencesFile, AnotherThreadSavesTheSettingsLastPublished) {
    set_settings(DIFFICULTY_EASY, 5, 10, false, LANG_SLOVAK);
    publish_preferences();
    set_settings(DIFFICULTY_HARD, 13, 100, true, LANG_PORTUGUESE); // not published yet
    // Joining at once means the file is complete before it is read, and the globals are not
    // changed while the other thread runs.
    std::thread([this] { save_published_preferences(file().c_str()); }).join();
    EXPECT_EQ(read_bytes(file()), file_of(DIFFICULTY_EASY, 5, 10, 0, LANG_SLOVAK));

    publish_preferences();
    std::thread([this] { save_published_preferences(file().c_str()); }).join();
    EXPECT_EQ(read_bytes(file()), file_of(DIFFICULTY_HARD, 13, 100, 1, LANG_PORTUGUESE));
}

TEST_F(PreferencesFile, ShortFileKeepsDefaultsForTheFieldsItMisses) {
    // A full file would hold Hard, 13, 100, retrace off, Portuguese.
    struct Case {
        size_t size;
        int32_t difficulty, side, mines;
        bool vsync;
        Language lang;
    };
    // A field counts only when all its bytes are there: 11 bytes hold three of the four mine count
    // bytes, so the default 50 stays, and 12 bytes give 100. Likewise 16 bytes still leave the
    // language at its default.
    const Case cases[] = {
        {0, 2, 10, 50, true, 0},    {3, 2, 10, 50, true, 0},    {4, 3, 10, 50, true, 0},
        {8, 3, 13, 50, true, 0},    {11, 3, 13, 50, true, 0},   {12, 3, 13, 100, true, 0},
        {13, 3, 13, 100, false, 0}, {16, 3, 13, 100, false, 0}, {17, 3, 13, 100, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes bytes = file_of(3, 13, 100, 0, 1);
        bytes.resize(c.size);
        write_bytes(file(), bytes);
        // No default is -1 or false here, so a field that loading skipped cannot pass for a
        // default.
        set_settings(-1, -1, -1, false, -1);
        load_preferences(file().c_str());
        expect_settings(c.difficulty, c.side, c.mines, c.vsync, c.lang);
    }
}

TEST_F(PreferencesFile, EightBytesGiveACustomGame) {
    Bytes bytes;
    append_int32_le(bytes, 0);
    append_int32_le(bytes, 7);
    write_bytes(file(), bytes);
    load_preferences(file().c_str());
    expect_settings(DIFFICULTY_CUSTOM, 7, 50, true, LANG_ENGLISH);
}

TEST_F(PreferencesFile, DifficultyOutsideTheRangeBecomesMedium) {
    struct Case {
        int32_t stored, loaded;
    };
    // 0 to 3 are kept; 4 and -1 are the nearest values outside. The side and mine count are
    // checked too, because a bad difficulty must not discard the rest of the file.
    const Case cases[] = {{0, 0}, {1, 1},  {2, 2},         {3, 3},        {4, 2},
                          {9, 2}, {-1, 2}, {INT32_MIN, 2}, {INT32_MAX, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        write_bytes(file(), file_of(c.stored, 5, 6, 1, 0));
        load_preferences(file().c_str());
        EXPECT_EQ(difficulty, c.loaded);
        EXPECT_EQ(board_side, 5);
        EXPECT_EQ(mine_count, 6);
    }
}

TEST_F(PreferencesFile, AnyNonZeroRetraceByteMeansOn) {
    for (unsigned char stored : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(stored));
        write_bytes(file(), file_of(2, 10, 50, stored, 0));
        load_preferences(file().c_str());
        EXPECT_EQ(vsync_enabled, stored != 0);
        save_preferences(file().c_str());
        // Saving writes the flag back as exactly 0 or 1: a loaded 0x80 becomes 1 at offset 12.
        EXPECT_EQ(read_bytes(file()).at(12), stored != 0 ? 1 : 0);
    }
}

TEST_F(PreferencesFile, DamagedFilesLoadWithoutHarm) {
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t difficulty, side, mines;
        Language lang;
        const char* text; // what pick_text then gives
    };
    // Only the difficulty is corrected on loading. Side, mine count and language are expected just
    // as stored, even when out of range.
    const Case cases[] = {
        {"language 7", file_of(1, 5, 10, 1, 7), 1, 5, 10, 7, "en"},
        {"difficulty 9, side -5", file_of(9, -5, 50, 1, 0), 2, -5, 50, 0, "en"},
        {"difficulty -1, side 1000", file_of(-1, 1000, 50, 1, 2), 2, 1000, 50, 2, "sk"},
        {"huge mine count", file_of(0, 10, INT32_MAX, 1, 0), 0, 10, INT32_MAX, 0, "en"},
        {"negative mine count", file_of(0, 10, INT32_MIN, 1, 0), 0, 10, INT32_MIN, 0, "en"},
        {"everything at its extreme", file_of(INT32_MIN, INT32_MIN, -1, 0xFF, INT32_MIN), 2,
         INT32_MIN, -1, INT32_MIN, "en"},
        {"every byte 0xFF", Bytes(17, 0xFF), 2, -1, -1, -1, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(file(), c.bytes);
        load_preferences(file().c_str());
        expect_settings(c.difficulty, c.side, c.mines, c.bytes.at(12) != 0, c.lang);

        // Whatever the file held, the texts are readable and the next board is sound.
        EXPECT_STREQ(pick_text("en", "pt", "sk"), language == LANG_PORTUGUESE ? "pt"
                                                  : language == LANG_SLOVAK   ? "sk"
                                                                              : "en");
        // Must follow the checks above, since making a board brings the side and mine count within
        // their limits in the globals themselves.
        new_board();
        EXPECT_GE(board_side, MIN_BOARD_SIDE);
        EXPECT_LE(board_side, MAX_BOARD_SIDE);
        EXPECT_GE(mine_count, MIN_MINE_COUNT);
        // Strictly less, so at least one cell is free of mines.
        EXPECT_LT(mine_count, board.cell_count);
    }
}

TEST_F(PreferencesFile, ALeftoverTemporaryDoesNotBlockTheSave) {
    write_bytes(file(), file_of(3, 13, 100, 1, 2));
    set_settings(0, 4, 5, false, 0);

    // A directory under this name cannot be opened for writing as a file, so the save has to
    // succeed without it, and must leave it in place.
    std::filesystem::create_directory(path("prefere.lvk.tmp"));
    save_preferences(file().c_str());
    EXPECT_EQ(read_bytes(file()), file_of(0, 4, 5, 0, 0));
    EXPECT_EQ(entries(), (std::set<std::string>{"prefere.lvk", "prefere.lvk.tmp"}));

    // With no directory to write into, the save must neither create one nor throw.
    save_preferences(path("missing/prefere.lvk").c_str());
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

TEST_F(PreferencesFile, AFifoGivesTheDefaultsAndIsLeftAlone) {
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    set_settings(0, 3, 4, false, LANG_SLOVAK);
    load_preferences(file().c_str()); // would wait for a writer for ever if it opened it plainly
    expect_settings(2, 10, 50, true, LANG_ENGLISH);
    // Replacing the FIFO by a regular file would fail the next check, and a temporary left behind
    // would fail the one after.
    save_preferences(file().c_str());
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
    EXPECT_EQ(entries(), (std::set<std::string>{"prefere.lvk"}));
}

} // namespace
