#include "logic_ticks.h"

#include "board/board.h"
#include "services/input_latch.h"
#include "services/mouse_sample.h"
#include "state/timers.h"

void run_logic_ticks(ButtonLatch& mouse, RulesPass rules) {
    if (board.game_running == 0) {
        pending_ticks.store(0);
        return;
    }
    if (pending_ticks.load() <= 0) {
        // The frame's wait ended for it: the rules answer it now, not at the next tick.
        if (mouse.has_news())
            rules(sample_mouse(mouse));
        return;
    }
    while (pending_ticks.load() > 0 && board.game_running == 1) {
        rules(sample_mouse(mouse));
        pending_ticks.fetch_sub(1);
    }
}
