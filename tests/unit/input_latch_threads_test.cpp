// The latch with real threads: writers play the library, as its input thread does (and, for
// the mouse, the game's thread inside set_gfx_mode), while the game's readers poll. What the
// readers see must be what was written, in order, none lost and none twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "headless_allegro.h"
#include "library_input.h"
#include "services/input_latch.h"

namespace {

using Clock = std::chrono::steady_clock;

// A writer runs at most this many changes ahead of what its reader has seen: well inside the
// ring, so that every change must reach the reader.
constexpr uint64_t AHEAD = LATCH_RING_SIZE / 4;
// A reader that sees nothing new for this long has lost a change. The test then fails instead
// of waiting for it forever; a reader that keeps up sees news within microseconds.
constexpr auto STALLED = std::chrono::seconds(10);

// The library's variables, written by its input thread while the game's thread reads them.
void library_store(volatile int& variable, int value) {
    __atomic_store_n(&variable, value, __ATOMIC_RELAXED);
}

void library_store_key(int scancode, bool held) {
    __atomic_store_n(&key[scancode], static_cast<char>(held ? -1 : 0), __ATOMIC_RELAXED);
}

// The callback's flags for a change of the buttons from `before` to `after`.
int button_flags(int before, int after) {
    const int down = after & ~before;
    const int up = before & ~after;
    return ((down & 1) != 0 ? MOUSE_FLAG_LEFT_DOWN : 0) | ((up & 1) != 0 ? MOUSE_FLAG_LEFT_UP : 0) |
           ((down & 2) != 0 ? MOUSE_FLAG_RIGHT_DOWN : 0) |
           ((up & 2) != 0 ? MOUSE_FLAG_RIGHT_UP : 0) |
           ((down & 4) != 0 ? MOUSE_FLAG_MIDDLE_DOWN : 0) |
           ((up & 4) != 0 ? MOUSE_FLAG_MIDDLE_UP : 0);
}

// Until `seen` reaches `target`; false when the reader has given up.
bool wait_for_reader(const std::atomic<uint64_t>& seen, uint64_t target,
                     const std::atomic<bool>& given_up) {
    while (seen.load() < target) {
        if (given_up.load())
            return false;
        std::this_thread::yield();
    }
    return true;
}

uint64_t allowed_ahead(uint64_t i) {
    return i > AHEAD ? i - AHEAD : 0;
}

class InputLatchThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        library_release_everything();
    }
    void TearDown() override { library_release_everything(); }
};

TEST_F(InputLatchThreads, EveryMouseChangeReachesTheReaderWhereItWasMade) {
    // Each change at a place of its own, the buttons different from the change before.
    constexpr int CHANGES = 20000;
    constexpr int BUTTONS[] = {1, 3, 2, 0, 4, 0};
    std::vector<LatchedPointer> written;
    for (int i = 0; i < CHANGES; ++i)
        written.push_back({i % 800, i / 800, BUTTONS[i % 6]});

    ButtonLatch latch(LATCH_ALL_BUTTONS); // before the writer: it begins when it is made
    std::atomic<uint64_t> seen{0};
    std::atomic<bool> given_up{false};
    std::thread writer([&] {
        int buttons = 0;
        for (uint64_t i = 0; i < written.size(); ++i) {
            if (!wait_for_reader(seen, allowed_ahead(i), given_up))
                return;
            const LatchedPointer& change = written[i];
            library_store(mouse_x, change.x);
            library_store(mouse_y, change.y);
            library_store(mouse_b, change.buttons);
            latch_mouse_change(MOUSE_FLAG_MOVE | button_flags(buttons, change.buttons));
            buttons = change.buttons;
        }
    });

    std::string wrong;
    int buttons = 0;
    auto news = Clock::now();
    while (seen.load() < written.size()) {
        const LatchedPointer polled = latch.poll();
        if (polled.buttons == buttons) { // no change: the pointer as it stands
            if (Clock::now() - news > STALLED) {
                wrong = "no change came after change " + std::to_string(seen.load());
                break;
            }
            continue;
        }
        const LatchedPointer& expected = written[seen.load()];
        if (polled.x != expected.x || polled.y != expected.y ||
            polled.buttons != expected.buttons) {
            wrong = "change " + std::to_string(seen.load()) + " read as buttons " +
                    std::to_string(polled.buttons) + " at (" + std::to_string(polled.x) + ", " +
                    std::to_string(polled.y) + "), written as " + std::to_string(expected.buttons) +
                    " at (" + std::to_string(expected.x) + ", " + std::to_string(expected.y) + ")";
            break;
        }
        buttons = polled.buttons;
        seen.fetch_add(1);
        news = Clock::now();
    }
    given_up.store(true);
    writer.join();
    EXPECT_EQ(seen.load(), written.size()) << wrong;
}

// The meaning of a letter key in this test: its own bit when it typed its own letter; none
// for what key[] shows (whose character is not known); a wrong bit for any other character.
constexpr uint32_t WRONG_CHARACTER = 1u << 31;

uint32_t letter_meaning(int scancode, int character) {
    if (scancode < KEY_A || scancode > KEY_Z)
        return 0;
    if (character == LATCH_CHARACTER_UNKNOWN)
        return 0;
    return character == 'a' + (scancode - KEY_A) ? 1u << (scancode - KEY_A) : WRONG_CHARACTER;
}

TEST_F(InputLatchThreads, EveryKeyPressReachesTheReaderWithItsCharacter) {
    // Letter after letter, each pressed and let go: the reader sees its bit, then none.
    constexpr uint64_t TAPS = 10000;
    KeyLatch latch(letter_meaning);
    std::atomic<uint64_t> seen{0}; // changes: a press and a release each
    std::atomic<bool> given_up{false};
    std::thread writer([&] {
        for (uint64_t i = 0; i < TAPS; ++i) {
            if (!wait_for_reader(seen, allowed_ahead(2 * i), given_up))
                return;
            const int letter = static_cast<int>(i % 26);
            int scancode = KEY_A + letter;
            library_store_key(scancode, true);
            latch_key_change(scancode);
            latch_key_character('a' + letter, &scancode);
            library_store_key(scancode, false);
            latch_key_change(scancode | 0x80);
        }
    });

    std::string wrong;
    uint32_t meanings = 0;
    auto news = Clock::now();
    while (seen.load() < 2 * TAPS) {
        const uint32_t polled = latch.poll();
        if (polled == meanings) {
            if (Clock::now() - news > STALLED) {
                wrong = "no change came after change " + std::to_string(seen.load());
                break;
            }
            continue;
        }
        const uint64_t n = seen.load();
        const uint32_t expected = n % 2 == 0 ? 1u << (n / 2 % 26) : 0;
        if (polled != expected) {
            wrong = "change " + std::to_string(n) + " read as " + std::to_string(polled) +
                    ", written as " + std::to_string(expected);
            break;
        }
        meanings = polled;
        seen.fetch_add(1);
        news = Clock::now();
    }
    given_up.store(true);
    writer.join();
    EXPECT_EQ(seen.load(), 2 * TAPS) << wrong;
}

// Two writers at once, as when the game's thread runs the mouse callback inside set_gfx_mode
// while the input thread reports a press: one changes the left button, the other the right.
// A reader of each button must see every change of it, none lost and none twice.
TEST_F(InputLatchThreads, TwoWritersAtOnceLoseNoChangeOfEitherButton) {
    constexpr uint64_t CHANGES = 200000; // of each button
    struct Side {
        int button;
        int down_flag;
        int up_flag;
        std::atomic<uint64_t> seen{0};
        int held = 0; // as its reader last saw it
    };
    Side sides[2] = {{1, MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_LEFT_UP},
                     {2, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_RIGHT_UP}};
    // Both writers together stay within AHEAD of what the two readers have seen: a reader
    // waiting for a change of its button also reads past the other writer's changes.
    ButtonLatch left(LATCH_LEFT_BUTTON);
    ButtonLatch right(2);
    ButtonLatch* latches[2] = {&left, &right};
    std::atomic<uint64_t> made{0};
    std::atomic<bool> given_up{false};
    auto write = [&](Side& side) {
        for (uint64_t i = 0; i < CHANGES; ++i) {
            while (made.load() - (sides[0].seen.load() + sides[1].seen.load()) >= AHEAD) {
                if (given_up.load())
                    return;
                std::this_thread::yield();
            }
            made.fetch_add(1);
            const int after = __atomic_xor_fetch(&mouse_b, side.button, __ATOMIC_RELAXED);
            latch_mouse_change((after & side.button) != 0 ? side.down_flag : side.up_flag);
        }
    };
    std::thread left_writer(write, std::ref(sides[0]));
    std::thread right_writer(write, std::ref(sides[1]));

    std::string wrong;
    auto news = Clock::now();
    while (wrong.empty() && (sides[0].seen.load() < CHANGES || sides[1].seen.load() < CHANGES)) {
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[s];
            const int held = latches[s]->poll().buttons & side.button;
            if (held == side.held)
                continue;
            if (side.seen.load() == CHANGES) {
                wrong = "button " + std::to_string(side.button) + " changed more often than it was";
                break;
            }
            side.held = held;
            side.seen.fetch_add(1);
            news = Clock::now();
        }
        if (Clock::now() - news > STALLED)
            wrong = "no change came after " + std::to_string(sides[0].seen.load()) +
                    " of the left "
                    "button and " +
                    std::to_string(sides[1].seen.load()) + " of the right one";
    }
    given_up.store(true);
    left_writer.join();
    right_writer.join();
    EXPECT_EQ(sides[0].seen.load(), CHANGES) << wrong;
    EXPECT_EQ(sides[1].seen.load(), CHANGES) << wrong;
    EXPECT_EQ(left.poll().buttons, 0) << "both buttons end up";
    EXPECT_EQ(right.poll().buttons, 0) << "both buttons end up";
}

} // namespace
