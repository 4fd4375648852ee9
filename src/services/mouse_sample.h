// The one place where the game's polls meet the library's mouse: the pointer and buttons as one
// poll sees them, for a logic tick or a button, in the picture's own 800 x 600 positions
// whatever its scale.
#pragma once

#include "board/rules.h"
#include "services/input_latch.h"

// The pointer's position on the picture (the library's position on the screen divided by the
// picture's scale) and the buttons as the library sees them now.
MouseSample sample_mouse();

// What the poll site that `latch` stands for sees at this poll: the next press or release it
// has not seen yet, where it was made, or else the mouse as it stands.
MouseSample sample_mouse(ButtonLatch& latch);
