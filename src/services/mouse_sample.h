// The one place where the game meets the library's mouse: a sample taken for a logic tick or
// for a button's poll, in the picture's own 800 x 600 positions whatever its scale.
#pragma once

#include "board/rules.h"

// The pointer's position on the picture (the library's position on the screen divided by the
// picture's scale) and the buttons as the library sees them now.
MouseSample sample_mouse();
