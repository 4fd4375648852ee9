// The one place where the game's polls meet the library's mouse: the pointer and buttons as one
// poll sees them, for a logic tick or a button, in the picture's own 800 x 600 positions
// whatever its scale.
#pragma once

#include "board/rules.h"
#include "services/input_latch.h"

// What the poll site that `latch` stands for sees at this poll: the next press or release it
// has not seen yet, where it was made, or else the pointer as it stands with the buttons as
// the last change left them; the position is the library's on the screen divided by the
// picture's scale.
MouseSample sample_mouse(ButtonLatch& latch);
