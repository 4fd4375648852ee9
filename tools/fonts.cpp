/*
 * Builds the text, clock and ruler fonts and hands each to write_font. The text font takes its
 * glyphs from a BdfFont, which read_bdf must have filled before write_text_font looks codes up in
 * it. The clock digits are put together from segments and the ruler digits from rows of text, so
 * those two need no input file. Problems are reported through fail.
 */
#include "fonts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Text fonts, from the misc-fixed 6x10 BDF subset in data/

constexpr int TEXT_W = 6;
constexpr int TEXT_H = 10;

// Returns false if the file cannot be opened or a glyph leaves the cell; in the second case the
// font has still been filled. FONT_ASCENT must come before the first bitmap, because each row is
// placed by it.
bool read_bdf(const std::string& path, BdfFont& font) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        fail("cannot read " + path);
        return false;
    }
    char line[256];
    int encoding = -1;
    int bbx_w = 0, bbx_h = 0, bbx_x = 0, bbx_y = 0;
    // Doubles as the parser's state: -1 between bitmaps, otherwise the number of the next bitmap
    // row.
    int bitmap_row = -1;
    Glyph glyph;
    bool ok = true;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (bitmap_row >= 0) {
            if (std::strncmp(line, "ENDCHAR", 7) == 0) {
                // BDF gives glyphs outside the standard encoding the code -1; they are dropped.
                if (encoding >= 0)
                    font.glyphs[encoding] = glyph;
                bitmap_row = -1;
                continue;
            }
            const unsigned long bits = std::strtoul(line, nullptr, 16);
            // Rows are padded to whole bytes with the leftmost pixel in the highest bit: a width
            // of 6 gives one byte, and x = 0 tests bit 7.
            const int bytes = (bbx_w + 7) / 8;
            // Turns baseline coordinates into cell rows. With an ascent of 8, a box 10 high
            // starting at -2 has its first row at 8 - (-2 + 10) = 0.
            const int top = font.ascent - (bbx_y + bbx_h) + bitmap_row;
            for (int x = 0; x < bbx_w; x++)
                if (bits & (1UL << (bytes * 8 - 1 - x))) {
                    // Glyph::set silently ignores pixels outside the cell, so the overflow has to
                    // be noted here.
                    if (x + bbx_x < 0 || x + bbx_x >= TEXT_W || top < 0 || top >= TEXT_H)
                        ok = false;
                    glyph.set(x + bbx_x, top);
                }
            bitmap_row++;
        } else if (std::sscanf(line, "FONT_ASCENT %d", &font.ascent) == 1) {
        } else if (std::sscanf(line, "ENCODING %d", &encoding) == 1) {
        } else if (std::sscanf(line, "BBX %d %d %d %d", &bbx_w, &bbx_h, &bbx_x, &bbx_y) == 4) {
        } else if (std::strncmp(line, "BITMAP", 6) == 0) {
            // Starts empty, so no ink carries over from the previous glyph.
            glyph = Glyph(TEXT_W, TEXT_H);
            bitmap_row = 0;
        }
    }
    std::fclose(file);
    if (!ok)
        fail(path + ": a glyph does not fit a 6 x 10 cell");
    return ok;
}

// Printable ASCII plus the given (byte, Unicode) glyphs of an 8-bit code page.
void write_text_font(const std::string& base, const BdfFont& bdf,
                     const std::vector<std::pair<int, int>>& extra) {
    std::vector<FontGlyph> glyphs;
    // A missing glyph is reported and skipped, so one run names all that are missing.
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
    // The byte is the glyph's place in the font; the Unicode value only finds its picture.
    for (auto [code, unicode] : extra)
        add(code, unicode);
    write_font(base, glyphs);
}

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
    // Start points lie left of or above end points, as the loops below count upwards.
    static const std::map<char, Line> lines = {
        {'a', {2, 2, 10, 2}},   {'b', {10, 2, 10, 11}}, {'c', {10, 11, 10, 19}},
        {'d', {2, 19, 10, 19}}, {'e', {2, 11, 2, 19}},  {'f', {2, 2, 2, 11}},
        {'g', {2, 11, 10, 11}},
    };
    // Throws for a letter outside a to g.
    const Line l = lines.at(segment);
    for (int across = -1; across <= 1; across++) {
        // The outer strokes are one pixel shorter at each end. Segment a covers columns 3 to 9 on
        // row 2, but 4 to 8 on rows 1 and 3.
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
    // Rows 4 to 9 lie between segment a, which ends on row 3, and segment g, which starts on row
    // 10.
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
    // Blank but of full width, so a space moves the text on as far as a digit does.
    glyphs.push_back({' ', Glyph(CLOCK_W, CLOCK_H)});
    // Columns 4 to 5 and 7 to 8; the single mark below takes 5 to 7. Both stay between the upright
    // segments, which leave columns 4 to 8 free.
    glyphs.push_back({'"', clock_tick({4, 7}, 2)});
    glyphs.push_back({'\'', clock_tick({5}, 3)});
    for (int d = 0; d < 10; d++)
        glyphs.push_back({'0' + d, clock_digit(digits[d])});
    write_font("font_clock", glyphs);
}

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
    // The offset of (1, 1) leaves a blank pixel on every side: 1 + 3 + 1 = 5 across and 1 + 5 + 1
    // = 7 down.
    for (int d = 0; d < 10; d++)
        glyphs.push_back({'0' + d, glyph_from_rows(5, 7, 1, 1,
                                                   {digits[d][0], digits[d][1], digits[d][2],
                                                    digits[d][3], digits[d][4]})});
    write_font("font_ruler", glyphs);
}
