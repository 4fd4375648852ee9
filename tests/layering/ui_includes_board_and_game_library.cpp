// The controls reaching down into the board and the game library: builds.
#include <allegro.h>

#include "board/board.h"
#include "services/datafile.h"
#include "state/language.h"
#include "view/colour.h"

int probe_reaches_down() {
    return GRID_SIZE + LANG_SLOVAK + LV_COUNT + static_cast<int>(BACKGROUND_COLOUR) + KEY_ESC;
}
