#include "icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// The side of an icon, 16 to `largest`; 0 (after a complaint) for anything else.
int icon_side(const char* size_text, long largest) {
    char* end = nullptr;
    const long size = std::strtol(size_text, &end, 10);
    if (*end != '\0' || size < 16 || size > largest) {
        fail(std::string("not an icon size: ") + size_text);
        return 0;
    }
    return static_cast<int>(size);
}

void write_icon(const char* size_text) {
    const int side = icon_side(size_text, 1024);
    if (side == 0)
        return;
    const PngImage icon{side, side, 4, draw_icon(side)};
    std::string error;
    if (!write_png(out_dir + "/icon_" + std::to_string(side) + ".png", icon, error))
        fail(error);
}

// The window icon: the desktop icon of `size` as C++ source holding an XPM, which the game
// hands to the library, and the same pixels for the window's _NET_WM_ICON. XPM has no partial
// transparency: a pixel at least half covered takes its colour, any other is transparent ("None").
// Two characters a pixel name up to 4095 colours; the same pixels always give the same text.
void write_xpm_icon(const char* size_text) {
    const int side = icon_side(size_text, 64);
    if (side == 0)
        return;
    const std::vector<uint8_t> rgba = draw_icon(side);
    static const char CODES[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.#";
    constexpr int CODE_COUNT = 64;
    std::map<uint32_t, int> colours; // 0xRRGGBB -> index; index 0 is "None"
    std::vector<int> pixels;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] < 128) {
            pixels.push_back(0);
            continue;
        }
        const uint32_t rgb = uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2];
        const auto found = colours.try_emplace(rgb, static_cast<int>(colours.size()) + 1).first;
        pixels.push_back(found->second);
    }
    if (colours.size() + 1 > CODE_COUNT * CODE_COUNT) {
        fail("too many colours for the window icon");
        return;
    }
    auto code = [](int index) {
        return std::string{CODES[index / CODE_COUNT], CODES[index % CODE_COUNT]};
    };
    std::vector<std::string> colour_lines(colours.size() + 1);
    colour_lines[0] = code(0) + " c None";
    for (const auto& [rgb, index] : colours) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rgb));
        colour_lines[static_cast<size_t>(index)] = code(index) + " c #" + hex;
    }
    std::string text = "// Drawn by tools/make_data.cpp: the game's window icon, " +
                       std::to_string(side) + " x " + std::to_string(side) + ".\n" +
                       "#pragma once\n\n" + "constexpr const char* WINDOW_ICON_XPM[] = {\n" +
                       "    \"" + std::to_string(side) + " " + std::to_string(side) + " " +
                       std::to_string(colour_lines.size()) + " 2\",\n";
    for (const std::string& line : colour_lines)
        text += "    \"" + line + "\",\n";
    for (int y = 0; y < side; y++) {
        text += "    \"";
        for (int x = 0; x < side; x++)
            text += code(pixels[static_cast<size_t>(y * side + x)]);
        text += "\",\n";
    }
    text += "};\n\n";
    // The same icon with its partial transparency, as _NET_WM_ICON holds it: width, height,
    // then one 0xAARRGGBB value a pixel, row by row.
    text += "constexpr unsigned long WINDOW_ICON_ARGB[] = {\n    " + std::to_string(side) + ", " +
            std::to_string(side) + ",";
    for (size_t i = 0; i < rgba.size(); i += 4) {
        char value[16];
        std::snprintf(value, sizeof value, "0x%08X,",
                      static_cast<unsigned>(rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 |
                                            rgba[i + 2]));
        text += (i / 4 % 8 == 0 ? "\n    " : " ") + std::string(value);
    }
    text += "\n};\n";
    write_file("window_icon_xpm.h", std::vector<uint8_t>(text.begin(), text.end()));
}
