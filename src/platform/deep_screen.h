// A 32-bit screen for a large window. On a display whose pixels are 8-8-8 bits of red, green and
// blue in 32 (the usual depth-24 server), a 32-bit screen is the very image the library shows:
// it keeps no screen of its own beside it and changes no colours on each update. A 16-bit
// screen there costs a second buffer and a conversion of every pixel drawn, which for a window
// of 2400 x 1800 means megabytes of new memory touched and millions of pixels changed before
// the first picture shows.
#pragma once

#include <cstdint>

// After allegro_init: whether the display's pixels are laid out as the library's own 32-bit
// ones (TrueColor, red 0xFF0000, green 0xFF00, blue 0xFF, 32 bits a pixel).
bool display_takes_library_32_bit_pixels();

// How many 16-bit pixels there are: the size of a conversion table.
constexpr int PIXELS_16 = 65536;

// Fills `shown` with the 32-bit pixel the library shows for each 16-bit pixel (5-6-5, red
// high) of a 16-bit screen on such a display: its own conversion, read off it. Only while the
// screen is a 32-bit one, when the library holds no conversion of its own; false otherwise.
bool library_16_to_32_conversion(uint32_t* shown);
