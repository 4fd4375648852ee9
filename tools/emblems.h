// The language emblems (26 x 16 flags) and the stopwatch behind the clock.
#pragma once

#include "artwork.h"

Picture slovak_emblem();
Picture english_emblem();
Picture portuguese_emblem();
Picture clock_frame();
