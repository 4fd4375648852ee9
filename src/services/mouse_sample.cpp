#include "mouse_sample.h"

#include <allegro.h>

namespace {

MouseSample from_library(int x, int y, int buttons) {
    return MouseSample{x, y, buttons};
}

} // namespace

MouseSample sample_mouse() {
    return from_library(mouse_x, mouse_y, mouse_b);
}

MouseSample sample_mouse(ButtonLatch& latch) {
    const LatchedPointer seen = latch.poll();
    return from_library(seen.x, seen.y, seen.buttons);
}
