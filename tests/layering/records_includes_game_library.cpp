// The records, which build without the game library, reaching for it: must not build.
#include <allegro.h>
