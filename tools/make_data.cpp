// Draws the pictures and font sheets that make up lorvenk.dat.
//
//   make_data <data_src_dir> <out_dir>
//   make_data --icons <out_dir> <size>...
//   make_data --xpm <out_dir> <size>
//
// Writes 24-bit BMPs for the pictures, and for each font an 8-bit glyph-grid BMP with a .txt
// script that puts its glyphs at their character codes; Allegro's dat tool packs them
// (data/pack_datafile.cmake). The text fonts come from data/misc-fixed-6x10.bdf; everything
// else is drawn here. Only integer arithmetic and correctly rounded floating-point operations
// are used, so the same sources always give the same bytes. With --icons it draws the desktop
// icons instead, one PNG for each size (icon_32.png, ...); with --xpm the window icon, as a
// header for the game (window_icon_xpm.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Pictures and files

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

// Transparent for draw_sprite once dat has turned the picture into 16-bit colour.
constexpr Rgb MASK{255, 0, 255};

Rgb mix(Rgb a, Rgb b, int percent_b) {
    auto blend = [percent_b](int x, int y) {
        return (x * (100 - percent_b) + y * percent_b) / 100;
    };
    return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b)};
}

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

// Glyph rows drawn as text: '#' is ink, anything else is paper.
Glyph glyph_from_rows(int w, int h, int left, int top, const std::vector<const char*>& rows) {
    Glyph g(w, h);
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; rows[y][x] != '\0'; x++)
            if (rows[y][x] == '#')
                g.set(left + static_cast<int>(x), top + static_cast<int>(y));
    return g;
}

std::string out_dir;
bool failed = false;

void fail(const std::string& message) {
    std::fprintf(stderr, "make_data: %s\n", message.c_str());
    failed = true;
}

void put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = out_dir + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail("cannot write " + path);
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        fail("cannot write " + path);
    if (std::fclose(file) != 0)
        fail("cannot write " + path);
}

void write_text(const std::string& name, const std::string& text) {
    write_file(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of an uncompressed bottom-up BMP.
std::vector<uint8_t> bmp_header(int w, int h, int bits, unsigned palette_bytes) {
    const unsigned row_bytes = static_cast<unsigned>((w * bits / 8 + 3) / 4 * 4);
    const unsigned offset = 14 + 40 + palette_bytes;
    const unsigned image_bytes = row_bytes * static_cast<unsigned>(h);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_bytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<unsigned>(w));
    put32(out, static_cast<unsigned>(h));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0); // BI_RGB
    put32(out, image_bytes);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, bits == 8 ? 256 : 0);
    put32(out, 0);
    return out;
}

bool quantizes_to_mask(Rgb c) {
    return c.r >> 3 == 31 && c.g >> 2 == 0 && c.b >> 3 == 31;
}

void write_picture(const std::string& name, const Picture& pic) {
    for (const Rgb& c : pic.px) {
        if (c.r < 0 || c.r > 255 || c.g < 0 || c.g > 255 || c.b < 0 || c.b > 255)
            fail(name + ": colour component out of range");
        // dat turns every colour that lands on 0xF81F into the transparent colour.
        if (c != MASK && quantizes_to_mask(c))
            fail(name + ": a colour that would turn transparent");
    }
    std::vector<uint8_t> out = bmp_header(pic.w, pic.h, 24, 0);
    for (int y = pic.h - 1; y >= 0; y--) {
        size_t row_start = out.size();
        for (int x = 0; x < pic.w; x++) {
            const Rgb c = pic.get(x, y);
            out.push_back(static_cast<uint8_t>(c.b));
            out.push_back(static_cast<uint8_t>(c.g));
            out.push_back(static_cast<uint8_t>(c.r));
        }
        while ((out.size() - row_start) % 4 != 0)
            out.push_back(0);
    }
    write_file(name, out);
}

// The glyph grid that dat reads: colour 255 above and left of every glyph cell, 0 paper,
// 1 ink. Glyphs follow each other left to right, sixteen to a row.
void write_glyph_sheet(const std::string& name, const std::vector<Glyph>& glyphs) {
    constexpr int PER_ROW = 16;
    const int gw = glyphs.front().w;
    const int gh = glyphs.front().h;
    const int count = static_cast<int>(glyphs.size());
    const int columns = std::min(count, PER_ROW);
    const int rows = (count + PER_ROW - 1) / PER_ROW;
    const int w = columns * (gw + 1) + 1;
    const int h = rows * (gh + 1) + 1;
    std::vector<uint8_t> grid(static_cast<size_t>(w * h), 255);
    for (int i = 0; i < count; i++) {
        const Glyph& g = glyphs[static_cast<size_t>(i)];
        if (g.w != gw || g.h != gh) {
            fail(name + ": glyphs of different sizes");
            return;
        }
        const int left = i % PER_ROW * (gw + 1) + 1;
        const int top = i / PER_ROW * (gh + 1) + 1;
        for (int y = 0; y < gh; y++)
            for (int x = 0; x < gw; x++)
                grid[static_cast<size_t>((top + y) * w + left + x)] = g.get(x, y) ? 1 : 0;
    }
    std::vector<uint8_t> out = bmp_header(w, h, 8, 256 * 4);
    for (int i = 0; i < 256; i++) { // 0 black, 1 white, 255 yellow, the rest grey
        const int level = i == 1 ? 255 : i == 0 ? 0 : 128;
        out.push_back(static_cast<uint8_t>(i == 255 ? 0 : level));
        out.push_back(static_cast<uint8_t>(i == 255 ? 255 : level));
        out.push_back(static_cast<uint8_t>(i == 255 ? 255 : level));
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; y--) {
        size_t row_start = out.size();
        for (int x = 0; x < w; x++)
            out.push_back(grid[static_cast<size_t>(y * w + x)]);
        while ((out.size() - row_start) % 4 != 0)
            out.push_back(0);
    }
    write_file(name, out);
}

// A font: its glyphs in code order, and the codes they go to.
struct FontGlyph {
    int code;
    Glyph glyph;
};

// Writes <base>.bmp and the script <base>.txt that puts each glyph at its code; runs of
// consecutive codes share one line of the script.
void write_font(const std::string& base, std::vector<FontGlyph> glyphs) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
    std::vector<Glyph> sheet;
    std::string script;
    char line[64];
    size_t i = 0;
    while (i < glyphs.size()) {
        size_t j = i;
        while (j + 1 < glyphs.size() && glyphs[j + 1].code == glyphs[j].code + 1)
            j++;
        const std::string source = script.empty() ? base + ".bmp" : "-";
        std::snprintf(line, sizeof line, " 0x%02X 0x%02X\n", glyphs[i].code, glyphs[j].code);
        script += source + line;
        for (size_t k = i; k <= j; k++)
            sheet.push_back(glyphs[k].glyph);
        i = j + 1;
    }
    write_glyph_sheet(base + ".bmp", sheet);
    write_text(base + ".txt", script);
}

// ---------------------------------------------------------------------------------------------
// Text fonts, from the misc-fixed 6x10 BDF subset in data/

struct BdfFont {
    int ascent = 0;
    std::map<int, Glyph> glyphs; // by Unicode code point, each in a 6 x 10 cell
};

constexpr int TEXT_W = 6;
constexpr int TEXT_H = 10;

bool read_bdf(const std::string& path, BdfFont& font) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        fail("cannot read " + path);
        return false;
    }
    char line[256];
    int encoding = -1;
    int bbx_w = 0, bbx_h = 0, bbx_x = 0, bbx_y = 0;
    int bitmap_row = -1;
    Glyph glyph;
    bool ok = true;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (bitmap_row >= 0) {
            if (std::strncmp(line, "ENDCHAR", 7) == 0) {
                if (encoding >= 0)
                    font.glyphs[encoding] = glyph;
                bitmap_row = -1;
                continue;
            }
            const unsigned long bits = std::strtoul(line, nullptr, 16);
            const int bytes = (bbx_w + 7) / 8;
            const int top = font.ascent - (bbx_y + bbx_h) + bitmap_row;
            for (int x = 0; x < bbx_w; x++)
                if (bits & (1UL << (bytes * 8 - 1 - x))) {
                    if (x + bbx_x < 0 || x + bbx_x >= TEXT_W || top < 0 || top >= TEXT_H)
                        ok = false;
                    glyph.set(x + bbx_x, top);
                }
            bitmap_row++;
        } else if (std::sscanf(line, "FONT_ASCENT %d", &font.ascent) == 1) {
        } else if (std::sscanf(line, "ENCODING %d", &encoding) == 1) {
        } else if (std::sscanf(line, "BBX %d %d %d %d", &bbx_w, &bbx_h, &bbx_x, &bbx_y) == 4) {
        } else if (std::strncmp(line, "BITMAP", 6) == 0) {
            glyph = Glyph(TEXT_W, TEXT_H);
            bitmap_row = 0;
        }
    }
    std::fclose(file);
    if (!ok)
        fail(path + ": a glyph does not fit a 6 x 10 cell");
    return ok;
}

// Printable ASCII plus the accented letters at their bytes in the given 8-bit set.
void write_text_font(const std::string& base, const BdfFont& bdf,
                     const std::vector<std::pair<int, int>>& extra) {
    std::vector<FontGlyph> glyphs;
    auto add = [&](int code, int unicode) {
        auto found = bdf.glyphs.find(unicode);
        if (found == bdf.glyphs.end()) {
            char message[64];
            std::snprintf(message, sizeof message, "no glyph U+%04X in the BDF", unicode);
            fail(message);
            return;
        }
        glyphs.push_back({code, found->second});
    };
    for (int c = 0x20; c <= 0x7E; c++)
        add(c, c);
    for (auto [code, unicode] : extra)
        add(code, unicode);
    write_font(base, glyphs);
}

// ---------------------------------------------------------------------------------------------
// Clock font: seven segments, every character the same advance, so that the time lines up
// with the unlit "8888888" under it.

constexpr int CLOCK_W = 13;
constexpr int CLOCK_H = 22;

// Segment centre lines: columns 2 and 10, rows 2, 11 and 19; three pixels thick with
// pointed ends that leave a diagonal gap where two segments meet.
void clock_segment(Glyph& g, char segment) {
    struct Line {
        int x0, y0, x1, y1;
    };
    static const std::map<char, Line> lines = {
        {'a', {2, 2, 10, 2}},   {'b', {10, 2, 10, 11}}, {'c', {10, 11, 10, 19}},
        {'d', {2, 19, 10, 19}}, {'e', {2, 11, 2, 19}},  {'f', {2, 2, 2, 11}},
        {'g', {2, 11, 10, 11}},
    };
    const Line l = lines.at(segment);
    for (int across = -1; across <= 1; across++) {
        const int cut = 1 + (across < 0 ? -across : across);
        if (l.y0 == l.y1) {
            for (int x = l.x0 + cut; x <= l.x1 - cut; x++)
                g.set(x, l.y0 + across);
        } else {
            for (int y = l.y0 + cut; y <= l.y1 - cut; y++)
                g.set(l.x0 + across, y);
        }
    }
}

Glyph clock_digit(const char* segments) {
    Glyph g(CLOCK_W, CLOCK_H);
    for (const char* s = segments; *s != '\0'; s++)
        clock_segment(g, *s);
    return g;
}

// The minute and second marks: short bars in the upper loop of the unlit eight.
Glyph clock_tick(const std::vector<int>& left_columns, int width) {
    Glyph g(CLOCK_W, CLOCK_H);
    for (int left : left_columns)
        for (int y = 4; y <= 9; y++)
            for (int x = left; x < left + width; x++)
                g.set(x, y);
    return g;
}

void write_clock_font() {
    static const char* const digits[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    std::vector<FontGlyph> glyphs;
    glyphs.push_back({' ', Glyph(CLOCK_W, CLOCK_H)});
    glyphs.push_back({'"', clock_tick({4, 7}, 2)});
    glyphs.push_back({'\'', clock_tick({5}, 3)});
    for (int d = 0; d < 10; d++)
        glyphs.push_back({'0' + d, clock_digit(digits[d])});
    write_font("font_clock", glyphs);
}

// ---------------------------------------------------------------------------------------------
// Ruler font: 3 x 5 digits in 5 x 7 cells, so that "%2d" fills a ten-pixel hexagon and keeps
// clear of its outline.

void write_ruler_font() {
    static const char* const digits[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    };
    std::vector<FontGlyph> glyphs;
    glyphs.push_back({' ', Glyph(5, 7)});
    for (int d = 0; d < 10; d++)
        glyphs.push_back({'0' + d, glyph_from_rows(5, 7, 1, 1,
                                                   {digits[d][0], digits[d][1], digits[d][2],
                                                    digits[d][3], digits[d][4]})});
    write_font("font_ruler", glyphs);
}

// ---------------------------------------------------------------------------------------------
// Cell pictures: 20 x 22, pointy top. Column k covers rows d .. 21 - d, d = |k - 10| / 2;
// everything else stays MASK. Neighbouring cells share the outermost pixels of their slanted
// edges, so every picture gives its outermost ring the same outline colour.

constexpr int CELL_W = 20;
constexpr int CELL_H = 22;

int cell_inset(int k) {
    return (k < 10 ? 10 - k : k - 10) / 2;
}

bool in_cell(int k, int r) {
    return k >= 0 && k < CELL_W && r >= cell_inset(k) && r <= CELL_H - 1 - cell_inset(k);
}

enum Edge {
    EDGE_LEFT,
    EDGE_TOP_LEFT,
    EDGE_TOP_RIGHT,
    EDGE_RIGHT,
    EDGE_BOTTOM_RIGHT,
    EDGE_BOTTOM_LEFT
};

// How far a pixel of the cell lies inside it (0 on the outline) and which edge is nearest.
struct CellSpot {
    int depth;
    Edge edge;
};

CellSpot cell_spot(int k, int r) {
    const int d = cell_inset(k);
    const int to_top = r - d;
    const int to_bottom = CELL_H - 1 - d - r;
    const int to_left = k;
    const int to_right = CELL_W - 1 - k;
    const int side = std::min(to_left, to_right);
    const int slant = std::min(to_top, to_bottom);
    if (side <= slant)
        return {side, to_left <= to_right ? EDGE_LEFT : EDGE_RIGHT};
    if (to_top <= to_bottom)
        return {to_top, k <= 10 ? EDGE_TOP_LEFT : EDGE_TOP_RIGHT};
    return {to_bottom, k <= 10 ? EDGE_BOTTOM_LEFT : EDGE_BOTTOM_RIGHT};
}

constexpr Rgb CELL_OUTLINE{46, 56, 58};

// Colours of a cell face: the face itself and, per edge, the two bevel rings inside the
// outline (outer ring first).
struct CellStyle {
    Rgb face;
    Rgb bevel[6][2];
};

// Light from the upper left: the left and upper-left edges catch it, the right and lower-right
// ones are in shadow, the other two lie in between.
CellStyle bevelled_style(Rgb face, Rgb light, Rgb dark, bool sunken) {
    const Rgb lit = sunken ? dark : light;
    const Rgb shaded = sunken ? light : dark;
    const Rgb half_lit = mix(face, lit, 30);
    CellStyle s{};
    s.face = face;
    auto edge = [&](Edge e, Rgb outer, Rgb inner) {
        s.bevel[e][0] = outer;
        s.bevel[e][1] = inner;
    };
    edge(EDGE_LEFT, lit, mix(lit, face, 50));
    edge(EDGE_TOP_LEFT, lit, mix(lit, face, 50));
    edge(EDGE_TOP_RIGHT, half_lit, mix(half_lit, face, 50));
    edge(EDGE_BOTTOM_LEFT, mix(face, shaded, 30), face);
    edge(EDGE_RIGHT, shaded, mix(shaded, face, 50));
    edge(EDGE_BOTTOM_RIGHT, shaded, mix(shaded, face, 50));
    return s;
}

constexpr Rgb COVERED_FACE{118, 148, 124};
constexpr Rgb COVERED_LIGHT{214, 234, 212};
constexpr Rgb COVERED_DARK{48, 66, 54};
constexpr Rgb OPEN_FACE{214, 210, 194};
constexpr Rgb OPEN_SHADE{180, 176, 160};

CellStyle covered_style() {
    return bevelled_style(COVERED_FACE, COVERED_LIGHT, COVERED_DARK, false);
}

CellStyle hint_style() {
    CellStyle s =
        bevelled_style(mix(COVERED_FACE, COVERED_DARK, 35), COVERED_LIGHT, COVERED_DARK, true);
    // Pressed deeper than a bevel: both rings along the upper edges in shadow.
    s.bevel[EDGE_LEFT][1] = mix(COVERED_DARK, s.face, 30);
    s.bevel[EDGE_TOP_LEFT][1] = mix(COVERED_DARK, s.face, 30);
    return s;
}

// Open cells lie flat, a little below the covered ones: a thin shade along the upper edges.
CellStyle open_style() {
    CellStyle s{};
    s.face = OPEN_FACE;
    for (auto& ring : s.bevel) {
        ring[0] = OPEN_FACE;
        ring[1] = OPEN_FACE;
    }
    s.bevel[EDGE_LEFT][0] = OPEN_SHADE;
    s.bevel[EDGE_TOP_LEFT][0] = OPEN_SHADE;
    s.bevel[EDGE_TOP_RIGHT][0] = mix(OPEN_SHADE, OPEN_FACE, 50);
    return s;
}

Picture cell_picture(const CellStyle& style) {
    Picture pic(CELL_W, CELL_H, MASK);
    for (int r = 0; r < CELL_H; r++)
        for (int k = 0; k < CELL_W; k++) {
            if (!in_cell(k, r))
                continue;
            const CellSpot spot = cell_spot(k, r);
            if (spot.depth == 0)
                pic.set(k, r, CELL_OUTLINE);
            else if (spot.depth <= 2)
                pic.set(k, r, style.bevel[spot.edge][spot.depth - 1]);
            else
                pic.set(k, r, style.face);
        }
    return pic;
}

// Paints the ink of rows of text ('#' = colour) with its top-left corner at (left, top).
void paint_rows(Picture& pic, int left, int top, const std::vector<const char*>& rows, Rgb c) {
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; rows[y][x] != '\0'; x++)
            if (rows[y][x] == '#')
                pic.set(left + static_cast<int>(x), top + static_cast<int>(y), c);
}

// Bold 6 x 9 digits for the numbered cells.
const std::vector<const char*>& cell_digit(int n) {
    static const std::vector<const char*> digits[7] = {
        {},
        {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},
        {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "######"},
        {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
        {"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."},
        {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
        {".####.", "##..##", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    };
    return digits[n];
}

// One colour per number, from a palette chosen to stay apart under the common colour-vision
// deficiencies; the digit's shape carries the meaning anyway.
constexpr Rgb NUMBER_COLOURS[7] = {
    {0, 0, 0},      {40, 70, 240}, {0, 136, 96}, {200, 90, 20},
    {128, 64, 170}, {96, 48, 8},   {24, 24, 24},
};

Picture number_cell(int n) {
    Picture pic = cell_picture(open_style());
    paint_rows(pic, 7, 6, cell_digit(n), NUMBER_COLOURS[n]);
    return pic;
}

constexpr Rgb FLAG_CLOTH{214, 36, 28};
constexpr Rgb FLAG_CLOTH_SHADE{150, 20, 16};
constexpr Rgb FLAG_POLE{44, 36, 30};

void paint_flag(Picture& pic, Rgb cloth, Rgb cloth_shade, Rgb pole) {
    // A pennant flying right from the pole in column 8.
    for (int j = 0; j <= 6; j++) {
        const int top = 4 + j / 2;
        const int bottom = 10 - j / 2;
        for (int r = top; r <= bottom; r++)
            pic.set(9 + j, r, r == bottom ? cloth_shade : cloth);
    }
    for (int r = 4; r <= 15; r++)
        pic.set(8, r, pole);
    paint_rows(pic, 5, 14, {".#####.", "#######"}, pole);
}

Picture flag_cell() {
    Picture pic = cell_picture(covered_style());
    paint_flag(pic, FLAG_CLOTH, FLAG_CLOTH_SHADE, FLAG_POLE);
    return pic;
}

// The flag of a cell that held no mine: faded, crossed out in red, on an uncovered face.
Picture wrong_flag_cell() {
    constexpr Rgb CROSS{200, 24, 20};
    constexpr Rgb CROSS_EDGE{120, 14, 12};
    Picture pic = cell_picture(open_style());
    paint_flag(pic, {112, 106, 100}, {84, 80, 76}, {72, 66, 60});
    for (int i = 0; i <= 10; i++) {
        pic.set(5 + i, 5 + i, CROSS);
        pic.set(6 + i, 5 + i, i == 10 ? CROSS : CROSS_EDGE);
        pic.set(15 - i, 5 + i, CROSS);
        pic.set(14 - i, 5 + i, i == 10 ? CROSS : CROSS_EDGE);
    }
    return pic;
}

Picture mine_cell() {
    constexpr Rgb BODY{28, 28, 32};
    constexpr Rgb GLINT{236, 236, 240};
    Picture pic = cell_picture(open_style());
    // Round body centred on the point (10, 11), radius 4.3.
    for (int r = 0; r < CELL_H; r++)
        for (int k = 0; k < CELL_W; k++) {
            const int dx = 2 * k + 1 - 20;
            const int dy = 2 * r + 1 - 22;
            if (dx * dx + dy * dy <= 74)
                pic.set(k, r, BODY);
        }
    // Spikes: two pixels wide along the axes, single pixels along the diagonals.
    for (int i = 4; i <= 17; i++) {
        pic.set(9, i + 1, BODY);
        pic.set(10, i + 1, BODY);
    }
    for (int i = 3; i <= 16; i++) {
        pic.set(i, 10, BODY);
        pic.set(i, 11, BODY);
    }
    for (int i = 0; i < 2; i++) {
        pic.set(5 + i, 6 + i, BODY);
        pic.set(14 - i, 6 + i, BODY);
        pic.set(5 + i, 15 - i, BODY);
        pic.set(14 - i, 15 - i, BODY);
    }
    paint_rows(pic, 7, 8, {"##", "#."}, GLINT);
    return pic;
}

// ---------------------------------------------------------------------------------------------
// Language emblems: 26 x 16 flags, the area the language buttons show.

constexpr int EMBLEM_W = 26;
constexpr int EMBLEM_H = 16;

Picture slovak_emblem() {
    constexpr Rgb WHITE{250, 250, 250};
    constexpr Rgb BLUE{11, 78, 162};
    constexpr Rgb RED{226, 30, 40};
    Picture pic(EMBLEM_W, EMBLEM_H, WHITE);
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++)
            pic.set(x, y, y < 5 ? WHITE : y < 11 ? BLUE : RED);
    // The shield: white double cross on red above three blue hills, with a white border.
    static const std::vector<const char*> shield = {
        "WWWWWWWWW", "WRRRWRRRW", "WRRWWWRRW", "WRRRWRRRW", "WRWWWWWRW", "WRRRWRRRW",
        "WRRRWRRRW", "WRBRBBRBW", "WBBBBBBBW", ".WBBBBBW.", "..WWWWW..",
    };
    for (size_t y = 0; y < shield.size(); y++)
        for (size_t x = 0; shield[y][x] != '\0'; x++) {
            const char c = shield[y][x];
            if (c != '.')
                pic.set(4 + static_cast<int>(x), 2 + static_cast<int>(y),
                        c == 'W'   ? WHITE
                        : c == 'R' ? RED
                                   : BLUE);
        }
    return pic;
}

// The union flag at a point of the 26 x 16 field: 0 blue, 1 white, 2 red.
int union_flag_at(double px, double py) {
    // St George's cross, red with a white border, over everything else.
    if ((px >= 11.0 && px < 15.0) || (py >= 6.0 && py < 10.0))
        return 2;
    if ((px >= 10.0 && px < 16.0) || (py >= 5.0 && py < 11.0))
        return 1;
    const double length = std::sqrt(double(EMBLEM_W * EMBLEM_W + EMBLEM_H * EMBLEM_H));
    // Signed distances from the two diagonals: positive above-right of the falling one,
    // below-right of the rising one.
    const double falling = (EMBLEM_H * px - EMBLEM_W * py) / length;
    const double rising = (EMBLEM_H * px + EMBLEM_W * py - EMBLEM_W * EMBLEM_H) / length;
    // The red saltire is counterchanged: it runs beside the centre line, on the clockwise
    // side of each arm.
    const bool hoist = px < EMBLEM_W / 2.0;
    const double falling_red = hoist ? -falling : falling;
    const double rising_red = hoist ? rising : -rising;
    constexpr double WHITE_HALF = 1.4;
    constexpr double RED_WIDTH = 1.0;
    if ((falling_red > 0.0 && falling_red <= RED_WIDTH) ||
        (rising_red > 0.0 && rising_red <= RED_WIDTH))
        return 2;
    if ((falling >= -WHITE_HALF && falling <= WHITE_HALF) ||
        (rising >= -WHITE_HALF && rising <= WHITE_HALF))
        return 1;
    return 0;
}

Picture english_emblem() {
    constexpr Rgb COLOURS[3] = {{1, 33, 105}, {250, 250, 250}, {200, 16, 46}};
    Picture pic(EMBLEM_W, EMBLEM_H, COLOURS[0]);
    // Each pixel takes the colour that covers most of it, sampled 4 x 4.
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++) {
            int votes[3] = {0, 0, 0};
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                    votes[union_flag_at(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)]++;
            int best = 0;
            for (int c = 1; c < 3; c++)
                if (votes[c] > votes[best])
                    best = c;
            pic.set(x, y, COLOURS[best]);
        }
    return pic;
}

Picture portuguese_emblem() {
    constexpr Rgb GREEN{0, 102, 0};
    constexpr Rgb RED{218, 20, 20};
    constexpr Rgb YELLOW{255, 222, 0};
    constexpr Rgb WHITE{250, 250, 250};
    constexpr Rgb BLUE{0, 40, 140};
    Picture pic(EMBLEM_W, EMBLEM_H, RED);
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < 10; x++)
            pic.set(x, y, GREEN);
    // The armillary sphere around (10.5, 8): a ring, the equator and a slanted band.
    for (int y = 0; y < EMBLEM_H; y++)
        for (int x = 0; x < EMBLEM_W; x++) {
            const double dx = x + 0.5 - 10.5;
            const double dy = y + 0.5 - 8.0;
            const double d2 = dx * dx + dy * dy;
            const bool ring = d2 >= 3.9 * 3.9 && d2 <= 5.4 * 5.4;
            const bool band = d2 < 3.9 * 3.9 && (y == 8 || (x - 10 == 7 - y));
            if (ring || band)
                pic.set(x, y, YELLOW);
        }
    // The shield: red border, white field, five blue shields in a cross.
    paint_rows(pic, 8, 5, {"#####", "#...#", "#...#", "#...#", "#...#", ".###."}, RED);
    paint_rows(pic, 9, 6, {"###", "###", "###", "###"}, WHITE);
    paint_rows(pic, 9, 6, {".#.", "###", ".#.", "..."}, BLUE);
    return pic;
}

// ---------------------------------------------------------------------------------------------
// The stopwatch behind the clock. Drawn at (342, 2); the clock's text goes to (348, 44), that
// is (6, 42) here, 91 x 22 pixels on an opaque black box.

constexpr int WATCH_W = 103;
constexpr int WATCH_H = 76;

// Signed distance from a rounded rectangle (negative inside), and its outward normal.
struct Distance {
    double d;
    double nx;
    double ny;
};

Distance round_rect(double px, double py, double left, double top, double right, double bottom,
                    double radius) {
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double hx = (right - left) / 2.0 - radius;
    const double hy = (bottom - top) / 2.0 - radius;
    const double ax = px - cx;
    const double ay = py - cy;
    const double qx = (ax < 0 ? -ax : ax) - hx;
    const double qy = (ay < 0 ? -ay : ay) - hy;
    const double sx = ax < 0 ? -1.0 : 1.0;
    const double sy = ay < 0 ? -1.0 : 1.0;
    if (qx > 0 && qy > 0) {
        const double len = std::sqrt(qx * qx + qy * qy);
        return {len - radius, sx * qx / len, sy * qy / len};
    }
    if (qx > qy)
        return {qx - radius, sx, 0.0};
    return {qy - radius, 0.0, sy};
}

// Shades a bevelled metal part: outline, a bevel lit from the upper left, then the face.
Rgb metal(const Distance& dist, Rgb face, int bevel) {
    constexpr Rgb OUTLINE{34, 38, 46};
    constexpr Rgb LIGHT{236, 240, 244};
    constexpr Rgb DARK{84, 90, 102};
    const double depth = -dist.d;
    if (depth < 1.0)
        return OUTLINE;
    if (depth >= 1.0 + bevel)
        return face;
    // Light falls along (1, 1) / sqrt 2: facing (-1, -1) is fully lit.
    const double facing = -(dist.nx + dist.ny) * 0.70710678;
    const int amount = static_cast<int>(std::fabs(facing) * 100.0 + 0.5);
    return facing >= 0 ? mix(face, LIGHT, amount) : mix(face, DARK, amount);
}

Picture clock_frame() {
    constexpr Rgb BODY{172, 178, 188};
    constexpr Rgb KNOB{150, 156, 166};
    constexpr Rgb WINDOW_DARK{70, 74, 84};
    constexpr Rgb WINDOW_LIGHT{226, 230, 236};
    constexpr Rgb LCD{0, 0, 0};
    Picture pic(WATCH_W, WATCH_H, MASK);
    // Pushers at ten and two o'clock, the crown on top, then the body over their feet.
    for (int y = 0; y < WATCH_H; y++)
        for (int x = 0; x < WATCH_W; x++) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            for (int side = -1; side <= 1; side += 2) {
                // A short rounded bar tilted 30 degrees out from the vertical.
                const double cx = 51.5 + side * 30.0;
                const double cy = 30.0;
                const double ux = side * 0.5;
                const double uy = -0.8660254;
                const double along = (px - cx) * ux + (py - cy) * uy;
                const double across = (px - cx) * -uy + (py - cy) * ux;
                const Distance d = round_rect(across, along, -4.0, -6.0, 4.0, 6.0, 2.5);
                if (d.d <= 0.0) {
                    // Back to picture directions for the shading.
                    const Distance turned{d.d, d.nx * -uy + d.ny * ux, d.nx * ux + d.ny * uy};
                    pic.set(x, y, metal(turned, KNOB, 1));
                }
            }
            const Distance stem = round_rect(px, py, 45.0, 14.0, 58.0, 34.0, 1.0);
            if (stem.d <= 0.0)
                pic.set(x, y, metal(stem, BODY, 2));
            const Distance knob = round_rect(px, py, 39.0, 4.0, 64.0, 15.0, 3.0);
            if (knob.d <= 0.0) {
                Rgb c = metal(knob, KNOB, 1);
                if (c == KNOB && x % 3 == 0) // knurled grip
                    c = mix(KNOB, Rgb{84, 90, 102}, 45);
                pic.set(x, y, c);
            }
            const Distance body = round_rect(px, py, 0.0, 30.0, 103.0, 76.0, 9.0);
            if (body.d <= 0.0)
                pic.set(x, y, metal(body, BODY, 2));
        }
    // The display window: a sunken rim around black glass.
    for (int y = 37; y <= 68; y++)
        for (int x = 4; x <= 98; x++) {
            const bool rim = y == 37 || y == 68 || x == 4 || x == 98;
            if (!rim)
                pic.set(x, y, LCD);
            else if (y == 37 || x == 4)
                pic.set(x, y, WINDOW_DARK);
            else
                pic.set(x, y, WINDOW_LIGHT);
        }
    return pic;
}

// ---------------------------------------------------------------------------------------------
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
    write_png("icon_" + std::to_string(side) + ".png", side, draw_icon(side));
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
    write_text("window_icon_xpm.h", text);
}

// ---------------------------------------------------------------------------------------------

// The cell pictures must cover exactly the cell area.
void check_cell(const std::string& name, const Picture& pic) {
    for (int r = 0; r < CELL_H; r++)
        for (int k = 0; k < CELL_W; k++)
            if ((pic.get(k, r) == MASK) == in_cell(k, r)) {
                fail(name + ": pixel (" + std::to_string(k) + ", " + std::to_string(r) +
                     ") does not match the cell area");
                return;
            }
}

void write_cell(const std::string& name, const Picture& pic) {
    check_cell(name, pic);
    write_picture(name, pic);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--xpm") == 0) {
        out_dir = argv[2];
        write_xpm_icon(argv[3]);
        return failed ? 1 : 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--icons") == 0) {
        out_dir = argv[2];
        for (int i = 3; i < argc; i++)
            write_icon(argv[i]);
        return failed ? 1 : 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_data <data_src_dir> <out_dir>\n"
                             "       make_data --icons <out_dir> <size>...\n"
                             "       make_data --xpm <out_dir> <size>\n");
        return 2;
    }
    const std::string src_dir = argv[1];
    out_dir = argv[2];

    BdfFont bdf;
    if (!read_bdf(src_dir + "/misc-fixed-6x10.bdf", bdf))
        return 1;
    // English and Portuguese: code page 850.
    write_text_font("font_text", bdf, {{0x82, 0xE9}, {0xA0, 0xE1}, {0xA1, 0xED}, {0xC6, 0xE3}});
    // Slovak: ISO-8859-2.
    write_text_font("font_slovak", bdf,
                    {{0xA9, 0x160},
                     {0xB5, 0x13E},
                     {0xBB, 0x165},
                     {0xBE, 0x17E},
                     {0xE1, 0xE1},
                     {0xE8, 0x10D},
                     {0xE9, 0xE9},
                     {0xED, 0xED},
                     {0xF3, 0xF3}});
    write_clock_font();
    write_ruler_font();

    write_cell("cell_covered.bmp", cell_picture(covered_style()));
    for (int n = 1; n <= 6; n++)
        write_cell("cell_" + std::to_string(n) + ".bmp", number_cell(n));
    write_cell("cell_open.bmp", cell_picture(open_style()));
    write_cell("cell_hint.bmp", cell_picture(hint_style()));
    write_cell("cell_wrong_flag.bmp", wrong_flag_cell());
    write_cell("cell_flag.bmp", flag_cell());
    write_cell("cell_mine.bmp", mine_cell());

    write_picture("emblem_sk.bmp", slovak_emblem());
    write_picture("emblem_en.bmp", english_emblem());
    write_picture("emblem_pt.bmp", portuguese_emblem());
    write_picture("clock_frame.bmp", clock_frame());
    return failed ? 1 : 0;
}
