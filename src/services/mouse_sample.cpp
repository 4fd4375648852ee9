#include "mouse_sample.h"

#include <allegro.h>

#include "services/game_picture.h"

MouseSample sample_mouse() {
    const int k = picture_scale();
    return MouseSample{mouse_x / k, mouse_y / k, mouse_b};
}
