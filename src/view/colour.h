// 16-bit 5-6-5 colours, the bevel shades and the game's named colours.
#pragma once

#include <cstdint>

using Rgb565 = uint16_t;

constexpr Rgb565 pack_rgb565(int red, int green, int blue) {
    return static_cast<Rgb565>(red << 11 | green << 5 | blue);
}

namespace colour_detail {
constexpr int clamp(int value, int high) {
    return value < 0 ? 0 : value > high ? high : value;
}
} // namespace colour_detail

// Adds the offsets and clamps each component to its range before packing.
constexpr Rgb565 shade_rgb565(int red, int green, int blue, int d_red, int d_green, int d_blue) {
    using colour_detail::clamp;
    return pack_rgb565(clamp(red + d_red, 31), clamp(green + d_green, 63),
                       clamp(blue + d_blue, 31));
}

// Offsets of the bevel shades, red and blue by one step, green by two.
struct Shade {
    int red;
    int green;
    int blue;
};
constexpr Shade HIGHLIGHT{5, 10, 5};
constexpr Shade SOFT_LIGHT{1, 2, 1};
constexpr Shade SOFT_SHADOW{-1, -2, -1};
constexpr Shade SHADOW{-9, -18, -9};
constexpr Shade SUNKEN_FACE{-5, -10, -5};

constexpr Rgb565 shade_rgb565(int red, int green, int blue, Shade shade) {
    return shade_rgb565(red, green, blue, shade.red, shade.green, shade.blue);
}

constexpr Rgb565 BACKGROUND_COLOUR = pack_rgb565(8, 30, 20);
constexpr Rgb565 PANEL_TEXT_COLOUR = pack_rgb565(30, 48, 24);
constexpr Rgb565 LCD_UNLIT_COLOUR = pack_rgb565(8, 6, 2);
constexpr Rgb565 LCD_LIT_COLOUR = pack_rgb565(31, 20, 8);
constexpr Rgb565 MASK_COLOUR = pack_rgb565(31, 0, 31);

static_assert(BACKGROUND_COLOUR == 0x43D4 && PANEL_TEXT_COLOUR == 0xF618);
static_assert(LCD_UNLIT_COLOUR == 0x40C2 && LCD_LIT_COLOUR == 0xFA88 && MASK_COLOUR == 0xF81F);
