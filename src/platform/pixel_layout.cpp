/*
 * Reads and writes the library's global 16-bit shifts; with a red shift of 11, full red (31) is
 * 0xF800.
 */
#include "pixel_layout.h"

#include <allegro.h>

PixelLayout16 library_pixel_layout_16() {
    return PixelLayout16{_rgb_r_shift_16, _rgb_g_shift_16, _rgb_b_shift_16};
}

void set_library_pixel_layout_16(PixelLayout16 layout) {
    _rgb_r_shift_16 = layout.red_shift;
    _rgb_g_shift_16 = layout.green_shift;
    _rgb_b_shift_16 = layout.blue_shift;
}
