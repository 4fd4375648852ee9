// The frame's logic step: how many passes of the rules a frame runs, and with which buttons,
// for the ticks pending and the presses and releases recorded (the library's part played by
// library_input.h). The rules are a stand-in that notes each pass's sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "frame/logic_ticks.h"
#include "headless_allegro.h"
#include "library_input.h"
#include "state/timers.h"

namespace {

std::vector<int> passes; // the buttons each pass of the rules was given, in order

void note_pass(const MouseSample& mouse) {
    passes.push_back(mouse.buttons);
}

// One frame's logic step: the ticks the timer counts before it, and the buttons every pass of
// the rules in it must see.
struct Frame {
    int ticks;
    std::vector<int> passes;
};

struct Case {
    const char* what;
    std::vector<int> recorded; // the buttons after each change recorded before the first frame
    bool game_running;
    std::vector<Frame> frames;
};

constexpr int UP = 0, LEFT = 1, RIGHT = 2;

class LogicStep : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        library_release_everything();
        pending_ticks.store(0);
        board.game_running = 1;
        passes.clear();
    }
    void TearDown() override {
        library_release_everything();
        pending_ticks.store(0);
        board.game_running = 1;
    }
};

class LogicTicks : public LogicStep, public ::testing::WithParamInterface<Case> {};

TEST_P(LogicTicks, RunsTheRulesOncePerTickAndOnceForAChangeBetweenTicks) {
    const Case& c = GetParam();
    ButtonLatch mouse{LATCH_ALL_BUTTONS};
    for (const int buttons : c.recorded)
        library_mouse(100, 100, buttons);
    board.game_running = c.game_running ? 1 : 0;
    const int32_t clock = game_clock.load();
    for (size_t f = 0; f < c.frames.size(); ++f) {
        passes.clear();
        pending_ticks.fetch_add(c.frames[f].ticks);
        run_logic_ticks(mouse, note_pass);
        EXPECT_EQ(passes, c.frames[f].passes) << c.what << ", frame " << f + 1;
        EXPECT_EQ(pending_ticks.load(), 0) << c.what << ", frame " << f + 1;
    }
    EXPECT_EQ(game_clock.load(), clock) << c.what << ": a pass for a change counts no time";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogicTicks,
    ::testing::Values(
        Case{"a press with no tick pending", {LEFT}, true, {{0, {LEFT}}, {0, {}}}},
        Case{"nothing recorded and no tick pending", {}, true, {{0, {}}}},
        Case{"a press with three ticks pending", {LEFT}, true, {{3, {LEFT, LEFT, LEFT}}}},
        Case{"ticks with nothing recorded", {}, true, {{2, {UP, UP}}}},
        Case{"a press and its release in one frame, no tick pending",
             {LEFT, UP},
             true,
             {{0, {LEFT}}, {0, {UP}}, {0, {}}}},
        Case{"a press and its release with one tick pending",
             {LEFT, UP},
             true,
             {{1, {LEFT}}, {0, {UP}}}},
        Case{"a press and its release with two ticks pending",
             {LEFT, UP},
             true,
             {{2, {LEFT, UP}}, {0, {}}}},
        Case{"a right click, then ticks", {RIGHT, UP}, true, {{0, {RIGHT}}, {2, {UP, UP}}}},
        Case{"a finished game drops its ticks and takes no press",
             {LEFT},
             false,
             {{2, {}}, {0, {}}}}));

// Presses made before a modal screen closed are no news to the frame after it.
TEST_F(LogicStep, AForgottenPressRunsNoRules) {
    ButtonLatch mouse{LATCH_ALL_BUTTONS};
    library_tap(100, 100, LEFT);
    forget_latched_input();
    run_logic_ticks(mouse, note_pass);
    EXPECT_TRUE(passes.empty());
    library_mouse(100, 100, RIGHT);
    run_logic_ticks(mouse, note_pass);
    EXPECT_EQ(passes, std::vector<int>{RIGHT}) << "a press after it is";
}

} // namespace
