/*
 * Copies Allegro's three live mouse globals into one value per call.
 */
#include "mouse_sample.h"

#include <allegro.h>

MouseSample sample_mouse() {
    return MouseSample{mouse_x, mouse_y, mouse_b};
}
