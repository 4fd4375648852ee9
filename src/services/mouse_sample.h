// The one place where the rules meet the library's mouse: a sample taken for a logic tick.
#pragma once

#include "board/rules.h"

// The pointer's position and buttons as the library sees them now.
MouseSample sample_mouse();
