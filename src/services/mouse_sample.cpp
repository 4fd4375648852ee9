#include "mouse_sample.h"

#include <allegro.h>

#include "services/game_picture.h"

namespace {

// The library's window position, in the picture's own positions whatever its scale.
MouseSample from_library(int x, int y, int buttons) {
    const int k = picture_scale();
    return MouseSample{x / k, y / k, buttons};
}

} // namespace

MouseSample sample_mouse(ButtonLatch& latch) {
    const LatchedPointer seen = latch.poll();
    return from_library(seen.x, seen.y, seen.buttons);
}
