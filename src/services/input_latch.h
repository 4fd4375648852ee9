// Every press and release of the mouse buttons and the keys, recorded as the library's input
// thread reports them, for the places where the game polls its input. The library's mouse_b
// and key[] only tell how things stand at the moment they are read, so a press made and let go
// between two polls would never be seen there. Here each place that polls sees every change
// since its previous poll, one change per poll and in order: a quick press reads as held for
// exactly one poll, two quick presses as two. A press still held reads as held, and the
// pointer as it stands, until its release is recorded.
//
// The library calls the three callbacks below in its input thread, and the mouse's also on the
// game's thread inside set_gfx_mode. They take a lock of their own, so that one writer at a
// time stores into a ring of atomics, and do nothing else; the readers, any number and each
// with its own position, take no lock. Everything else happens on the game's thread, in the
// latches' polls.
#pragma once

#include <cstdint>

// How many changes each ring keeps: far more than a player makes between two polls.
constexpr int LATCH_RING_SIZE = 256;
// Room for every scancode of the library (KEY_MAX).
constexpr int LATCH_SCANCODES = 128;

// After install_keyboard and install_mouse: the library's input callbacks record from now on.
void install_input_latch();

// The callbacks (mouse_callback, keyboard_lowlevel_callback, keyboard_ucallback). The library
// has already updated mouse_x, mouse_y, mouse_b and key[] when it calls them; a test that plays
// the library's part sets those first, then calls these. A key's press is recorded with the
// character it types, which the library hands over right after the press (keys for which it
// hands over none, such as Shift and dead keys, are recorded at the next change of any key).
void latch_mouse_change(int flags);
void latch_key_change(int scancode);
int latch_key_character(int character, int* scancode);

// How many presses and releases of buttons and keys have been recorded until now: a wait that
// compares it with an earlier count knows whether the player has done something since. Each
// one recorded also raises the wakeup (platform/wakeup).
uint64_t latched_changes();

// How many recorded changes the polls have given out until now (one at most per poll): where
// the polls of a frame took one, more may be waiting behind it.
uint64_t changes_taken();

// Everything recorded until now is no news at any poll site: the next polls read the mouse and
// keys as they stand. A modal screen calls it as it closes, so that the game behind it never
// takes the screen's clicks and keys for its own.
void forget_latched_input();

// The pointer and buttons one poll sees: window position and buttons (1 left, 2 right,
// 4 middle) as the library reports them.
struct LatchedPointer {
    int x;
    int y;
    int buttons;
};

constexpr int LATCH_LEFT_BUTTON = 1;
constexpr int LATCH_ALL_BUTTONS = 7;

// One place where the game polls the mouse. poll() gives the next recorded change of the
// watched buttons that this place has not seen yet, with the pointer where it was at that
// change; when there is none, the pointer where it stands with the buttons as the last change
// left them. Changes of the other buttons pass unseen. The buttons are never read from
// mouse_b: a press the library has put there but not yet reported through its callback is
// taken at the next poll, with the place it was made, and never twice. A latch begins when it
// is made: what happened before is no news to it.
class ButtonLatch {
  public:
    explicit ButtonLatch(int watched_buttons);
    LatchedPointer poll();
    // Whether the next poll will give a recorded change.
    bool has_news() const;
    // What was recorded until now is no news here.
    void skip();

  private:
    void move_to(uint64_t next);

    int watched_;
    uint64_t next_;    // the first recorded change not read yet
    int recorded_ = 0; // the buttons after the last change read
    int last_ = 0;     // the buttons the previous poll gave
};

// What a key does, as bits of the caller's choosing, from its scancode and the character it
// typed: 0 for a key that types none (arrows, function keys, a key with Alt held), and
// LATCH_CHARACTER_UNKNOWN where the library handed over nothing at all (a modifier, a dead key
// waiting for the next key, a key that its input method took to compose) or where a key is
// known only from key[].
using KeyMeaning = uint32_t (*)(int scancode, int character);
constexpr int LATCH_CHARACTER_UNKNOWN = -1;

// One place where the game polls the keys, in terms of what they mean there: poll() gives the
// meanings of the keys held after the next recorded change that alters them, or, when no
// change is left, of the keys held now (recorded ones, and those key[] shows held). Past the
// ring's size between two polls, the newest changes are read, as for the buttons. It begins
// when it is made.
class KeyLatch {
  public:
    explicit KeyLatch(KeyMeaning meaning);
    uint32_t poll();
    // The meanings of the keys held now, news included, without moving on: for a wait until
    // keys are let go.
    uint32_t held() const;

  private:
    void apply(uint32_t change);
    // Reads every change before `end` without reporting; false when some were lost.
    bool read_until(uint64_t end);
    void restart_from_library(uint64_t end);
    uint32_t recorded_meanings() const;
    uint32_t library_meanings() const;

    KeyMeaning meaning_;
    uint64_t next_;
    uint32_t last_ = 0;
    uint32_t pressed_[LATCH_SCANCODES] = {}; // what each key held means, by the changes read
};
