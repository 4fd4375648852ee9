// How the library lays out the red, green and blue of a 16-bit pixel: set by set_gfx_mode
// for the screen it opens, and used by makecol and by every picture loaded or converted.
#pragma once

struct PixelLayout16 {
    int red_shift;
    int green_shift;
    int blue_shift;
};

PixelLayout16 library_pixel_layout_16();

// Tells the library to lay 16-bit pixels out as `layout` from now on (pictures loaded
// afterwards follow it).
void set_library_pixel_layout_16(PixelLayout16 layout);
