// Saves killed at random moments: a driver saves both files in a loop, the test kills it
// with SIGKILL, and after every kill each file must be one of the two contents, whole, and
// the next save must work. KALEVRIN_KILLS sets the number of kills (200 by default),
// KALEVRIN_KILL_SEED the random moments. And saves that race each other: two drivers at
// once, and every read in between finds a whole file (KALEVRIN_CONCURRENT_CHANGES sets how
// long: the changes of content a reader must see, 100 by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/file_bytes.h"
#include "records_test_files.h"
#include "save_contents.h"

namespace {

namespace fs = std::filesystem;

unsigned long from_environment(const char* name, unsigned long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : otherwise;
}

// The driver, started with its standard output on a pipe; waits for its first byte.
pid_t start_driver(const std::string& folder) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], 1);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        execl(SAVE_LOOP_EXE, SAVE_LOOP_EXE, folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    char started = 0;
    const bool under_way = pid > 0 && read(pipe_ends[0], &started, 1) == 1;
    close(pipe_ends[0]);
    if (pid > 0 && !under_way) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

class SaveKill : public RecordsDirectory {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RecordsDirectory::SetUp());
        // The two contents as the game writes them.
        for (int which : {0, 1}) {
            crash_kill::save_both(dir, which);
            hall[which] = read_bytes(path(HALL_OF_FAME_FILE_NAME));
            preferences[which] = read_bytes(path(PREFERENCES_FILE_NAME));
        }
        ASSERT_EQ(hall[0].size(), 612u);
        ASSERT_EQ(preferences[0].size(), 17u);
        ASSERT_NE(hall[0], hall[1]);
        ASSERT_NE(preferences[0], preferences[1]);
    }
    // Which content the file holds whole: 0 or 1, or -1 for anything else.
    static int content_of(const Bytes& bytes, const Bytes (&contents)[2]) {
        return bytes == contents[0] ? 0 : bytes == contents[1] ? 1 : -1;
    }

    // Temporaries left by killed saves, and anything else that should not be there.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const std::string& name : entries())
            if (name != HALL_OF_FAME_FILE_NAME && name != PREFERENCES_FILE_NAME)
                names.push_back(name);
        return names;
    }

    Bytes hall[2];
    Bytes preferences[2];
};

TEST_F(SaveKill, EveryKillLeavesOneWholeFileAndTheNextSaveWorks) {
    const unsigned long kills = from_environment("KALEVRIN_KILLS", 200);
    const unsigned long seed = from_environment("KALEVRIN_KILL_SEED", std::random_device{}());
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // Up to a few saves' worth of time: the kill lands anywhere in the cycle of making the
    // temporary, writing, syncing, renaming, syncing the folder.
    std::uniform_int_distribution<int> delay_us(0, 3000);

    unsigned long hall_changes = 0;
    for (unsigned long kill_number = 1; kill_number <= kills; ++kill_number) {
        const pid_t driver = start_driver(dir);
        ASSERT_GT(driver, 0) << "the driver did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ASSERT_EQ(kill(driver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(driver, &status, 0), driver);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the driver ended by itself, status " << status;

        const int hall_content = content_of(read_bytes(path(HALL_OF_FAME_FILE_NAME)), hall);
        const int preferences_content =
            content_of(read_bytes(path(PREFERENCES_FILE_NAME)), preferences);
        ASSERT_NE(hall_content, -1) << "kill " << kill_number << " (seed " << seed
                                    << "): the hall of fame is neither content";
        ASSERT_NE(preferences_content, -1) << "kill " << kill_number << " (seed " << seed
                                           << "): the preferences are neither content";
        hall_changes += hall_content == 1;

        // The next save works, whatever the kill left behind; the driver's next run starts
        // from the other content.
        crash_kill::save_both(dir, 0);
        ASSERT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), hall[0]) << "kill " << kill_number;
        ASSERT_EQ(read_bytes(path(PREFERENCES_FILE_NAME)), preferences[0])
            << "kill " << kill_number;
    }
    const std::vector<std::string> stray = leftovers();
    RecordProperty("kills", std::to_string(kills));
    RecordProperty("kills_after_a_hall_of_fame_save", std::to_string(hall_changes));
    RecordProperty("temporaries_left_by_kills", std::to_string(stray.size()));

    // Only temporaries of the two files were left, and once old they go with the next save.
    for (const std::string& name : stray) {
        EXPECT_TRUE(name.rfind(".melhores.lvk.", 0) == 0 || name.rfind(".prefere.lvk.", 0) == 0)
            << name;
        const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
        fs::last_write_time(path(name.c_str()), long_ago);
    }
    crash_kill::save_both(dir, 1);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(read_bytes(path(HALL_OF_FAME_FILE_NAME)), hall[1]);
    EXPECT_EQ(read_bytes(path(PREFERENCES_FILE_NAME)), preferences[1]);
}

// Two copies of the game saving into one folder at once, and a third reading the files all the
// while: every read finds one of the two contents, whole.
TEST_F(SaveKill, TwoCopiesSavingAtOnceNeverShowAReaderAPartFile) {
    // Reads go on until the hall of fame has been seen to change this many times (or a
    // million reads, should the savers be starved): a change means saves under way.
    const unsigned long changes_wanted = from_environment("KALEVRIN_CONCURRENT_CHANGES", 100);
    constexpr unsigned long MOST_READS = 1000000;
    const pid_t drivers[2] = {start_driver(dir), start_driver(dir)};
    ASSERT_GT(drivers[0], 0);
    ASSERT_GT(drivers[1], 0);

    unsigned long reads = 0, whole = 0, changes_seen = 0;
    int last = -1;
    for (unsigned long read = 0; read < MOST_READS && changes_seen < changes_wanted; ++read) {
        ++reads;
        const char* name = read % 2 == 0 ? HALL_OF_FAME_FILE_NAME : PREFERENCES_FILE_NAME;
        const Bytes(&contents)[2] = read % 2 == 0 ? hall : preferences;
        unsigned char bytes[1024];
        const size_t count = read_file_start(path(name).c_str(), bytes, sizeof bytes);
        const int content = content_of(Bytes(bytes, bytes + count), contents);
        if (content == -1) {
            ADD_FAILURE() << "read " << read << " of " << name << " found " << count
                          << " bytes that are neither content";
            break;
        }
        ++whole;
        if (read % 2 == 0) {
            changes_seen += last != -1 && content != last;
            last = content;
        }
    }
    for (const pid_t driver : drivers) {
        kill(driver, SIGKILL);
        waitpid(driver, nullptr, 0);
    }
    RecordProperty("reads", std::to_string(reads));
    RecordProperty("hall_of_fame_changes_seen", std::to_string(changes_seen));
    EXPECT_EQ(whole, reads);
    EXPECT_NE(content_of(read_bytes(path(HALL_OF_FAME_FILE_NAME)), hall), -1);
    EXPECT_NE(content_of(read_bytes(path(PREFERENCES_FILE_NAME)), preferences), -1);
}

} // namespace
