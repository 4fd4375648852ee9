// The frame's logic step: the rules run once for every pending logic tick while the game lasts,
// and once for a press or release that came between two ticks.
#pragma once

#include "board/rules.h"

class ButtonLatch;

// One pass of the rules with the mouse sampled for it: process_tick, or a stand-in.
using RulesPass = void (*)(const MouseSample& mouse);

// With ticks pending: one pass of the rules for each (pending_ticks counts down), each with the
// next recorded change of `mouse` or the mouse as it stands, as long as the game runs. With none
// pending and a press or release recorded that `mouse` has not given yet: one pass of the rules
// for it, which counts no tick (pending_ticks, the clock and the rate of 50 ticks a second stay
// as they are). When no game runs, the pending ticks are dropped.
void run_logic_ticks(ButtonLatch& mouse, RulesPass rules = process_tick);
