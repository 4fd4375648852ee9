#include <csignal>

#include "platform/end_signals.h"

namespace {

void (*current_handler(int signal_number))(int) {
    struct sigaction action = {};
    sigaction(signal_number, nullptr, &action);
    return action.sa_handler;
}

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void stand_in_for_the_library(int) {
    FAIL() << "the library's handler ran";
}

// Runs with the library's handlers in place, as after allegro_init, and puts the test
// program's own dispositions back afterwards.
class EndSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int s : SIGNALS) {
            struct sigaction old = {};
            sigaction(s, nullptr, &old);
            saved_[index(s)] = old;
        }
        end_requested = false;
    }
    void TearDown() override {
        for (int s : SIGNALS)
            sigaction(s, &saved_[index(s)], nullptr);
        end_requested = false;
    }
    static int index(int s) { return s == SIGTERM ? 0 : s == SIGHUP ? 1 : 2; }
    static constexpr int SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction saved_[3] = {};
};

TEST_F(EndSignals, EachEndingSignalOnlyRaisesTheFlag) {
    set_handler(SIGINT, SIG_DFL);
    note_ignored_signals();
    for (int s : SIGNALS) {
        set_handler(s, stand_in_for_the_library);
        install_end_signal_handlers();
        end_requested = false;
        ASSERT_FALSE(end_signal_received());
        ASSERT_EQ(raise(s), 0);
        EXPECT_TRUE(end_signal_received()) << "signal " << s;
    }
}

TEST_F(EndSignals, AnInterruptIgnoredAtStartStaysIgnored) {
    set_handler(SIGINT, SIG_IGN);
    note_ignored_signals();
    set_handler(SIGINT, stand_in_for_the_library); // what the library does in allegro_init
    install_end_signal_handlers();
    EXPECT_EQ(current_handler(SIGINT), SIG_IGN);
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_FALSE(end_signal_received());
    // The other two still end the game.
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(end_signal_received());
}

// The library puts handlers of its own on SIGTERM and SIGINT while it starts; a signal that
// comes then waits, and the game's handler takes it once it is back in place.
TEST_F(EndSignals, ASignalWhileTheLibraryStartsWaitsForTheGamesHandler) {
    set_handler(SIGINT, SIG_DFL);
    note_ignored_signals();
    for (int s : SIGNALS) {
        end_requested = false;
        hold_end_signals();
        set_handler(s, stand_in_for_the_library); // what allegro_init does
        ASSERT_EQ(raise(s), 0);
        EXPECT_FALSE(end_signal_received()) << "signal " << s << " was not held";
        install_end_signal_handlers();
        EXPECT_TRUE(end_signal_received()) << "signal " << s << " was lost";
    }
}

TEST_F(EndSignals, AnInterruptIgnoredAtStartIsNotHeldForLater) {
    set_handler(SIGINT, SIG_IGN);
    note_ignored_signals();
    hold_end_signals();
    EXPECT_EQ(current_handler(SIGINT), SIG_IGN);
    set_handler(SIGINT, stand_in_for_the_library);
    ASSERT_EQ(raise(SIGINT), 0);
    install_end_signal_handlers();
    EXPECT_EQ(current_handler(SIGINT), SIG_IGN);
    EXPECT_FALSE(end_signal_received());
}

} // namespace
