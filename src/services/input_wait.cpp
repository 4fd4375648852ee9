#include "input_wait.h"

#include <optional>

#include "platform/display_input.h"
#include "platform/wakeup.h"
#include "services/input_latch.h"

namespace {

using Clock = std::chrono::steady_clock;

bool watching_display = false;

// One look: whether the player or what is waited for has ended the wait.
std::optional<WaitEnd> look(uint64_t mark, const std::function<bool()>& done) {
    if (input_since(mark))
        return WaitEnd::INPUT;
    if (done())
        return WaitEnd::DONE;
    return std::nullopt;
}

} // namespace

void start_input_waits() {
    open_wakeup();
    raise_wakeup_at_each_retrace();
    watching_display = true;
}

bool input_since(uint64_t mark) {
    return latched_changes() != mark;
}

WaitEnd wait_for_input(uint64_t mark, const std::function<bool()>& done,
                       std::chrono::microseconds longest) {
    const auto deadline = Clock::now() + longest;
    // What the server sent before the wait may already be in the connection's queue, where the
    // socket no longer shows it.
    if (watching_display)
        take_display_input();
    for (;;) {
        if (const std::optional<WaitEnd> end = look(mark, done))
            return *end;
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return WaitEnd::TIME_UP;
        if (sleep_until_woken(left, watching_display) == Woken::DISPLAY_INPUT)
            take_display_input();
    }
}

WaitEnd spin_for_input(uint64_t mark, const std::function<bool()>& done) {
    if (watching_display)
        take_display_input();
    for (;;) {
        if (const std::optional<WaitEnd> end = look(mark, done))
            return *end;
        // A look at the socket that does not wait, and the connection only when it has news.
        if (sleep_until_woken(std::chrono::microseconds(0), watching_display) ==
            Woken::DISPLAY_INPUT)
            take_display_input();
    }
}
