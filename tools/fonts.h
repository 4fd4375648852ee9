// The datafile's four fonts: the two text fonts from the misc-fixed 6x10 BDF, the clock's
// seven segments and the ruler's small digits.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "artwork.h"

struct BdfFont {
    int ascent = 0;
    std::map<int, Glyph> glyphs; // by Unicode code point, each in a 6 x 10 cell
};

bool read_bdf(const std::string& path, BdfFont& font);
// Printable ASCII plus the given (byte, Unicode) glyphs of an 8-bit code page.
void write_text_font(const std::string& base, const BdfFont& bdf,
                     const std::vector<std::pair<int, int>>& extra);
void write_clock_font();
void write_ruler_font();
