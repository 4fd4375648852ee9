// The picture in the window's WM_HINTS, which window managers and pagers that do not read
// _NET_WM_ICON show. The library draws it from an XPM, with a round trip to the X server for
// each of its colours. On a TrueColor visual each colour's pixel follows from the visual's masks
// alone, so the game draws the same picture itself, with no round trip.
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
// least half covered shows its colour, any other is masked out, as in the XPM. Each colour takes
// the pixel that the X server gives the XPM's "#RRGGBB" for it (XAllocColor on a TrueColor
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

// Takes over the library's setting of the window's defaults (title, class and hints), which it
// does when allegro_init creates the window and again whenever a screen is closed: on a
// TrueColor visual the hints get the game's own picture, on any other the library's XPM. Call
// before allegro_init.
void install_hints_icon();
