// The generator's shared drawing helper: colours, pictures and glyphs, and the files that
// Allegro's dat tool reads them from (24-bit BMPs, glyph grids and their scripts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

// Transparent for draw_sprite once dat has turned the picture into 16-bit colour.
constexpr Rgb MASK{255, 0, 255};

struct Picture {
    int w;
    int h;
    std::vector<Rgb> px;

    Picture(int width, int height, Rgb fill)
        : w(width), h(height), px(static_cast<size_t>(width * height), fill) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgb get(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    void set(int x, int y, Rgb c) {
        if (contains(x, y))
            px[static_cast<size_t>(y * w + x)] = c;
    }
};

// One glyph of a font: w x h cells, non-zero = ink.
struct Glyph {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> ink;

    Glyph() = default;
    Glyph(int width, int height) : w(width), h(height), ink(static_cast<size_t>(width * height)) {}
    bool get(int x, int y) const { return ink[static_cast<size_t>(y * w + x)] != 0; }
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            ink[static_cast<size_t>(y * w + x)] = 1;
    }
};

// A font: its glyphs in code order, and the codes they go to.
struct FontGlyph {
    int code;
    Glyph glyph;
};

// Where the files go, and whether writing or checking any of them failed.
extern std::string out_dir;
extern bool failed;

// Says what went wrong; make_data then ends with status 1.
void fail(const std::string& message);

Rgb mix(Rgb a, Rgb b, int percent_b);
// Glyph rows drawn as text: '#' is ink, anything else is paper.
Glyph glyph_from_rows(int w, int h, int left, int top, const std::vector<const char*>& rows);
// Paints the ink of rows of text ('#' = colour) with its top-left corner at (left, top).
void paint_rows(Picture& pic, int left, int top, const std::vector<const char*>& rows, Rgb c);

void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
// A 24-bit BMP; fails on colours out of range or that dat would turn transparent.
void write_picture(const std::string& name, const Picture& pic);
// Writes <base>.bmp and the script <base>.txt that puts each glyph at its code.
void write_font(const std::string& base, std::vector<FontGlyph> glyphs);
