#include "cells.h"

#include <algorithm>
#include <vector>

// Cell pictures: 20 x 22, pointy top. Column k covers rows d .. 21 - d, d = |k - 10| / 2;
// everything else stays MASK. Neighbouring cells share the outermost pixels of their slanted
// edges, so every picture gives its outermost ring the same outline colour.

int cell_inset(int k) {
    return (k < 10 ? 10 - k : k - 10) / 2;
}

bool in_cell(int k, int r) {
    return k >= 0 && k < CELL_W && r >= cell_inset(k) && r <= CELL_H - 1 - cell_inset(k);
}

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
