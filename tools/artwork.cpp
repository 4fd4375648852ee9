/*
 * Turns pictures and glyphs held in memory into the BMP files and font scripts that the dat tool
 * reads. Each writer builds a complete byte vector, starting with the shared BMP header, and
 * passes it to write_file(), which puts it under out_dir. Fonts go one step further: the glyphs
 * are sorted by code, laid out on one sheet and described by a script in the same order. Errors do
 * not throw; fail() prints a message and sets a flag, so out_dir must be set before writing and
 * `failed` read afterwards.
 */
#include "artwork.h"

#include <algorithm>
#include <cstdio>

// A percent_b of 0 gives a and 100 gives b. Division drops the fraction: 10 and 20 at 25 percent
// give 1250 / 100 = 12.
Rgb mix(Rgb a, Rgb b, int percent_b) {
    auto blend = [percent_b](int x, int y) {
        return (x * (100 - percent_b) + y * percent_b) / 100;
    };
    return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b)};
}

// Glyph rows drawn as text: '#' is ink, anything else is paper.
Glyph glyph_from_rows(int w, int h, int left, int top, const std::vector<const char*>& rows) {
    Glyph g(w, h);
    // Each row ends at its own terminator, so rows may differ in length. Ink is shifted by (left,
    // top): with left 1 and top 3, a '#' in column 2 of row 1 lands at (3, 4).
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; rows[y][x] != '\0'; x++)
            if (rows[y][x] == '#')
                g.set(left + static_cast<int>(x), top + static_cast<int>(y));
    return g;
}

std::string out_dir;
// Nothing here clears it, so one error marks the whole run while later files are still attempted.
bool failed = false;

void fail(const std::string& message) {
    std::fprintf(stderr, "make_data: %s\n", message.c_str());
    failed = true;
}

// BMP fields are little-endian, so the low byte goes first whatever the host order: 0x1234 becomes
// 34 12.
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
    // Binary mode keeps newline bytes as they are, which matters for pixel data and also for
    // scripts sent through write_text().
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail("cannot write " + path);
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        fail("cannot write " + path);
    // Buffered bytes may reach the disk only at this point, so a full disk can show up here after
    // fwrite() has succeeded.
    if (std::fclose(file) != 0)
        fail("cannot write " + path);
}

void write_text(const std::string& name, const std::string& text) {
    write_file(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of an uncompressed bottom-up BMP.
std::vector<uint8_t> bmp_header(int w, int h, int bits, unsigned palette_bytes) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15
    // + 3) / 4 * 4 = 16. The writers must add the same padding, or the sizes in the header would
    // be wrong.
    const unsigned row_bytes = static_cast<unsigned>((w * bits / 8 + 3) / 4 * 4);
    // Pixels start after both headers and the palette: at 54 without one, at 1078 with 256 entries
    // of four bytes.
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

// Keeps the bits that survive in 5-6-5 format. (250, 3, 249) gives 31, 0, 31 and so counts as the
// mask; (247, 0, 255) gives 30 for red and does not.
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
    // The header has a positive height, which means bottom row first; each pixel is stored blue,
    // green, red.
    for (int y = pic.h - 1; y >= 0; y--) {
        size_t row_start = out.size();
        for (int x = 0; x < pic.w; x++) {
            const Rgb c = pic.get(x, y);
            out.push_back(static_cast<uint8_t>(c.b));
            out.push_back(static_cast<uint8_t>(c.g));
            out.push_back(static_cast<uint8_t>(c.r));
        }
        // Padding is counted from the start of the row, because the 54-byte header is itself no
        // multiple of four.
        while ((out.size() - row_start) % 4 != 0)
            out.push_back(0);
    }
    write_file(name, out);
}

// The glyph grid that dat reads: colour 255 above and left of every glyph cell, 0 paper,
// 1 ink. Glyphs follow each other left to right, sixteen to a row.
void write_glyph_sheet(const std::string& name, const std::vector<Glyph>& glyphs) {
    constexpr int PER_ROW = 16;
    // Needs at least one glyph, since the first one sets the cell size for the whole sheet.
    const int gw = glyphs.front().w;
    const int gh = glyphs.front().h;
    const int count = static_cast<int>(glyphs.size());
    const int columns = std::min(count, PER_ROW);
    const int rows = (count + PER_ROW - 1) / PER_ROW;
    // Each cell takes one extra pixel for the line before it, plus a closing line at the end.
    // Twenty 8x8 glyphs give 16 columns and 2 rows, so 16 * 9 + 1 = 145 by 2 * 9 + 1 = 19.
    const int w = columns * (gw + 1) + 1;
    const int h = rows * (gh + 1) + 1;
    // Starting with 255 everywhere leaves the grid lines in place and marks unused cells of the
    // last row as empty.
    std::vector<uint8_t> grid(static_cast<size_t>(w * h), 255);
    for (int i = 0; i < count; i++) {
        const Glyph& g = glyphs[static_cast<size_t>(i)];
        if (g.w != gw || g.h != gh) {
            fail(name + ": glyphs of different sizes");
            return;
        }
        // With 8x8 glyphs, number 17 is in column 1 of row 1, so its top-left pixel is at (10,
        // 10).
        const int left = i % PER_ROW * (gw + 1) + 1;
        const int top = i / PER_ROW * (gh + 1) + 1;
        for (int y = 0; y < gh; y++)
            for (int x = 0; x < gw; x++)
                grid[static_cast<size_t>((top + y) * w + left + x)] = g.get(x, y) ? 1 : 0;
    }
    std::vector<uint8_t> out = bmp_header(w, h, 8, 256 * 4);
    for (int i = 0; i < 256; i++) { // 0 black, 1 white, 255 yellow, the rest grey
        const int level = i == 1 ? 255 : i == 0 ? 0 : 128;
        // Palette entries are stored blue, green, red and a zero, so 0, 255, 255 is yellow.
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

// Writes <base>.bmp and the script <base>.txt that puts each glyph at its code; runs of
// consecutive codes share one line of the script.
void write_font(const std::string& base, std::vector<FontGlyph> glyphs) {
    // Sorting brings consecutive codes together. The vector is a copy, so the caller's order stays
    // as it was.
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
        // The first script line names the bitmap and later ones use "-" to go on reading the same
        // one. Codes 0x20, 0x21, 0x22 and 0xA0 give two lines, 0x20 0x22 and 0x20's successor
        // range 0xA0 0xA0.
        const std::string source = script.empty() ? base + ".bmp" : "-";
        std::snprintf(line, sizeof line, " 0x%02X 0x%02X\n", glyphs[i].code, glyphs[j].code);
        script += source + line;
        // Sheet order must follow the script's ranges, because glyphs are matched to codes by
        // position alone.
        for (size_t k = i; k <= j; k++)
            sheet.push_back(glyphs[k].glyph);
        i = j + 1;
    }
    write_glyph_sheet(base + ".bmp", sheet);
    write_text(base + ".txt", script);
}

// Paints the ink of rows of text ('#' = colour) with its top-left corner at (left, top).
void paint_rows(Picture& pic, int left, int top, const std::vector<const char*>& rows, Rgb c) {
    // Reads rows as glyph_from_rows() does, but leaves the picture unchanged wherever there is no
    // '#'.
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; rows[y][x] != '\0'; x++)
            if (rows[y][x] == '#')
                pic.set(left + static_cast<int>(x), top + static_cast<int>(y), c);
}
