#include <gtest/gtest.h>

#include "state/picture_scale.h"

namespace {

struct DesktopCase {
    int width;
    int height;
    int scale;
};

TEST(PictureScale, TheLargestWholeNumberThatFitsWithRoomForAPanel) {
    const DesktopCase cases[] = {
        // Common desktops.
        {1024, 768, 1},
        {1280, 1024, 1},
        {1920, 1080, 1},
        {1920, 1200, 1}, // 1104 left: not 1200
        {2560, 1440, 2}, // 1344 >= 1200
        {2560, 1600, 2},
        {3440, 1440, 2},  // wide: the height decides
        {3840, 2160, 3},  // 2064 >= 1800
        {5120, 2880, 4},  // 2784 >= 2400
        {7680, 4320, 7},  // 4224 >= 4200
        {15360, 8640, 8}, // no more than the largest scale
        // Exact multiples: the width just fits, and the height with its 96 rows just fits.
        {1600, 1296, 2},
        {1599, 1296, 1},
        {1600, 1295, 1},
        {2400, 1896, 3},
        {2400, 1895, 2},
        {800, 696, 1},
        // Smaller than the picture, and sizes that are not known.
        {800, 600, 1},
        {640, 480, 1},
        {320, 200, 1},
        {0, 0, 1},
        {-1, -1, 1},
        // A tall screen turned on its side: the width decides.
        {1440, 2560, 1},
        {2160, 3840, 2},
    };
    for (const DesktopCase& c : cases)
        EXPECT_EQ(scale_for_desktop(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

} // namespace
