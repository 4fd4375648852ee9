/*
 * Draws a bevelled hexagon by tracing its outline in three shades of the base colour and then
 * flooding the inside with the face colour. The public calls only choose a Bevel; draw_pointy and
 * draw_flat do the work from the same hex_metrics. The outline must be closed before the fill,
 * which spreads from the middle until it meets another colour.
 */
#include "hexagon.h"

#include <allegro.h>

#include "colour.h"

// Each product is truncated on its own, so b can be 2a or 2a + 1: radius 5 gives h 2, a 4, b 8,
// while radius 40 gives 20, 34, 69.
HexMetrics hex_metrics(int radius) {
    return {radius / 2, static_cast<int>(radius * HEX_FACTOR_HALF),
            static_cast<int>(radius * HEX_FACTOR)};
}

namespace {

struct Bevel {
    Shade light; // left side and upper-left edge
    Shade dark;  // right side and lower-right edge
    Shade side;  // upper-right and lower-left edges
    bool sunken; // face in SUNKEN_FACE instead of the base colour
};

constexpr Bevel POINTY_RAISED{HIGHLIGHT, SHADOW, SOFT_LIGHT, false};
// Swapping light and dark makes the shape look pressed in; the side edges keep their shade.
constexpr Bevel POINTY_SUNKEN{SHADOW, HIGHLIGHT, SOFT_LIGHT, true};
constexpr Bevel FLAT_RAISED{HIGHLIGHT, SHADOW, SOFT_SHADOW, false};
constexpr Bevel FLAT_SUNKEN{SHADOW, HIGHLIGHT, SOFT_SHADOW, true};

int face_colour(int red, int green, int blue, const Bevel& bevel) {
    return bevel.sunken ? shade_rgb565(red, green, blue, SUNKEN_FACE)
                        : pack_rgb565(red, green, blue);
}

void draw_pointy(BITMAP* bmp, int x, int y, int r, int red, int green, int blue,
                 const Bevel& bevel) {
    const auto [h, a, b] = hex_metrics(r);
    const int light = shade_rgb565(red, green, blue, bevel.light);
    const int dark = shade_rgb565(red, green, blue, bevel.dark);
    const int side = shade_rgb565(red, green, blue, bevel.side);
    vline(bmp, x, y + h, y + h + r, light);
    line(bmp, x, y + h, x + a, y, light);
    // The tip is two pixels wide, columns x + a and x + a + 1, which shifts the right half by one:
    // radius 5 covers x to x + 9.
    line(bmp, x + a + 1, y, x + b + 1, y + h, side);
    vline(bmp, x + b + 1, y + h, y + h + r, dark);
    line(bmp, x + b + 1, y + h + r, x + a + 1, y + 2 * r, dark);
    line(bmp, x + a, y + 2 * r, x, y + h + r, side);
    floodfill(bmp, x + a, y + r, face_colour(red, green, blue, bevel));
}

void draw_flat(BITMAP* bmp, int x, int y, int r, int red, int green, int blue, int thickness,
               const Bevel& bevel) {
    const auto [h, a, b] = hex_metrics(r);
    const int light = shade_rgb565(red, green, blue, bevel.light);
    const int dark = shade_rgb565(red, green, blue, bevel.dark);
    const int side = shade_rgb565(red, green, blue, bevel.side);
    // Each pass draws a ring one pixel further in, while the slanted edges keep meeting the flat
    // ones at columns x + h and x + r + h. At least one ring is needed to bound the fill below.
    for (int i = 0; i < thickness; ++i) {
        line(bmp, x + i, y + a, x + h, y + i, light);
        hline(bmp, x + h, y + i, x + r + h, light);
        line(bmp, x + r + h, y + i, x + 2 * r - i, y + a, side);
        line(bmp, x + 2 * r - i, y + a, x + r + h, y + b - i, dark);
        hline(bmp, x + r + h, y + b - i, x + h, dark);
        line(bmp, x + h, y + b - i, x + i, y + a, side);
    }
    floodfill(bmp, x + r, y + a, face_colour(red, green, blue, bevel));
}

} // namespace

void draw_hex_raised(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue) {
    draw_pointy(bitmap, x, y, r, red, green, blue, POINTY_RAISED);
}

void draw_hex_sunken(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue) {
    draw_pointy(bitmap, x, y, r, red, green, blue, POINTY_SUNKEN);
}

void draw_flat_hex_raised(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue,
                          int thickness) {
    draw_flat(bitmap, x, y, r, red, green, blue, thickness, FLAT_RAISED);
}

void draw_flat_hex_sunken(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue,
                          int thickness) {
    draw_flat(bitmap, x, y, r, red, green, blue, thickness, FLAT_SUNKEN);
}
