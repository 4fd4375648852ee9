#include "window_watchdog.h"

#include <condition_variable>
#include <mutex>
#include <thread>

int watch_window_opening(const std::function<int()>& open_window, const WindowWatchActions& actions,
                         const WindowWatchTimes& times, WindowWatch& outcome) {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable done;
    bool opened = false;
    WindowWatch verdict = WindowWatch::SHOWN;

    std::thread watchdog([&] {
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
    });

    const int result = open_window();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        outcome = verdict;
    }
    done.notify_one();
    watchdog.join();
    return result;
}
