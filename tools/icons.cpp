#include "icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "png_file.h"

#include "artwork.h"
#include "cells.h"

// The desktop icons: the flagged covered cell, drawn smoothly at any size. The cell picture's
// geometry is taken as a drawing in cell units (20 x 22, pointy top, slanted edges of slope
// 1/2) and sampled 8 x 8 times per pixel; the colours are the cell picture's own.

// What the flagged cell shows at the point (u, v) of its 20 x 22 area; false outside it.
bool flag_cell_at(double u, double v, Rgb& colour) {
    const double inset = (u < 10.0 ? 10.0 - u : u - 10.0) / 2.0;
    if (u < 0.0 || u > 20.0 || v < inset || v > 22.0 - inset)
        return false;

    // The flag over the cell: a pennant flying right from the pole, on a two-step foot.
    if (u >= 8.0 && u <= 9.0 && v >= 4.0 && v <= 16.0) {
        colour = FLAG_POLE;
        return true;
    }
    if ((v >= 14.0 && v < 15.0 && u >= 6.0 && u <= 11.0) ||
        (v >= 15.0 && v <= 16.0 && u >= 5.0 && u <= 12.0)) {
        colour = FLAG_POLE;
        return true;
    }
    if (u > 9.0 && u <= 16.0) {
        const double half = 3.5 * (16.0 - u) / 7.0;
        const double below_middle = v - 7.5;
        if (below_middle >= -half && below_middle <= half) {
            colour = below_middle > half - 1.0 ? FLAG_CLOTH_SHADE : FLAG_CLOTH;
            return true;
        }
    }

    // The covered cell: outline, two bevel rings, face; the same rings as the picture's.
    static const CellStyle style = covered_style();
    const double to_top = v - inset;
    const double to_bottom = 22.0 - inset - v;
    const double side = std::min(u, 20.0 - u);
    const double slant = std::min(to_top, to_bottom);
    double depth;
    Edge edge;
    if (side <= slant) {
        depth = side;
        edge = u <= 20.0 - u ? EDGE_LEFT : EDGE_RIGHT;
    } else if (to_top <= to_bottom) {
        depth = to_top;
        edge = u <= 10.0 ? EDGE_TOP_LEFT : EDGE_TOP_RIGHT;
    } else {
        depth = to_bottom;
        edge = u <= 10.0 ? EDGE_BOTTOM_LEFT : EDGE_BOTTOM_RIGHT;
    }
    if (depth < 1.0)
        colour = CELL_OUTLINE;
    else if (depth < 3.0)
        colour = style.bevel[edge][depth < 2.0 ? 0 : 1];
    else
        colour = style.face;
    return true;
}

// A size x size icon, four bytes a pixel (red, green, blue, alpha), row by row. The cell
// fills 15/16 of the height, centred.
std::vector<uint8_t> draw_icon(int size) {
    constexpr int SAMPLES = 8; // per pixel, in each direction
    const double scale = size * 15.0 / 16.0 / CELL_H;
    const double left = (size - CELL_W * scale) / 2.0;
    const double top = (size - CELL_H * scale) / 2.0;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int r = 0, g = 0, b = 0, inside = 0;
            for (int j = 0; j < SAMPLES; j++)
                for (int i = 0; i < SAMPLES; i++) {
                    const double px = x + (i + 0.5) / SAMPLES;
                    const double py = y + (j + 0.5) / SAMPLES;
                    Rgb c;
                    if (flag_cell_at((px - left) / scale, (py - top) / scale, c)) {
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        inside++;
                    }
                }
            constexpr int ALL = SAMPLES * SAMPLES;
            const int half = inside / 2;
            rgba.push_back(static_cast<uint8_t>(inside == 0 ? 0 : (r + half) / inside));
            rgba.push_back(static_cast<uint8_t>(inside == 0 ? 0 : (g + half) / inside));
            rgba.push_back(static_cast<uint8_t>(inside == 0 ? 0 : (b + half) / inside));
            rgba.push_back(static_cast<uint8_t>((inside * 255 + ALL / 2) / ALL));
        }
    return rgba;
}

void write_icon(const char* size_text) {
    char* end = nullptr;
    const long size = std::strtol(size_text, &end, 10);
    if (*end != '\0' || size < 16 || size > 1024) {
        fail(std::string("not an icon size: ") + size_text);
        return;
    }
    const int side = static_cast<int>(size);
    const PngImage icon{side, side, 4, draw_icon(side)};
    std::string error;
    if (!write_png(out_dir + "/icon_" + std::to_string(side) + ".png", icon, error))
        fail(error);
}
