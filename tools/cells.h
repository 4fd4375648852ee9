// The cell pictures: 20 x 22, pointy top, covered, open, numbered, hinted, flagged and mined.
#pragma once

#include <string>

#include "artwork.h"

constexpr int CELL_W = 20;
constexpr int CELL_H = 22;

enum Edge {
    EDGE_LEFT,
    EDGE_TOP_LEFT,
    EDGE_TOP_RIGHT,
    EDGE_RIGHT,
    EDGE_BOTTOM_RIGHT,
    EDGE_BOTTOM_LEFT
};

constexpr Rgb CELL_OUTLINE{46, 56, 58};

// Colours of a cell face: the face itself and, per edge, the two bevel rings inside the
// outline (outer ring first).
struct CellStyle {
    Rgb face;
    Rgb bevel[6][2];
};

constexpr Rgb FLAG_CLOTH{214, 36, 28};
constexpr Rgb FLAG_CLOTH_SHADE{150, 20, 16};
constexpr Rgb FLAG_POLE{44, 36, 30};

CellStyle covered_style();
CellStyle hint_style();
CellStyle open_style();
Picture cell_picture(const CellStyle& style);
Picture number_cell(int n);
Picture flag_cell();
Picture wrong_flag_cell();
Picture mine_cell();

// Writes a cell picture, which must cover exactly the cell area.
void write_cell(const std::string& name, const Picture& pic);
