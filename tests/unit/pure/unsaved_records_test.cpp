// The record files' images published for a save from another thread (the lost display's):
// written only while a file is behind them, read whole even while the game's thread publishes.
#include "records/unsaved_records.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "records_test_files.h"
#include "state/settings.h"

namespace {

using Tables = HallOfFameTable[HALL_OF_FAME_TABLES];

// Tables whose every name is `letter` fifteen times and every time `value`.
void fill_tables(Tables& tables, char letter, int32_t value) {
    const std::string name(HALL_OF_FAME_NAME_LENGTH, letter);
    for (HallOfFameTable& table : tables) {
        table.order = ORDER_LOWER_FIRST;
        table.fill(name.c_str(), value);
    }
}

Bytes melhores_bytes(const Tables& tables) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

Bytes logica_bytes(bool mode, const Tables& tables) {
    unsigned char bytes[GUESS_FREE_FILE_SIZE];
    encode_guess_free_records(mode, tables, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

class UnsavedRecords : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        folder = dir + "/";
        guess_free_mode = false;
        // Each test starts with both files saved, whatever an earlier one left.
        fill_tables(hall_of_fame, 's', 1);
        fill_tables(guess_free_hall_of_fame, 'g', 2);
        ASSERT_TRUE(save_records(HALL_OF_FAME_RECORDS, folder.c_str()));
        ASSERT_TRUE(save_records(GUESS_FREE_RECORDS, folder.c_str()));
        ASSERT_FALSE(record_file_behind(HALL_OF_FAME_RECORDS));
        ASSERT_FALSE(record_file_behind(GUESS_FREE_RECORDS));
        std::filesystem::remove(path(HALL_OF_FAME_FILE_NAME));
        std::filesystem::remove(path(GUESS_FREE_FILE_NAME));
    }
    void TearDown() override {
        guess_free_mode = false;
        RecordsDirectory::TearDown();
    }
    std::string folder;
};

// A change reaches the file in force from the published image, and only while the file is
// behind it; a save that succeeds leaves nothing to write, one that fails leaves the image for
// the next save, or for the one at quit.
TEST_F(UnsavedRecords, AreWrittenWhileTheFileIsBehindAndOnlyThen) {
    Tables tables;
    fill_tables(tables, 'a', 100);
    records_changed(tables);
    EXPECT_TRUE(record_file_behind(HALL_OF_FAME_RECORDS));
    EXPECT_FALSE(record_file_behind(GUESS_FREE_RECORDS));
    ASSERT_TRUE(save_published_records(folder.c_str()));
    EXPECT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), melhores_bytes(tables));
    EXPECT_EQ(entries(), (std::set<std::string>{HALL_OF_FAME_FILE_NAME}));

    fill_tables(hall_of_fame, 'b', 200);
    ASSERT_TRUE(save_hall_of_fame_in_force(folder.c_str()));
    EXPECT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), melhores_bytes(hall_of_fame));
    EXPECT_FALSE(record_file_behind(HALL_OF_FAME_RECORDS));
    std::filesystem::remove(path(HALL_OF_FAME_FILE_NAME));
    EXPECT_TRUE(save_published_records(folder.c_str()));
    EXPECT_TRUE(entries().empty()) << "a saved file was written again";

    // A folder where the file should be: the save fails, and the file stays behind until a
    // save at quit finds room.
    fill_tables(hall_of_fame, 'c', 300);
    std::filesystem::create_directory(path(HALL_OF_FAME_FILE_NAME));
    EXPECT_FALSE(save_hall_of_fame_in_force(folder.c_str()));
    EXPECT_TRUE(record_file_behind(HALL_OF_FAME_RECORDS));
    EXPECT_FALSE(save_unsaved_records(folder.c_str()));
    std::filesystem::remove(path(HALL_OF_FAME_FILE_NAME));
    fill_tables(hall_of_fame, 'z', 999); // the image keeps what was saved, not what came after
    EXPECT_TRUE(save_unsaved_records(folder.c_str()));
    Tables expected;
    fill_tables(expected, 'c', 300);
    EXPECT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), melhores_bytes(expected));
    EXPECT_FALSE(record_file_behind(HALL_OF_FAME_RECORDS));
}

// In the mode of boards that need no guessing the records go to logica.lvk, with the mode;
// melhores.lvk, behind since a failed save, is still saved at quit.
TEST_F(UnsavedRecords, FollowTheModeInForce) {
    std::filesystem::create_directory(path(HALL_OF_FAME_FILE_NAME));
    EXPECT_FALSE(save_hall_of_fame_in_force(folder.c_str()));
    std::filesystem::remove(path(HALL_OF_FAME_FILE_NAME));

    guess_free_mode = true;
    Tables tables;
    fill_tables(tables, 'm', 400);
    records_changed(tables);
    EXPECT_TRUE(record_file_behind(GUESS_FREE_RECORDS));
    ASSERT_TRUE(save_published_records(folder.c_str()));
    EXPECT_EQ(read_bytes(path(GUESS_FREE_FILE_NAME)), logica_bytes(true, tables));
    EXPECT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), melhores_bytes(hall_of_fame));

    ASSERT_TRUE(save_unsaved_records(folder.c_str()));
    EXPECT_FALSE(record_file_behind(HALL_OF_FAME_RECORDS));
    EXPECT_FALSE(record_file_behind(GUESS_FREE_RECORDS));
}

// While the game's thread publishes one image after another, a reader on another thread
// always gets one of them whole, never a mixture.
TEST_F(UnsavedRecords, AreReadWholeWhileTheyAreBeingPublished) {
    Tables first, second;
    fill_tables(first, 'x', 1111);
    fill_tables(second, 'y', 2222);
    const Bytes first_bytes = melhores_bytes(first), second_bytes = melhores_bytes(second);
    records_changed(first);
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        for (int n = 0; !stop.load(); ++n)
            records_changed(n % 2 == 0 ? first : second);
    });
    int firsts = 0, seconds = 0, mixtures = 0;
    while (firsts + seconds + mixtures < 20000 || firsts == 0 || seconds == 0) {
        unsigned char bytes[GUESS_FREE_FILE_SIZE];
        int size = 0;
        published_record_file(HALL_OF_FAME_RECORDS, bytes, size);
        const Bytes read(bytes, bytes + size);
        if (read == first_bytes)
            ++firsts;
        else if (read == second_bytes)
            ++seconds;
        else
            ++mixtures;
        if (firsts + seconds + mixtures > 5000000)
            break;
    }
    stop.store(true);
    publisher.join();
    EXPECT_EQ(mixtures, 0);
    EXPECT_GT(firsts, 0);
    EXPECT_GT(seconds, 0);
}

} // namespace
