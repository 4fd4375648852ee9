// The window's WM_HINTS picture as the game draws it for a TrueColor visual: the XPM's picture,
// each colour in the pixel the X server would give it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include "desktop/hints_picture.h"
#include "window_icon_xpm.h"

namespace {

// Feeds small ARGB icons and the real window icon to hints_picture and checks the pixels and the
// shown mask it returns. pixel_for sends one colour through the conversion, and nearest_level
// works out the expected channel level by brute force, so the two can be compared for each 8-bit
// value on several visuals. Fixed server pixels, the coverage threshold, truncated input and the
// XPM itself give further expectations. A TrueColour holds the red, green and blue masks, then
// bits_per_rgb.
const TrueColour RGB_565{0xF800, 0x07E0, 0x001F, 8};
const TrueColour RGB_888{0xFF0000, 0x00FF00, 0x0000FF, 8};
const TrueColour BGR_888{0x0000FF, 0x00FF00, 0xFF0000, 8};
const TrueColour RGB_555{0x7C00, 0x03E0, 0x001F, 8};
const TrueColour RGB_101010{0x3FF00000, 0x000FFC00, 0x000003FF, 10};

// A one-pixel icon of one colour, fully covered.
unsigned long pixel_for(unsigned long rgb, const TrueColour& visual) {
    // The icon format is width, height, then one ARGB value per pixel; the top byte FF makes this
    // one opaque.
    const unsigned long icon[] = {1, 1, 0xFF000000 | rgb};
    const HintsPicture picture = hints_picture(icon, visual);
    // An empty picture gives a value that no expected pixel has, so the comparison fails instead
    // of reading past the end.
    return picture.pixels.empty() ? ~0ul : picture.pixels[0];
}

// The server's choice, worked out the long way: every level of the channel tried.
unsigned long nearest_level(unsigned long value, int bits, int bits_per_rgb) {
    // Keeps the top bits_per_rgb bits of a 16-bit value and stretches them back to 0..65535. With
    // 8 bits, 0x4600 becomes 70 and then 70 * 257 = 17990. The result is signed because the
    // distance below can be negative before std::abs.
    auto cut = [&](unsigned long v) {
        return static_cast<long>((v >> (16 - bits_per_rgb)) * 65535 / ((1ul << bits_per_rgb) - 1));
    };
    const long wanted = cut(value << 8);
    const unsigned long levels = 1ul << bits;
    unsigned long best = 0;
    long best_distance = -1;
    for (unsigned long level = 0; level < levels; ++level) {
        const long distance = std::abs(cut(level * 65535 / (levels - 1)) - wanted);
        // The strict comparison leaves a tie with the lower level. For 0x46 on 5 bits, level 8
        // cuts to 16962 and level 9 to 19018, both 1028 away from 17990, so 8 stays.
        if (best_distance < 0 || distance < best_distance) {
            best = level;
            best_distance = distance;
        }
    }
    return best;
}

// The shifts and widths restate the masks by hand, so the expected pixel does not depend on the
// mask decoding under test: 0x07E0 is 6 bits shifted by 5.
struct VisualCase {
    const char* name;
    TrueColour visual;
    int red_shift, green_shift, blue_shift;
    int red_bits, green_bits, blue_bits;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VisualCase; without it a failure would print raw bytes.
void PrintTo(const VisualCase& c, std::ostream* out) {
    *out << c.name;
}

class HintsPictureChannels : public ::testing::TestWithParam<VisualCase> {};

TEST_P(HintsPictureChannels, EachChannelTakesTheNearestLevelOfItsMask) {
    const VisualCase c = GetParam();
    // One channel is set at a time and the others are 0, so a bit that strays into another channel
    // also fails. Red 0x46 on Rgb565 must give 8 << 11 = 0x4000.
    for (unsigned long value = 0; value < 256; ++value) {
        EXPECT_EQ(pixel_for(value << 16, c.visual),
                  nearest_level(value, c.red_bits, c.visual.bits_per_rgb) << c.red_shift)
            << "red " << value;
        EXPECT_EQ(pixel_for(value << 8, c.visual),
                  nearest_level(value, c.green_bits, c.visual.bits_per_rgb) << c.green_shift)
            << "green " << value;
        EXPECT_EQ(pixel_for(value, c.visual),
                  nearest_level(value, c.blue_bits, c.visual.bits_per_rgb) << c.blue_shift)
            << "blue " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, HintsPictureChannels,
    ::testing::Values(VisualCase{"Rgb565", RGB_565, 11, 5, 0, 5, 6, 5},
                      VisualCase{"Rgb555", RGB_555, 10, 5, 0, 5, 5, 5},
                      VisualCase{"Rgb888", RGB_888, 16, 8, 0, 8, 8, 8},
                      VisualCase{"Bgr888", BGR_888, 0, 8, 16, 8, 8, 8},
                      VisualCase{"Rgb101010", RGB_101010, 20, 10, 0, 10, 10, 10}),
    [](const ::testing::TestParamInfo<VisualCase>& info) { return std::string(info.param.name); });

// Pixels that a depth-16 Xvfb gave XAllocColor for colours parsed from "#RRGGBB": where a value
// lies half way between two levels it took the lower, and the levels themselves are held in 8
// bits.
TEST(HintsPicture, TakesThePixelsTheServerGaveAtDepth16) {
    struct Seen {
        unsigned long rgb;
        unsigned long pixel;
    };
    // 0x434343 ties in green, between levels 16 and 17, and takes 16; red and blue take 8, which
    // packs to 0x4208.
    for (const Seen s : {Seen{0x464646, 0x4228}, Seen{0x434343, 0x4208}, Seen{0x474747, 0x4A29},
                         Seen{0xFCFCFC, 0xFFDF}, Seen{0xFBFBFB, 0xF7DE}, Seen{0x000000, 0x0000},
                         Seen{0xFFFFFF, 0xFFFF}, Seen{0xA0522D, 0x9A85}})
        EXPECT_EQ(pixel_for(s.rgb, RGB_565), s.pixel) << std::hex << s.rgb;
}

TEST(HintsPicture, APixelShowsWhenAtLeastHalfCovered) {
    // The alphas are 0, 0x7F, 0x80 and 0xFF, so the middle two sit on either side of the
    // threshold.
    const unsigned long icon[] = {4, 1, 0x00FFFFFF, 0x7FFFFFFF, 0x80FFFFFF, 0xFF123456};
    const HintsPicture picture = hints_picture(icon, RGB_888);
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(picture.shown, (std::vector<bool>{false, false, true, true}));
    // A hidden pixel is 0 whatever its colour was; the first two were white.
    EXPECT_EQ(picture.pixels, (std::vector<unsigned long>{0, 0, 0xFFFFFF, 0x123456}));
}

TEST(HintsPicture, NothingForAnIconCutShort) {
    EXPECT_EQ(hints_picture({}, RGB_888).width, 0);
    // The header promises four pixels and only three follow, so no partial picture may come back.
    const unsigned long cut_short[] = {2, 2, 0xFF000000, 0xFF000000, 0xFF000000};
    EXPECT_TRUE(hints_picture(cut_short, RGB_888).pixels.empty());
}

// On a 24-bit visual the colours need no rounding: the picture is the XPM's, pixel for pixel.
TEST(HintsPicture, OnA24BitVisualIsTheLibrarysXpmPixelForPixel) {
    const HintsPicture picture = hints_picture(WINDOW_ICON_ARGB, RGB_888);
    int width = 0, height = 0, colours = 0, per_pixel = 0;
    ASSERT_EQ(std::sscanf(WINDOW_ICON_XPM[0], "%d %d %d %d", &width, &height, &colours, &per_pixel),
              4);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    // Each code's colour: "None" or "#RRGGBB".
    std::map<std::string, long> colour_of;
    for (int i = 1; i <= colours; ++i) {
        const std::string line = WINDOW_ICON_XPM[i];
        // The code is cut by width, not at a space, because a space can itself be a code character
        // in an XPM.
        const std::string code = line.substr(0, static_cast<size_t>(per_pixel));
        const std::string colour = line.substr(line.rfind(' ') + 1);
        // None becomes -1 since 0 is a real colour, black; the + 1 steps over the '#'.
        colour_of[code] = colour == "None" ? -1 : std::strtol(colour.c_str() + 1, nullptr, 16);
    }
    int shown = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pixel rows come after the header string and the colour strings.
            const std::string row = WINDOW_ICON_XPM[1 + colours + y];
            const long colour = colour_of.at(
                row.substr(static_cast<size_t>(x * per_pixel), static_cast<size_t>(per_pixel)));
            const size_t i = static_cast<size_t>(y * width + x);
            ASSERT_EQ(picture.shown[i], colour >= 0) << "(" << x << ", " << y << ")";
            if (colour >= 0) {
                ++shown;
                EXPECT_EQ(picture.pixels[i], static_cast<unsigned long>(colour))
                    << "(" << x << ", " << y << ")";
            }
        }
    // Guards against a nearly all-transparent icon, for which the loop would compare hardly any
    // colours.
    EXPECT_GT(shown, width * height / 2) << "the icon is mostly the cell";
}

} // namespace
