/*
 * Checks what the program leaves behind when its display goes away: exit status, message and saved
 * settings. The loss ends the process, so EXPECT_EXIT runs it in a child, and the parent then
 * reads the files that child wrote. What the child changes in memory does not come back to the
 * parent.
 */
#include "services/display_loss.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "records/preferences.h"
#include "records_test_files.h"
#include "services/out_of_memory.h"

namespace {

using namespace std::chrono_literals;

// Where the saves of these tests go; each death test runs in a child of its own.
std::string preferences_path;

// Runs in the child alone; the parent looks for these two values in bytes 0 and 4 of the file.
void save_easy_settings() {
    difficulty = DIFFICULTY_EASY;
    board_side = 5;
    save_preferences(preferences_path.c_str());
}

struct LossCase {
    const char* what;
    bool armed;
    int reason;
    const char* message;
    bool saved;
};

class DisplayLoss : public RecordsDirectory {
  protected:
    void SetUp() override {
        RecordsDirectory::SetUp();
        preferences_path = path(PREFERENCES_FILE_NAME);
    }
};

TEST_F(DisplayLoss, SavesTheSettingsOnceArmedSaysSoAndEndsWithStatusOne) {
    const LossCase cases[] = {
        {"a broken pipe, armed", true, EPIPE, DISPLAY_LOST_TEXT, true},
        {"a reset connection, armed", true, ECONNRESET, DISPLAY_LOST_TEXT, true},
        {"during start-up, not armed yet", false, EPIPE, DISPLAY_LOST_TEXT, false},
        {"out of memory, armed", true, ENOMEM, OUT_OF_MEMORY_TEXT, false},
    };
    for (const LossCase& c : cases) {
        // Otherwise the start-up case, which must save nothing, would find the file of the case
        // before it.
        std::filesystem::remove(preferences_path);
        EXPECT_EXIT(
            {
                save_on_display_loss(c.armed ? save_easy_settings : nullptr);
                end_on_display_loss(c.reason);
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.what;
        const Bytes saved = read_bytes(preferences_path);
        if (c.saved) {
            ASSERT_EQ(saved.size(), static_cast<size_t>(PREFERENCES_FILE_SIZE)) << c.what;
            EXPECT_EQ(saved[0], DIFFICULTY_EASY) << c.what;
            EXPECT_EQ(saved[4], 5) << c.what;
        } else {
            EXPECT_TRUE(saved.empty()) << c.what << ": saved";
        }
        EXPECT_EQ(entries().size(), c.saved ? 1u : 0u) << c.what << ": a temporary left behind";
    }
}

// The save of the thread that saw the loss first waits a while for a second one to start,
// which only a second thread that saw the loss too could begin.
std::atomic<int> saves_begun{0};

// fetch_add gives the count before the call, so a first save writes "save 0" and a second "save
// 1"; append mode keeps both lines. The stream is a temporary, closed before the wait begins.
void save_and_wait_for_another() {
    const int order = saves_begun.fetch_add(1);
    std::ofstream(preferences_path, std::ios::app) << "save " << order << "\n";
    const auto deadline = std::chrono::steady_clock::now() + 300ms;
    while (saves_begun.load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

TEST_F(DisplayLoss, TwoThreadsThatSeeItSaveOnce) {
    // No join is needed, as the process has to end inside end_on_display_loss. The counter rises
    // in the child, so the parent can judge only by the file.
    EXPECT_EXIT(
        {
            save_on_display_loss(save_and_wait_for_another);
            std::thread other([] { end_on_display_loss(EPIPE); });
            end_on_display_loss(EPIPE);
        },
        ::testing::ExitedWithCode(1), DISPLAY_LOST_TEXT);
    std::ifstream file(preferences_path);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "save 0\n");
}

} // namespace
