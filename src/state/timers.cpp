/*
 * Advances the tick counters and turns the frames counted into fps.
 */
#include "timers.h"

std::atomic<int32_t> pending_ticks{0};
std::atomic<int32_t> game_clock{0};
std::atomic<int32_t> frames_this_second{0};
std::atomic<int32_t> fps{0};

int32_t shown_time = 0;

static_assert(std::atomic<int32_t>::is_always_lock_free);

void timer_tick() {
    pending_ticks.fetch_add(1);
    game_clock.fetch_add(1);
}

void timer_second() {
    // Reading and zeroing in one step loses no frame counted in between.
    fps.store(frames_this_second.exchange(0));
}
