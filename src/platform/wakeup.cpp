#include "wakeup.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <allegro.h>
#include <xalleg.h>

namespace {

std::atomic<int> wakeup_fd{-1};

// The library's retrace hook, called by its timer thread under the timer's lock.
void raise_at_retrace() {
    raise_wakeup();
}

} // namespace

bool open_wakeup() {
    if (wakeup_fd.load() >= 0)
        return true;
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return false;
    wakeup_fd.store(fd, std::memory_order_release);
    return true;
}

void raise_wakeup() {
    // Acquire: a thread that sees the descriptor sees it opened (the retrace hook, say, which
    // the library's timer thread may call before anything else orders it after open_wakeup).
    const int fd = wakeup_fd.load(std::memory_order_acquire);
    if (fd < 0)
        return;
    const uint64_t one = 1;
    // It fails only with a counter that is full, which is raised already.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

void raise_wakeup_at_each_retrace() {
    retrace_proc = raise_at_retrace;
}

Woken sleep_until_woken(std::chrono::microseconds longest, bool watch_display) {
    const int fd = wakeup_fd.load(std::memory_order_acquire);
    pollfd watched[2] = {};
    nfds_t count = 0;
    if (fd >= 0)
        watched[count++] = pollfd{fd, POLLIN, 0};
    const nfds_t display_at = count;
    if (watch_display && _xwin.display != nullptr)
        watched[count++] = pollfd{ConnectionNumber(_xwin.display), POLLIN, 0};
    if (fd < 0)
        longest = std::min<std::chrono::microseconds>(longest, std::chrono::milliseconds(1));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(longest);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>((longest - seconds).count() * 1000)};
    if (ppoll(watched, count, &timeout, nullptr) <= 0)
        return Woken::TIME_UP;
    if (fd >= 0 && (watched[0].revents & POLLIN) != 0) {
        uint64_t raised = 0; // read back to 0: the next sleep waits for the next raise
        [[maybe_unused]] const ssize_t got = read(fd, &raised, sizeof raised);
        return Woken::RAISED;
    }
    return display_at < count && watched[display_at].revents != 0 ? Woken::DISPLAY_INPUT
                                                                  : Woken::TIME_UP;
}
