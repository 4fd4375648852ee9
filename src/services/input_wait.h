// Waiting for the player without making the player wait: a wait that ends as soon as a press or
// release of a button or key is recorded, instead of at the end of its time. The frame's wait
// for the retrace is one; any loop that rests between its passes can be another. While it
// waits, presses and releases the X server sends are taken in on this thread (they would
// otherwise wait for the library's input thread's next pass, up to 10 ms).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Once at start-up, after the library's timer and input are installed: the latch and the
// library's retrace wake the waits from then on. Without it (or when the system gives no
// eventfd) the waits look again every millisecond.
void start_input_waits();

// Whether a press or release has been recorded since `mark` (a latched_changes() count).
bool input_since(uint64_t mark);

// How a wait ended.
enum class WaitEnd {
    DONE,  // what it waited for has happened
    INPUT, // the player pressed or released something
    TIME_UP,
};

// Waits until `done()` holds (it is asked at every wake: the retrace, a press, a second
// thread's raise of the wakeup), until a press or release is recorded after `mark`, or until
// `longest` has passed, sleeping meanwhile. Never with the screen acquired.
WaitEnd wait_for_input(uint64_t mark, const std::function<bool()>& done,
                       std::chrono::microseconds longest);

// The same without sleeping: it looks again and again, for a wait that must not sleep.
WaitEnd spin_for_input(uint64_t mark, const std::function<bool()>& done);
