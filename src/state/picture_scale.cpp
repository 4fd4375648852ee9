/*
 * The tighter direction decides: a 1920 x 1080 desktop gives min(3 - 1, 1) = 1.
 */
#include "picture_scale.h"

#include <algorithm>

int scale_for_desktop(int width, int height) {
    const int across = width / PICTURE_WIDTH;
    const int down = (height - DESKTOP_RESERVED_HEIGHT) / PICTURE_HEIGHT;
    return std::clamp(std::min(across, down), SMALLEST_SCALE, LARGEST_SCALE);
}
