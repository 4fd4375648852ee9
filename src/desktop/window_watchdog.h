// The library's windowed set_gfx_mode maps its window and then waits, holding its lock and
// with no time limit, until the window manager has mapped it. A window manager that is still
// starting when the game opens its window (a session's autostart, a window manager being
// replaced) may drop the request, and one that is stopped never answers: the game would wait
// for ever, deaf to every signal. The watchdog keeps an eye on that wait from a thread of its
// own: it asks for the window again while it is not shown, ends the wait when the game is
// asked to end, and gives up after a generous limit.
#pragma once

#include <chrono>
#include <functional>

struct WindowWatchTimes {
    std::chrono::milliseconds first_request; // when the window is first asked for again
    std::chrono::milliseconds request_every; // and then how often
    std::chrono::milliseconds limit;         // when the watchdog gives up
    std::chrono::milliseconds release_grace; // how long a released wait may take to end
    std::chrono::milliseconds look_every;    // how often the ending flag is looked at
};

// A window manager that answers maps a window in milliseconds: one that has not within a
// second lost the request. Ten seconds covers a slow start on a loaded machine; an ending
// signal is seen within a hundredth of a second.
constexpr WindowWatchTimes WINDOW_WATCH_TIMES = {
    std::chrono::seconds(1), std::chrono::seconds(1), std::chrono::seconds(10),
    std::chrono::milliseconds(250), std::chrono::milliseconds(10)};

// How the wait for the window ended.
enum class WindowWatch {
    SHOWN,     // the wait ended by itself: the window came up (the normal case)
    ENDED,     // released because the game was asked to end
    NOT_SHOWN, // released at the limit, the window still not shown
};

// What the watchdog does, from its own thread: none of these may take the library's lock.
struct WindowWatchActions {
    std::function<void()> ask_again;     // ask for the window once more
    std::function<void()> release;       // make the wait end now, though the window is not up
    std::function<bool()> end_requested; // whether the game has been asked to end
    // Called when a released wait still has not ended after the grace: ends the program.
    std::function<void(WindowWatch)> last_resort;
};

// Runs `open_window` (which waits for the window) on the calling thread, with the watchdog
// on another for as long as it runs. Returns what `open_window` returns; `outcome` tells
// how its wait ended. When the system cannot start another thread, `open_window` runs
// unwatched (outcome SHOWN), as it would without a watchdog.
int watch_window_opening(const std::function<int()>& open_window, const WindowWatchActions& actions,
                         const WindowWatchTimes& times, WindowWatch& outcome);
