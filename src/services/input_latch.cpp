#include "input_latch.h"

#include <algorithm>
#include <allegro.h>
#include <atomic>
#include <mutex>

#include "platform/wakeup.h"

static_assert(KEY_MAX <= LATCH_SCANCODES, "every scancode needs its place");

namespace {

// The library calls the callbacks from its input thread, and from the game's thread too:
// set_gfx_mode ends by setting the mouse's range and putting the pointer in the middle of the
// screen, and each of these may run mouse_callback there (update_mouse, in the library's
// src/mouse.c), while the input thread reports a press. The writers take this lock, so that
// each ring has one writer at a time; they hold it for a few stores and take nothing else
// under it, and the readers never take it.
constinit std::mutex writer_lock;

// A ring of changes with one writer at a time (under writer_lock) and readers on the game's
// thread, each at a position of its own. A change is numbered from 0 on; number n lives in
// slot n % LATCH_RING_SIZE until change n + LATCH_RING_SIZE takes its place. The writer
// announces a slot before it overwrites it, so that a reader that was too slow can tell what
// it read is not the change it asked for: a reader that reads a slot's new change also sees
// its announcement.
template <typename Change> class ChangeRing {
  public:
    void push(Change change) {
        const uint64_t n = written_.load(std::memory_order_relaxed);
        claimed_.store(n + 1, std::memory_order_relaxed);
        slots_[n % LATCH_RING_SIZE].store(change, std::memory_order_release);
        written_.store(n + 1, std::memory_order_release);
        raise_wakeup(); // a thread waiting for the player goes on at once
    }
    // The number the next change will get: every change before it can be read.
    uint64_t end() const { return written_.load(std::memory_order_acquire); }
    // Change n (n < end()); false when it has been overwritten meanwhile.
    bool read(uint64_t n, Change& change) const {
        change = slots_[n % LATCH_RING_SIZE].load(std::memory_order_acquire);
        return claimed_.load(std::memory_order_relaxed) <= n + LATCH_RING_SIZE;
    }

  private:
    std::atomic<uint64_t> claimed_{0};
    std::atomic<uint64_t> written_{0};
    std::atomic<Change> slots_[LATCH_RING_SIZE] = {};
};

// A change of the mouse buttons: the buttons after it and the pointer's position, packed.
constinit ChangeRing<uint64_t> mouse_changes;
// A change of a key: its scancode, whether it was released, and the character it typed.
constinit ChangeRing<uint32_t> key_changes;

// Where forget_latched_input left each ring: readers behind it move up to it.
constinit std::atomic<uint64_t> mouse_forgotten{0};
constinit std::atomic<uint64_t> keys_forgotten{0};

// Recorded changes that polls have given out (the game's thread only).
uint64_t taken = 0;

constexpr int MOUSE_BUTTON_FLAGS = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP |
                                   MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_RIGHT_UP |
                                   MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP;

// The library writes its mouse variables and key[] as plain volatile variables, from its input
// thread; the latch reads them as the relaxed atomic loads that such reads are on this machine.
int library_value(const volatile int& variable) {
    return __atomic_load_n(&variable, __ATOMIC_RELAXED);
}

bool library_key_held(int scancode) {
    return __atomic_load_n(&key[scancode], __ATOMIC_RELAXED) != 0;
}

uint64_t pack_pointer(int x, int y, int buttons) {
    return uint64_t{static_cast<uint16_t>(x)} | uint64_t{static_cast<uint16_t>(y)} << 16 |
           uint64_t{static_cast<uint32_t>(buttons)} << 32;
}

LatchedPointer unpack_pointer(uint64_t packed) {
    return LatchedPointer{static_cast<int16_t>(packed & 0xFFFF),
                          static_cast<int16_t>(packed >> 16 & 0xFFFF),
                          static_cast<int>(packed >> 32)};
}

constexpr uint32_t KEY_SCANCODE_BITS = 0x7F;
constexpr uint32_t KEY_RELEASED = 0x80; // as the library marks a release to its callback
constexpr int KEY_CHARACTER_SHIFT = 8;

// Room for every Unicode value; all ones stands for a character not known.
constexpr uint32_t KEY_CHARACTER_BITS = 0xFFFFFF;
constexpr uint32_t KEY_CHARACTER_UNKNOWN = KEY_CHARACTER_BITS;

uint32_t pack_key(int scancode, bool released, int character) {
    const uint32_t typed = character == LATCH_CHARACTER_UNKNOWN
                               ? KEY_CHARACTER_UNKNOWN
                               : static_cast<uint32_t>(std::max(character, 0)) & KEY_CHARACTER_BITS;
    return (static_cast<uint32_t>(scancode) & KEY_SCANCODE_BITS) | (released ? KEY_RELEASED : 0) |
           typed << KEY_CHARACTER_SHIFT;
}

int unpack_character(uint32_t change) {
    const uint32_t typed = change >> KEY_CHARACTER_SHIFT;
    return typed == KEY_CHARACTER_UNKNOWN ? LATCH_CHARACTER_UNKNOWN : static_cast<int>(typed);
}

// The writer's own account of the keys, touched only under writer_lock.
std::atomic<bool> key_down[LATCH_SCANCODES] = {};
std::atomic<bool> press_recorded[LATCH_SCANCODES] = {};
// A key just pressed whose character the library has not handed over yet, or -1.
std::atomic<int> press_awaiting_character{-1};

void record_press(int scancode, int character) {
    press_recorded[scancode].store(true, std::memory_order_relaxed);
    key_changes.push(pack_key(scancode, false, character));
}

// A press whose character never came (Shift, a dead key and the like) is recorded as one whose
// character is unknown.
void record_awaiting_press() {
    const int scancode = press_awaiting_character.exchange(-1, std::memory_order_relaxed);
    if (scancode >= 0)
        record_press(scancode, LATCH_CHARACTER_UNKNOWN);
}

} // namespace

void install_input_latch() {
    mouse_callback = latch_mouse_change;
    keyboard_lowlevel_callback = latch_key_change;
    keyboard_ucallback = latch_key_character;
}

void latch_mouse_change(int flags) {
    if ((flags & MOUSE_BUTTON_FLAGS) == 0)
        return; // the pointer moved: the polls read its position as it stands
    // The buttons are read under the lock: of two writers, the later one records the later
    // buttons.
    const std::lock_guard<std::mutex> writer(writer_lock);
    mouse_changes.push(
        pack_pointer(library_value(mouse_x), library_value(mouse_y), library_value(mouse_b)));
}

void latch_key_change(int code) {
    const std::lock_guard<std::mutex> writer(writer_lock);
    const int scancode = code & static_cast<int>(KEY_SCANCODE_BITS);
    record_awaiting_press();
    if ((code & static_cast<int>(KEY_RELEASED)) != 0) {
        key_down[scancode].store(false, std::memory_order_relaxed);
        if (press_recorded[scancode].exchange(false, std::memory_order_relaxed))
            key_changes.push(pack_key(scancode, true, 0));
        return;
    }
    // The library repeats the press of a key held down; only the first one is a press.
    if (key_down[scancode].exchange(true, std::memory_order_relaxed))
        return;
    press_awaiting_character.store(scancode, std::memory_order_relaxed);
}

int latch_key_character(int character, int* scancode) {
    const std::lock_guard<std::mutex> writer(writer_lock);
    if (scancode != nullptr) {
        int awaiting = *scancode;
        if (press_awaiting_character.compare_exchange_strong(awaiting, -1,
                                                             std::memory_order_relaxed))
            record_press(*scancode, character);
    }
    return character; // the keyboard buffer gets the key unchanged
}

uint64_t latched_changes() {
    return mouse_changes.end() + key_changes.end();
}

uint64_t changes_taken() {
    return taken;
}

void forget_latched_input() {
    mouse_forgotten.store(mouse_changes.end(), std::memory_order_relaxed);
    keys_forgotten.store(key_changes.end(), std::memory_order_relaxed);
}

ButtonLatch::ButtonLatch(int watched_buttons) : watched_(watched_buttons), next_(0) {
    move_to(mouse_changes.end());
    last_ = recorded_;
}

// Goes on from change `next`, with the buttons as the change before it left them.
void ButtonLatch::move_to(uint64_t next) {
    next_ = next;
    uint64_t packed = 0;
    if (next > 0 && mouse_changes.read(next - 1, packed))
        recorded_ = unpack_pointer(packed).buttons;
}

LatchedPointer ButtonLatch::poll() {
    const uint64_t end = mouse_changes.end();
    const uint64_t forgotten = mouse_forgotten.load(std::memory_order_relaxed);
    if (next_ < forgotten)
        move_to(forgotten);
    if (end - next_ > LATCH_RING_SIZE)
        move_to(end - LATCH_RING_SIZE); // the oldest are gone
    while (next_ < end) {
        uint64_t packed = 0;
        if (!mouse_changes.read(next_, packed)) {
            move_to(end); // overtaken while reading: what is left is the present
            break;
        }
        ++next_;
        const LatchedPointer change = unpack_pointer(packed);
        recorded_ = change.buttons;
        if (((change.buttons ^ last_) & watched_) != 0) {
            last_ = change.buttons;
            ++taken;
            return change;
        }
    }
    last_ = recorded_;
    return LatchedPointer{library_value(mouse_x), library_value(mouse_y), recorded_};
}

bool ButtonLatch::has_news() const {
    const uint64_t end = mouse_changes.end();
    uint64_t n = std::max(next_, mouse_forgotten.load(std::memory_order_relaxed));
    if (end - n > LATCH_RING_SIZE)
        n = end - LATCH_RING_SIZE;
    for (; n < end; ++n) {
        uint64_t packed = 0;
        if (!mouse_changes.read(n, packed))
            return true; // overtaken: the next poll starts afresh, which is news of a kind
        if (((unpack_pointer(packed).buttons ^ last_) & watched_) != 0)
            return true;
    }
    return false;
}

void ButtonLatch::skip() {
    move_to(mouse_changes.end());
}

KeyLatch::KeyLatch(KeyMeaning meaning) : meaning_(meaning), next_(key_changes.end()) {}

void KeyLatch::apply(uint32_t change) {
    const uint32_t scancode = change & KEY_SCANCODE_BITS;
    if ((change & KEY_RELEASED) != 0)
        pressed_[scancode] = 0;
    else
        pressed_[scancode] = meaning_(static_cast<int>(scancode), unpack_character(change));
}

bool KeyLatch::read_until(uint64_t end) {
    if (end - next_ > LATCH_RING_SIZE)
        return false;
    for (; next_ < end; ++next_) {
        uint32_t change = 0;
        if (!key_changes.read(next_, change))
            return false;
        apply(change);
    }
    return true;
}

// After changes were lost: the keys held are those key[] shows, by their scancodes alone.
void KeyLatch::restart_from_library(uint64_t end) {
    for (int scancode = 0; scancode < LATCH_SCANCODES; ++scancode)
        pressed_[scancode] = scancode < KEY_MAX && library_key_held(scancode)
                                 ? meaning_(scancode, LATCH_CHARACTER_UNKNOWN)
                                 : 0;
    next_ = end;
}

uint32_t KeyLatch::recorded_meanings() const {
    uint32_t meanings = 0;
    for (const uint32_t m : pressed_)
        meanings |= m;
    return meanings;
}

uint32_t KeyLatch::library_meanings() const {
    uint32_t meanings = 0;
    for (int scancode = 0; scancode < KEY_MAX; ++scancode)
        if (library_key_held(scancode))
            meanings |= meaning_(scancode, LATCH_CHARACTER_UNKNOWN);
    return meanings;
}

uint32_t KeyLatch::poll() {
    const uint64_t end = key_changes.end();
    // Forgotten changes still tell which keys are down now; they are only not reported.
    const uint64_t forgotten = keys_forgotten.load(std::memory_order_relaxed);
    if (next_ < forgotten) {
        if (!read_until(forgotten))
            restart_from_library(forgotten);
        last_ = recorded_meanings();
    }
    // More changes than the ring keeps: the oldest are gone, the newest are read as they are,
    // as the buttons' are, from the keys key[] shows held.
    if (end - next_ > LATCH_RING_SIZE)
        restart_from_library(end - LATCH_RING_SIZE);
    while (next_ < end) {
        uint32_t change = 0;
        if (!key_changes.read(next_, change)) {
            restart_from_library(end);
            break;
        }
        ++next_;
        apply(change);
        const uint32_t meanings = recorded_meanings();
        if (meanings != last_) {
            last_ = meanings;
            ++taken;
            return meanings;
        }
    }
    last_ = recorded_meanings() | library_meanings();
    return last_;
}

uint32_t KeyLatch::held() const {
    KeyLatch ahead = *this;
    if (!ahead.read_until(key_changes.end()))
        return library_meanings();
    return ahead.recorded_meanings() | library_meanings();
}
