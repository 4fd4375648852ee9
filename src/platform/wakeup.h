// Waking the program's own thread from the library's threads as soon as something it waits
// for has happened, instead of looking again every millisecond: the library's input thread
// raises the wakeup when it records a press or a release, its timer thread at every retrace
// it simulates. The wakeup is an eventfd: raising it is one write(2), which any thread may make
// (a signal handler too) and which touches nothing but the kernel's counter, so the library's
// threads never wait on the program's; and the program's thread sleeps in poll(2), on the
// eventfd and, when asked, on the library's X connection as well, so that input the server
// sends wakes it too (platform/display_input takes it in).
#pragma once

#include <chrono>

// Once, before anything raises it. False when the system gives no eventfd (out of files): the
// sleeps then end every millisecond, as the library's own waits do, and nothing else changes.
bool open_wakeup();

// From any thread.
void raise_wakeup();

// From now on the retrace the library's timer simulates (retrace_count) raises the wakeup.
// Once the timer is installed.
void raise_wakeup_at_each_retrace();

// What ended a sleep.
enum class Woken {
    RAISED,        // the wakeup was raised since the previous sleep that saw it raised
    DISPLAY_INPUT, // the X server has sent something to the library's connection
    TIME_UP,
};

// Sleeps until the wakeup is raised, the library's X connection has something to read (only
// with `watch_display`), or `longest` has passed (at most a millisecond without the eventfd).
Woken sleep_until_woken(std::chrono::microseconds longest, bool watch_display);
