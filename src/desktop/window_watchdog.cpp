#include "window_watchdog.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace {

using Clock = std::chrono::steady_clock;

// The watchdog's stack. It waits, reads a clock and asks the display for a window: a small
// part of this, where the system's default for a thread is 8 MB or more (the stack's ulimit),
// which a start under a tight address-space limit may not have left.
constexpr size_t WATCHDOG_STACK_SIZE = size_t{512} << 10;

// What the two threads share: the watchdog's word on how the wait ended, and whether it has.
struct Watch {
    Watch(const WindowWatchActions& a, const WindowWatchTimes& t) : actions(a), times(t) {}

    const WindowWatchActions& actions;
    const WindowWatchTimes& times;
    std::mutex mutex;
    std::condition_variable done;
    bool opened = false;
    WindowWatch verdict = WindowWatch::SHOWN;

    void run() {
        const auto start = Clock::now();
        auto next_request = start + times.first_request;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (done.wait_for(lock, times.look_every, [&] { return opened; }))
                return;
            const auto now = Clock::now();
            const WindowWatch why = actions.end_requested()      ? WindowWatch::ENDED
                                    : now - start >= times.limit ? WindowWatch::NOT_SHOWN
                                                                 : WindowWatch::SHOWN;
            if (why != WindowWatch::SHOWN) {
                verdict = why;
                lock.unlock();
                actions.release();
                lock.lock();
                if (!done.wait_for(lock, times.release_grace, [&] { return opened; })) {
                    lock.unlock();
                    actions.last_resort(why);
                }
                return;
            }
            if (now >= next_request) {
                lock.unlock();
                actions.ask_again();
                lock.lock();
                next_request = now + times.request_every;
            }
        }
    }
};

void* run_watch(void* watch) {
    static_cast<Watch*>(watch)->run();
    return nullptr;
}

// Starts the watchdog's thread; false when the system cannot give it one (no memory or
// address space for its stack, too many threads). A thread is started with POSIX rather than
// std::thread, which reports that failure only by an exception.
bool start_thread(pthread_t& thread, Watch& watch) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    bool started = pthread_attr_setstacksize(&attributes, WATCHDOG_STACK_SIZE) == 0;
    started = started && pthread_create(&thread, &attributes, run_watch, &watch) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace

int watch_window_opening(const std::function<int()>& open_window, const WindowWatchActions& actions,
                         const WindowWatchTimes& times, WindowWatch& outcome) {
    Watch watch(actions, times);
    pthread_t thread{};
    if (!start_thread(thread, watch)) {
        // The wait goes on unwatched: a desktop whose window manager answers (nearly all)
        // never needs the watchdog.
        outcome = WindowWatch::SHOWN;
        return open_window();
    }

    const int result = open_window();
    {
        const std::lock_guard<std::mutex> lock(watch.mutex);
        watch.opened = true;
        outcome = watch.verdict;
    }
    watch.done.notify_one();
    pthread_join(thread, nullptr);
    return result;
}
