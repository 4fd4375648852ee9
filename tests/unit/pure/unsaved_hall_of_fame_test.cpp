// The halls of fame published for a save from another thread (the lost display's): saved
// only while the file is behind them, read whole even while the game's thread publishes.
#include "records/unsaved_hall_of_fame.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "records_test_files.h"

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

Bytes encoded(const Tables& tables) {
    unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
    encode_hall_of_fame(tables, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

class UnsavedHallOfFame : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        file = path("melhores.lvk");
        // Each test starts with the tables saved, whatever an earlier one left.
        Tables saved;
        fill_tables(saved, 's', 1);
        ASSERT_TRUE(save_changed_hall_of_fame(saved, path("earlier.lvk").c_str()));
        ASSERT_FALSE(hall_of_fame_unsaved());
    }
    std::string file;
};

// A change is saved from the published tables, once; a save of the game's thread that
// succeeds leaves nothing to save, one that fails leaves the tables for the next.
TEST_F(UnsavedHallOfFame, IsSavedWhileTheFileIsBehindAndOnlyThen) {
    Tables tables;
    fill_tables(tables, 'a', 100);
    hall_of_fame_changed(tables);
    EXPECT_TRUE(hall_of_fame_unsaved());
    ASSERT_TRUE(save_published_hall_of_fame(file.c_str()));
    EXPECT_EQ(read_bytes(file), encoded(tables));

    fill_tables(tables, 'b', 200);
    ASSERT_TRUE(save_changed_hall_of_fame(tables, file.c_str()));
    EXPECT_EQ(read_bytes(file), encoded(tables));
    EXPECT_FALSE(hall_of_fame_unsaved());
    std::filesystem::remove(file);
    EXPECT_TRUE(save_published_hall_of_fame(file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(file)) << "saved tables were written again";

    // A folder where the file should be: the save fails and the tables stay unsaved.
    fill_tables(tables, 'c', 300);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(save_changed_hall_of_fame(tables, file.c_str()));
    EXPECT_TRUE(hall_of_fame_unsaved());
    std::filesystem::remove(file);
    ASSERT_TRUE(save_published_hall_of_fame(file.c_str()));
    EXPECT_EQ(read_bytes(file), encoded(tables));
}

// While the game's thread publishes one set of tables after another, a reader on another
// thread always gets one of them whole, never a mixture.
TEST_F(UnsavedHallOfFame, IsReadWholeWhileItIsBeingPublished) {
    Tables first, second;
    fill_tables(first, 'x', 1111);
    fill_tables(second, 'y', 2222);
    const Bytes first_bytes = encoded(first), second_bytes = encoded(second);
    hall_of_fame_changed(first);
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        for (int n = 0; !stop.load(); ++n)
            hall_of_fame_changed(n % 2 == 0 ? first : second);
    });
    int firsts = 0, seconds = 0, mixtures = 0;
    while (firsts + seconds + mixtures < 20000 || firsts == 0 || seconds == 0) {
        unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
        published_hall_of_fame(bytes);
        const Bytes read(bytes, bytes + sizeof bytes);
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
