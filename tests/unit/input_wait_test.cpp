// Waits that end when the player does something: the wakeup that another thread raises, and a
// wait that a press recorded by the library's input thread (played by a thread of the test)
// ends at once, however long it was allowed to last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "headless_allegro.h"
#include "library_input.h"
#include "platform/wakeup.h"
#include "services/input_latch.h"
#include "services/input_wait.h"

namespace {

using namespace std::chrono_literals;

// Far longer than any of these waits may take: a wait that lasts it has missed its wakeup.
constexpr auto NEVER = std::chrono::microseconds(std::chrono::seconds(60));

class InputWait : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        library_release_everything();
        ASSERT_TRUE(open_wakeup());
        while (sleep_until_woken(0us, false) == Woken::RAISED) {
        }
    }
    void TearDown() override { library_release_everything(); }
};

TEST_F(InputWait, ARaiseEndsOneSleep) {
    raise_wakeup();
    raise_wakeup();
    EXPECT_EQ(sleep_until_woken(NEVER, false), Woken::RAISED);
    EXPECT_EQ(sleep_until_woken(1ms, false), Woken::TIME_UP) << "two raises end one sleep";
}

TEST_F(InputWait, ARaiseFromAnotherThreadIsNeverLost) {
    std::atomic<bool> asleep{false};
    std::thread raiser([&] {
        while (!asleep.load()) {
        }
        raise_wakeup();
    });
    asleep.store(true); // raised just before or during the sleep, which ends either way
    EXPECT_EQ(sleep_until_woken(NEVER, false), Woken::RAISED);
    raiser.join();
}

TEST_F(InputWait, APressRecordedInAnotherThreadEndsTheWait) {
    for (const int buttons : {1, 2}) {
        const uint64_t mark = latched_changes();
        std::thread library([buttons] { library_mouse(200, 150, buttons); });
        EXPECT_EQ(wait_for_input(
                      mark, [] { return false; }, NEVER),
                  WaitEnd::INPUT);
        library.join();
        EXPECT_TRUE(input_since(mark));
        library_release_everything();
    }
}

TEST_F(InputWait, AKeyRecordedEndsTheWaitAndAMoveDoesNot) {
    const uint64_t mark = latched_changes();
    library_mouse(300, 300, 0); // a move: no press, no release
    EXPECT_FALSE(input_since(mark));
    EXPECT_EQ(wait_for_input(
                  mark, [] { return false; }, 2ms),
              WaitEnd::TIME_UP);
    std::thread library([] { library_press(KEY_F2); });
    EXPECT_EQ(wait_for_input(
                  mark, [] { return false; }, NEVER),
              WaitEnd::INPUT);
    library.join();
}

TEST_F(InputWait, WhatIsWaitedForEndsTheWaitAtTheNextWake) {
    std::atomic<bool> done{false};
    const uint64_t mark = latched_changes();
    std::thread other([&] {
        done.store(true);
        raise_wakeup(); // as the library's retrace does
    });
    EXPECT_EQ(wait_for_input(
                  mark, [&] { return done.load(); }, NEVER),
              WaitEnd::DONE);
    other.join();
    EXPECT_EQ(spin_for_input(mark, [] { return true; }), WaitEnd::DONE);
    library_tap(10, 10, 1);
    EXPECT_EQ(spin_for_input(mark, [] { return false; }), WaitEnd::INPUT);
}

} // namespace
