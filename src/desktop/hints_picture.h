// The picture in a window's WM_HINTS, which window managers and pagers that do not read
// _NET_WM_ICON show, worked out for a TrueColor visual without asking the X server: each
// colour's pixel follows from the visual's masks alone.
#pragma once

#include <span>
#include <vector>

// An icon as _NET_WM_ICON holds it: width, height, then one 0xAARRGGBB value a pixel.
using ArgbIcon = std::span<const unsigned long>;

// What a TrueColor visual's pixels are made of.
struct TrueColour {
    unsigned long red_mask = 0;
    unsigned long green_mask = 0;
    unsigned long blue_mask = 0;
    int bits_per_rgb = 8; // the precision of the colours the server holds
};

// The picture for WM_HINTS in a TrueColor visual's pixels and its mask, row by row: a pixel at
// least half covered shows its colour, any other is masked out, as in an XPM. Each colour takes
// the pixel that the X server gives an XPM's "#RRGGBB" for it (XAllocColor on a TrueColor
// visual, as seen at depths 15, 16, 24 and 30): in each channel the nearest of the mask's
// levels, the levels and the colour both held at the visual's bits per RGB value, the lower of
// two as near. Empty when `icon` is not a whole icon.
struct HintsPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    std::vector<bool> shown;
};
HintsPicture hints_picture(const ArgbIcon& icon, const TrueColour& visual);
