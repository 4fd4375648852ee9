// Draws the pictures and font sheets that make up lorvenk.dat.
//
//   make_data <data_src_dir> <out_dir>
//   make_data --icons <out_dir> <size>...
//   make_data --xpm <out_dir> <size>
//
// Writes 24-bit BMPs for the pictures, and for each font an 8-bit glyph-grid BMP with a .txt
// script that puts its glyphs at their character codes; Allegro's dat tool packs them
// (data/pack_datafile.cmake). The text fonts come from data/misc-fixed-6x10.bdf, with a glyph
// for every printable byte of their code pages (the game's own table, src/state/code_page);
// everything else is drawn here. Only integer arithmetic and correctly rounded floating-point
// operations are used, so the same sources always give the same bytes. With --icons it draws the
// desktop icons instead, one PNG for each size (icon_32.png, ...); with --xpm the window icon, as a
// header for the game (window_icon_xpm.h).
//
// The pieces: artwork (colours, pictures, glyphs and the files dat reads), cells (cells and
// numbers), emblems (language emblems and the stopwatch), fonts, icons.

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "artwork.h"
#include "cells.h"
#include "emblems.h"
#include "fonts.h"
#include "icons.h"
#include "state/code_page.h"

namespace {

// The upper half of the code page of `lang`'s texts: (byte, Unicode) for each printable byte.
// English and Portuguese share code page 850, Slovak has ISO-8859-2.
std::vector<std::pair<int, int>> code_page_glyphs(Language lang) {
    std::vector<std::pair<int, int>> glyphs;
    for (int byte = 0x80; byte <= 0xFF; byte++)
        if (const int unicode = code_page_character(lang, byte); unicode != 0)
            glyphs.emplace_back(byte, unicode);
    return glyphs;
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
    // The two text fonts: every printable character of the languages' code pages, at its byte.
    write_text_font("font_text", bdf, code_page_glyphs(LANG_PORTUGUESE));
    write_text_font("font_slovak", bdf, code_page_glyphs(LANG_SLOVAK));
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
