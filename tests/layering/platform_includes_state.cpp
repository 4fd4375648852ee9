// The platform, which knows nothing of the game, reaching for the game's settings: must not
// build.
#include "state/settings.h"
