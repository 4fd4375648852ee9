#include "icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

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

void put32_big(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void png_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32_big(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.data() + start, static_cast<uInt>(out.size() - start));
    put32_big(out, static_cast<uint32_t>(crc));
}

// An 8-bit RGBA PNG with no ancillary chunks (no time, no text): the same pixels always give
// the same bytes.
void write_png(const std::string& name, int size, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rows;
    const size_t row_bytes = static_cast<size_t>(size) * 4;
    for (int y = 0; y < size; y++) {
        rows.push_back(0); // filter: none
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y * row_bytes);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
    }
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        fail(name + ": cannot compress");
        return;
    }
    packed.resize(packed_size);

    std::vector<uint8_t> header;
    put32_big(header, static_cast<uint32_t>(size));
    put32_big(header, static_cast<uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no interlace

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png_chunk(out, "IHDR", header);
    png_chunk(out, "IDAT", packed);
    png_chunk(out, "IEND", {});
    write_file(name, out);
}

void write_icon(const char* size_text) {
    char* end = nullptr;
    const long size = std::strtol(size_text, &end, 10);
    if (*end != '\0' || size < 16 || size > 1024) {
        fail(std::string("not an icon size: ") + size_text);
        return;
    }
    const int side = static_cast<int>(size);
    write_png("icon_" + std::to_string(side) + ".png", side, draw_icon(side));
}
