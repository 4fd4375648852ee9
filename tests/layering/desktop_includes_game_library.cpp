// The desktop's arithmetic, which builds without the game library, reaching for it: must not
// build.
#include <allegro.h>
