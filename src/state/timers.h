// The four counters shared with the library's timer context, and the two callbacks.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int TICKS_PER_SECOND = 50;
constexpr int32_t CLOCK_LIMIT = 29999;       // 9'59"98, the clock's largest value
constexpr int TICK_TIMER_PERIOD = 23863;     // BPS_TO_TIMER(50)
constexpr int SECOND_TIMER_PERIOD = 1193181; // SECS_TO_TIMER(1)

// Written by the timer context and the main thread alike, so every access is atomic.
extern std::atomic<int32_t> pending_ticks;
extern std::atomic<int32_t> game_clock;
extern std::atomic<int32_t> frames_this_second;
extern std::atomic<int32_t> fps;

// Main thread only: the time the status display shows and a won game is recorded with.
extern int32_t shown_time;

// The callbacks touch nothing but the counters.
void timer_tick();
void timer_second();
