// The rules of play: one logic tick takes a sample of the mouse and applies the player's action to
// the cell under the pointer; the first uncovering click lays the mines; uncovering floods empty
// regions and decides wins and losses. The rules never draw: every view change is pushed
// onto the change queue.
#pragma once

#include <cstdint>

#include "board/board.h"

// Pointer state kept between ticks.
extern bool prev_left;      // left button held at the previous tick
extern bool prev_right;     // right button held at the previous tick
extern bool prev_chord;     // chord mode at the previous tick
extern Position last_hover; // the position under the pointer at the last tick that found one
extern bool hint_keep;      // hint faces survive the scan of the next tick; kept across games
extern bool seed_pending;   // the random generator has not been seeded yet in this run

// Per-game reset: no button held, no chord, no position hovered yet.
void reset_pointer_state();

// The mouse as one tick sees it: the pointer's position on the game's 800 x 600 picture, at
// the press or release the tick takes or where it stands, and the buttons (1 left, 2 right,
// 4 middle) after it.
struct MouseSample {
    int x;
    int y;
    int buttons;
};

// One logic tick with the mouse sampled for it; run only while the game is running.
void process_tick(const MouseSample& mouse);

// Lays mine_count mines anywhere on the board but at (cx, cy), numbers the clear cells and
// restarts the game clock. In the mode of boards that need no guessing, the mines avoid the
// neighbours of (cx, cy) as well, and the board can be solved from there by deduction alone;
// where no such board is found within 100 ms, an ordinary one is laid and may_need_guess set.
void lay_mines(int32_t cx, int32_t cy);

// Uncovers (x, y), ends the game if that decides it, and floods an empty region.
void reveal(int32_t x, int32_t y);
