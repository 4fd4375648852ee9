// Bevelled hexagons: pointy-top with a one-pixel bevel, flat-top with a chosen thickness.
// (x, y) is the top-left corner of the shape's box; the base colour comes as components.
#pragma once

struct BITMAP;

constexpr double HEX_FACTOR_HALF = 0.866; // r * 0.866: half the width of a pointy-top hexagon
constexpr double HEX_FACTOR = 1.732;      // r * 1.732: twice that

// h = r / 2, a = trunc(r * 0.866), b = trunc(r * 1.732).
struct HexMetrics {
    int h;
    int a;
    int b;
};
HexMetrics hex_metrics(int radius);

void draw_hex_raised(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue);
void draw_hex_sunken(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue);
void draw_flat_hex_raised(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue,
                          int thickness);
void draw_flat_hex_sunken(BITMAP* bitmap, int x, int y, int r, int red, int green, int blue,
                          int thickness);
