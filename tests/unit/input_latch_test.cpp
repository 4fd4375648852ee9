// The latch between the library's input thread and the game's polls, the library's part played
// by the tests (library_input.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_allegro.h"
#include "library_input.h"
#include "services/input_latch.h"
#include "ui/menu_keys.h"

namespace {

class InputLatch : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        library_release_everything();
        mouse_x = 400;
        mouse_y = 300;
    }
    void TearDown() override { library_release_everything(); }
};

// --- the mouse -----------------------------------------------------------------------------

// One step of a script: the library reports a change of the mouse (INPUT), or the game polls
// and must see the pointer at (x, y) with `buttons` (POLL). SET changes the library's
// variables without a callback, as when the game reads them before the callback has run, and
// CALLBACK then runs that callback, with the flags in `buttons`.
enum StepKind { INPUT, POLL, SET, CALLBACK, FORGET };

struct MouseStep {
    StepKind kind;
    int x;
    int y;
    int buttons;
};

struct MouseCase {
    const char* name;
    int watched;
    std::vector<MouseStep> steps;
};

TEST_F(InputLatch, MouseChangesAsThePollsSeeThem) {
    const MouseCase cases[] = {
        {"no change: the pointer where it stands, the buttons as the callbacks left them",
         LATCH_ALL_BUTTONS,
         {{SET, 10, 20, 0}, {POLL, 10, 20, 0}, {SET, 30, 40, 1}, {POLL, 30, 40, 0}}},
        {"press and release between polls: down at one poll, up at the next",
         LATCH_ALL_BUTTONS,
         {{INPUT, 100, 100, 1},
          {INPUT, 100, 100, 0},
          {POLL, 100, 100, 1},
          {POLL, 100, 100, 0},
          {POLL, 100, 100, 0}}},
        {"a press held across polls reads as the library has it, pointer and all",
         LATCH_ALL_BUTTONS,
         {{INPUT, 100, 100, 1},
          {POLL, 100, 100, 1},
          {INPUT, 120, 130, 1},
          {POLL, 120, 130, 1},
          {POLL, 120, 130, 1},
          {INPUT, 140, 130, 0},
          {POLL, 140, 130, 0},
          {POLL, 140, 130, 0}}},
        {"two taps between polls are two, each where it was made",
         LATCH_ALL_BUTTONS,
         {{INPUT, 10, 10, 1},
          {INPUT, 10, 10, 0},
          {INPUT, 50, 60, 1},
          {INPUT, 52, 60, 0},
          {INPUT, 70, 80, 0},
          {POLL, 10, 10, 1},
          {POLL, 10, 10, 0},
          {POLL, 50, 60, 1},
          {POLL, 52, 60, 0},
          {POLL, 70, 80, 0}}},
        {"a chord made and released between polls: left, both, right, none",
         LATCH_ALL_BUTTONS,
         {{INPUT, 200, 200, 1},
          {INPUT, 200, 200, 3},
          {INPUT, 200, 200, 2},
          {INPUT, 200, 200, 0},
          {POLL, 200, 200, 1},
          {POLL, 200, 200, 3},
          {POLL, 200, 200, 2},
          {POLL, 200, 200, 0},
          {POLL, 200, 200, 0}}},
        {"the middle button tapped between polls",
         LATCH_ALL_BUTTONS,
         {{INPUT, 5, 6, 4}, {INPUT, 5, 6, 0}, {POLL, 5, 6, 4}, {POLL, 5, 6, 0}}},
        {"a latch of the left button lets the right one's changes pass",
         LATCH_LEFT_BUTTON,
         {{INPUT, 200, 200, 1},
          {INPUT, 200, 200, 3},
          {INPUT, 200, 200, 2},
          {INPUT, 200, 200, 0},
          {POLL, 200, 200, 1},
          {POLL, 200, 200, 2},
          {POLL, 200, 200, 0}}},
        {"a right click alone is no news to the left button",
         LATCH_LEFT_BUTTON,
         {{INPUT, 9, 9, 2}, {INPUT, 9, 9, 0}, {SET, 11, 12, 0}, {POLL, 11, 12, 0}}},
        {"a press in mouse_b before its callback waits for it, and counts once",
         LATCH_ALL_BUTTONS,
         {{SET, 100, 100, 1},
          {POLL, 100, 100, 0},
          {CALLBACK, 0, 0, MOUSE_FLAG_LEFT_DOWN}, // the callback of that same press
          {POLL, 100, 100, 1},
          {SET, 100, 100, 0},
          {POLL, 100, 100, 1},
          {CALLBACK, 0, 0, MOUSE_FLAG_LEFT_UP}, // and of its release
          {POLL, 100, 100, 0},
          {POLL, 100, 100, 0}}},
        {"a poll that reads the pointer before a move and the buttons after the press that "
         "followed it: the press is taken where it was made",
         LATCH_LEFT_BUTTON,
         {{SET, 799, 599, 1}, // the old place, and the new press already in mouse_b
          {POLL, 799, 599, 0},
          {SET, 395, 407, 1},
          {CALLBACK, 0, 0, MOUSE_FLAG_MOVE | MOUSE_FLAG_LEFT_DOWN},
          {SET, 395, 407, 0},
          {CALLBACK, 0, 0, MOUSE_FLAG_LEFT_UP},
          {SET, 799, 599, 0},
          {POLL, 395, 407, 1},
          {POLL, 395, 407, 0},
          {POLL, 799, 599, 0}}},
        {"forgotten presses are no news",
         LATCH_ALL_BUTTONS,
         {{INPUT, 100, 100, 1}, {INPUT, 100, 100, 0}, {FORGET, 0, 0, 0}, {POLL, 100, 100, 0}}},
        {"a press held while it is forgotten still reads as held",
         LATCH_ALL_BUTTONS,
         {{INPUT, 100, 100, 1}, {FORGET, 0, 0, 0}, {POLL, 100, 100, 1}}},
    };
    for (const MouseCase& c : cases) {
        ButtonLatch latch(c.watched);
        int step_number = 0;
        for (const MouseStep& step : c.steps) {
            ++step_number;
            switch (step.kind) {
            case INPUT:
                library_mouse(step.x, step.y, step.buttons);
                break;
            case SET:
                mouse_x = step.x;
                mouse_y = step.y;
                mouse_b = step.buttons;
                break;
            case CALLBACK:
                latch_mouse_change(step.buttons);
                break;
            case FORGET:
                forget_latched_input();
                break;
            case POLL: {
                const LatchedPointer seen = latch.poll();
                EXPECT_EQ(seen.buttons, step.buttons) << c.name << ", step " << step_number;
                EXPECT_EQ(seen.x, step.x) << c.name << ", step " << step_number;
                EXPECT_EQ(seen.y, step.y) << c.name << ", step " << step_number;
                break;
            }
            }
        }
        library_release_everything();
    }
}

TEST_F(InputLatch, ALatchBeginsWhenItIsMade) {
    library_mouse(100, 100, 1);
    library_mouse(100, 100, 0);
    library_press(KEY_F2);
    library_release(KEY_F2);
    ButtonLatch buttons(LATCH_ALL_BUTTONS);
    KeyLatch keys(menu_key_meaning);
    EXPECT_EQ(buttons.poll().buttons, 0);
    EXPECT_EQ(keys.poll(), 0u);
    library_mouse(100, 100, 1);
    library_mouse(100, 100, 0);
    buttons.skip(); // and skipping leaves what was made until now behind
    EXPECT_EQ(buttons.poll().buttons, 0);
}

TEST_F(InputLatch, EachPollSiteSeesEveryPressOnItsOwn) {
    ButtonLatch tick(LATCH_ALL_BUTTONS);
    ButtonLatch button(LATCH_LEFT_BUTTON);
    library_mouse(100, 100, 1);
    library_mouse(100, 100, 0);
    EXPECT_EQ(tick.poll().buttons, 1);
    EXPECT_EQ(tick.poll().buttons, 0);
    EXPECT_EQ(button.poll().buttons, 1);
    EXPECT_EQ(button.poll().buttons, 0);
}

// More changes between two polls than the ring keeps: the latest are still all seen, and
// the polls then go on with the mouse as it stands.
TEST_F(InputLatch, MoreTapsThanTheRingHoldsLeaveTheLatestOnes) {
    ButtonLatch latch(LATCH_ALL_BUTTONS);
    const int taps = LATCH_RING_SIZE; // twice as many changes as the ring holds
    for (int i = 0; i < taps; ++i) {
        library_mouse(i, 0, 1);
        library_mouse(i, 0, 0);
    }
    int downs = 0;
    int first_down_x = -1;
    for (int poll = 0; poll < 2 * taps; ++poll) {
        const LatchedPointer seen = latch.poll();
        if (seen.buttons == 1) {
            ++downs;
            if (first_down_x < 0)
                first_down_x = seen.x;
        }
    }
    EXPECT_EQ(downs, LATCH_RING_SIZE / 2);
    EXPECT_EQ(first_down_x, taps - LATCH_RING_SIZE / 2);
    EXPECT_EQ(latch.poll().buttons, 0);
}

// --- the keys ------------------------------------------------------------------------------

// One step: a key goes down typing `character`, or up (PRESS / RELEASE), or the game polls and
// must see `meanings` (POLL), or asks what is held without polling (HELD).
enum KeyStepKind { PRESS, RELEASE, KEY_POLL, HELD, KEY_FORGET, KEY_SET };

struct KeyStep {
    KeyStepKind kind;
    int scancode;
    int character;
    uint32_t meanings;
};

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
};

KeyStep press(int scancode, int character = 0) {
    return {PRESS, scancode, character, 0};
}
KeyStep release(int scancode) {
    return {RELEASE, scancode, 0, 0};
}
KeyStep poll(uint32_t meanings) {
    return {KEY_POLL, 0, 0, meanings};
}
KeyStep held(uint32_t meanings) {
    return {HELD, 0, 0, meanings};
}

constexpr uint32_t START = MENU_KEY_START;
constexpr uint32_t PLUS = MENU_KEY_MINES_PLUS;
constexpr uint32_t MINUS = MENU_KEY_MINES_MINUS;
constexpr uint32_t UP = MENU_KEY_SIDE_PLUS;
constexpr uint32_t F9 = MENU_KEY_VSYNC_OFF;

TEST_F(InputLatch, MenuKeysAsThePollsSeeThem) {
    const KeyCase cases[] = {
        {"F2 tapped between polls: held at one poll, up at the next",
         {press(KEY_F2), release(KEY_F2), poll(START), poll(0), poll(0)}},
        {"F2 held across polls",
         {press(KEY_F2), poll(START), poll(START), held(START), release(KEY_F2), poll(0)}},
        {"two taps of = between polls are two",
         {press(KEY_EQUALS, '='), release(KEY_EQUALS), press(KEY_EQUALS, '='), release(KEY_EQUALS),
          poll(PLUS), poll(0), poll(PLUS), poll(0), poll(0)}},
        {"F2 then = between polls, in that order",
         {press(KEY_F2), release(KEY_F2), press(KEY_EQUALS, '='), release(KEY_EQUALS), poll(START),
          poll(0), poll(PLUS), poll(0)}},
        {"the library's repeats of a held key are one press",
         {press(KEY_EQUALS, '='), press(KEY_EQUALS, '='), press(KEY_EQUALS, '='), poll(PLUS),
          press(KEY_EQUALS, '='), poll(PLUS), release(KEY_EQUALS), poll(0), poll(0)}},
        {"Shift and 0 typing = (Portuguese, German) between polls",
         {press(KEY_LSHIFT, NO_CHARACTER), press(KEY_0, '='), release(KEY_0), release(KEY_LSHIFT),
          poll(PLUS), poll(0), poll(0)}},
        {"the key typing = held: held until it is let go, Shift or not",
         {press(KEY_LSHIFT, NO_CHARACTER), press(KEY_0, '='), poll(PLUS), release(KEY_LSHIFT),
          poll(PLUS), held(PLUS), release(KEY_0), held(0), poll(0)}},
        {"0 without Shift does nothing", {press(KEY_0, '0'), release(KEY_0), poll(0), held(0)}},
        {"the keypad's + and - between polls",
         {press(KEY_PLUS_PAD, '+'), release(KEY_PLUS_PAD), press(KEY_MINUS_PAD, '-'),
          release(KEY_MINUS_PAD), poll(PLUS), poll(0), poll(MINUS), poll(0)}},
        {"a tap already let go is not waited for",
         {press(KEY_UP), release(KEY_UP), held(0), poll(UP), held(0), poll(0)}},
        {"a key tapped while another is held",
         {press(KEY_F9), poll(F9), press(KEY_MINUS, '-'), release(KEY_MINUS), poll(F9 | MINUS),
          poll(F9), release(KEY_F9), poll(0)}},
        {"a key held when its changes are forgotten still reads as held",
         {press(KEY_UP), {KEY_FORGET, 0, 0, 0}, poll(UP), release(KEY_UP), poll(0)}},
        {"keys tapped before a forget are no news",
         {press(KEY_F2), release(KEY_F2), {KEY_FORGET, 0, 0, 0}, poll(0)}},
        {"key[] set without a callback (a key held before the latch began) reads as held",
         {{KEY_SET, KEY_DOWN, 1, 0},
          poll(MENU_KEY_SIDE_MINUS),
          held(MENU_KEY_SIDE_MINUS),
          {KEY_SET, KEY_DOWN, 0, 0},
          poll(0)}},
        // Where the library gave its spare KEY_EQUALS and KEY_MINUS to a letter or a dead key,
        // neither the press nor the key held in key[] is a mine-count key.
        {"Swiss \xFC on the library's KEY_EQUALS, held: nothing at any poll",
         {press(KEY_EQUALS, 0xFC), poll(0), held(0), poll(0), release(KEY_EQUALS), poll(0)}},
        {"a dead key on the library's KEY_MINUS, which hands over no character: nothing",
         {press(KEY_MINUS, NO_CHARACTER), poll(0), held(0), release(KEY_MINUS), poll(0), held(0)}},
        {"KEY_EQUALS known only from key[]: nothing",
         {{KEY_SET, KEY_EQUALS, 1, 0}, poll(0), held(0), {KEY_SET, KEY_EQUALS, 0, 0}, poll(0)}},
    };
    for (const KeyCase& c : cases) {
        KeyLatch latch(menu_key_meaning);
        int step_number = 0;
        for (const KeyStep& step : c.steps) {
            ++step_number;
            switch (step.kind) {
            case PRESS:
                library_press(step.scancode, step.character);
                break;
            case RELEASE:
                library_release(step.scancode);
                break;
            case KEY_FORGET:
                forget_latched_input();
                break;
            case KEY_SET:
                key[step.scancode] = static_cast<char>(step.character);
                break;
            case KEY_POLL:
                EXPECT_EQ(latch.poll(), step.meanings) << c.name << ", step " << step_number;
                break;
            case HELD:
                EXPECT_EQ(latch.held(), step.meanings) << c.name << ", step " << step_number;
                break;
            }
        }
        library_release_everything();
    }
}

// More key changes between two polls than the ring keeps: as with the buttons, the newest are
// all seen, in order, and a key held since one of the lost ones still reads as held.
TEST_F(InputLatch, MoreKeyTapsThanTheRingHoldsLeaveTheLatestOnes) {
    KeyLatch latch(menu_key_meaning);
    library_press(KEY_UP); // held through everything, its press among the lost changes
    library_press(KEY_F2);
    library_release(KEY_F2);
    const int taps = LATCH_RING_SIZE; // twice as many changes as the ring holds
    for (int i = 0; i < taps; ++i) {
        library_press(KEY_EQUALS, '=');
        library_release(KEY_EQUALS);
    }
    int pluses = 0, starts = 0, ups = 0;
    for (int poll = 0; poll < 2 * taps; ++poll) {
        const uint32_t seen = latch.poll();
        pluses += (seen & PLUS) != 0;
        starts += (seen & START) != 0;
        ups += (seen & UP) != 0;
    }
    EXPECT_EQ(pluses, LATCH_RING_SIZE / 2);
    EXPECT_EQ(starts, 0) << "a lost tap was seen";
    EXPECT_EQ(ups, 2 * taps) << "the key held since a lost change did not read as held";
    EXPECT_EQ(latch.held(), UP);
    library_release(KEY_UP);
    EXPECT_EQ(latch.poll(), 0u);
}

// What each key does, on the layouts whose keys the game has seen: the library's scancode
// for the key and the character it typed.
TEST_F(InputLatch, MineCountKeysByCharacterAndKeypad) {
    constexpr int GERMAN_PLUS_KEY = 66; // where the library puts the German + key
    const struct {
        const char* what;
        int scancode;
        int character;
        uint32_t meaning;
    } cases[] = {
        {"= on a US keyboard", KEY_EQUALS, '=', MENU_KEY_MINES_PLUS},
        {"+ (Shift and =) on a US keyboard", KEY_EQUALS, '+', MENU_KEY_MINES_PLUS},
        {"KEY_EQUALS typing nothing (Alt held)", KEY_EQUALS, 0, MENU_KEY_MINES_PLUS},
        {"- on a US keyboard", KEY_MINUS, '-', MENU_KEY_MINES_MINUS},
        {"_ (Shift and -) on a US keyboard", KEY_MINUS, '_', 0},
        {"the keypad's +", KEY_PLUS_PAD, '+', MENU_KEY_MINES_PLUS},
        {"the keypad's -", KEY_MINUS_PAD, '-', MENU_KEY_MINES_MINUS},
        {"= (Shift and 0) on Portuguese and German", KEY_0, '=', MENU_KEY_MINES_PLUS},
        {"+ on Portuguese (the library's KEY_EQUALS)", KEY_EQUALS, '+', MENU_KEY_MINES_PLUS},
        {"+ on German", GERMAN_PLUS_KEY, '+', MENU_KEY_MINES_PLUS},
        {"- on French (the 6 key)", KEY_6, '-', MENU_KEY_MINES_MINUS},
        // The library's spare KEY_EQUALS and KEY_MINUS on other keys: what they type counts.
        {") on French (the library's KEY_MINUS)", KEY_MINUS, ')', 0},
        {"\xFC on Swiss (the library's KEY_EQUALS)", KEY_EQUALS, 0xFC, 0},
        {"\xE8 on Italian (the library's KEY_EQUALS)", KEY_EQUALS, 0xE8, 0},
        {"\xE5 on Norwegian (the library's KEY_MINUS)", KEY_MINUS, 0xE5, 0},
        {"a dead key on the library's KEY_EQUALS", KEY_EQUALS, LATCH_CHARACTER_UNKNOWN, 0},
        {"a dead key on the library's KEY_MINUS", KEY_MINUS, LATCH_CHARACTER_UNKNOWN, 0},
        {"KEY_MINUS typing nothing (Alt held)", KEY_MINUS, 0, MENU_KEY_MINES_MINUS},
        {"the keypad's + known only from key[]", KEY_PLUS_PAD, LATCH_CHARACTER_UNKNOWN,
         MENU_KEY_MINES_PLUS},
        {"F2 known only from key[]", KEY_F2, LATCH_CHARACTER_UNKNOWN, MENU_KEY_START},
        {"0", KEY_0, '0', 0},
        {"6", KEY_6, '6', 0},
        {"a", KEY_A, 'a', 0},
        {"\xAB on Portuguese", 100, 0xAB, 0},
        {"F2", KEY_F2, 0, MENU_KEY_START},
        {"Esc", KEY_ESC, 27, MENU_KEY_QUIT},
        {"Up", KEY_UP, 0, MENU_KEY_SIDE_PLUS},
        {"Down", KEY_DOWN, 0, MENU_KEY_SIDE_MINUS},
        {"F9", KEY_F9, 0, MENU_KEY_VSYNC_OFF},
        {"F10", KEY_F10, 0, MENU_KEY_VSYNC_ON},
        {"Shift", KEY_LSHIFT, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu_key_meaning(c.scancode, c.character), c.meaning) << c.what;
}

// The key of the mode of boards that need no guessing: the one typing g or G, and where the
// key at G's place types no Latin letter, that key. 50 stands for the scancode the library
// gave the key at G's place on a layout whose keys it does not know.
TEST_F(InputLatch, GuessFreeKeyByCharacterOrByPlace) {
    const int saved = g_place_scancode;
    constexpr int UNKNOWN_PLACE = 50;
    const struct {
        const char* what;
        int g_place;
        int scancode;
        int character;
        bool toggles;
    } cases[] = {
        {"g on a US keyboard", KEY_G, KEY_G, 'g', true},
        {"G (Shift or Caps Lock)", KEY_G, KEY_G, 'G', true},
        {"Ctrl and G", KEY_G, KEY_G, 7, true},
        {"Alt and G: no character", KEY_G, KEY_G, 0, false},
        {"held at G's place, no character known", UNKNOWN_PLACE, UNKNOWN_PLACE, 0, false},
        {"Dvorak: held at G's place, no character known", KEY_I, KEY_I, 0, false},
        {"h", KEY_G, KEY_H, 'h', false},
        {"Dvorak: i at G's place", KEY_I, KEY_I, 'i', false},
        {"Dvorak: g elsewhere", KEY_I, KEY_G, 'g', true},
        {"Russian beside US: \u043F at G's place", KEY_G, KEY_G, 0x43F, true},
        {"Russian alone: \u043F at G's place", UNKNOWN_PLACE, UNKNOWN_PLACE, 0x43F, true},
        {"Russian alone: \u0439 on the key the library called G", UNKNOWN_PLACE, KEY_G, 0x439,
         false},
        {"Greek: \u03B3 at G's place", UNKNOWN_PLACE, UNKNOWN_PLACE, 0x3B3, true},
        {"a Latin letter at G's place", UNKNOWN_PLACE, UNKNOWN_PLACE, 0x11F, false},
        {"the place unknown: \u043F", 0, KEY_G, 0x43F, false},
        {"the place unknown: g", 0, KEY_G, 'g', true},
    };
    for (const auto& c : cases) {
        g_place_scancode = c.g_place;
        EXPECT_EQ(menu_key_meaning(c.scancode, c.character), c.toggles ? MENU_KEY_GUESS_FREE : 0u)
            << c.what;
    }
    g_place_scancode = saved;
    // It ends the board, so a held key acts once.
    EXPECT_NE(MENU_BOARD_KEYS & MENU_KEY_GUESS_FREE, 0u);
}

} // namespace
