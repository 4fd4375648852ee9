/*
 * Checks the display's pixel format against the library's X state, and reads off the library's
 * 16-to-32 conversion by running its own blitter over every 16-bit value once.
 */
#include "deep_screen.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <vector>
#include <xalleg.h>

bool display_takes_library_32_bit_pixels() {
    Display* display = _xwin.display;
    const Visual* visual = _xwin.visual;
    if (display == nullptr || visual == nullptr || visual->c_class != TrueColor ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool four_bytes = false;
    // Depth counts the bits in use, not the storage: a depth of 24 may be packed in 24 bits a
    // pixel or padded to 32.
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == _xwin.window_depth)
            four_bytes = formats[i].bits_per_pixel == 32;
    if (formats != nullptr)
        XFree(formats);
    return four_bytes;
}

bool library_16_to_32_conversion(uint32_t* shown) {
    // The library keeps one conversion at a time: it must not hold one for its screen now.
    if (screen == nullptr || bitmap_color_depth(screen) != 32)
        return false;
    COLORCONV_BLITTER_FUNC* convert = _get_colorconv_blitter(16, 32);
    if (convert == nullptr)
        return false;
    std::vector<uint16_t> every(PIXELS_16);
    for (int p = 0; p < PIXELS_16; ++p)
        every[static_cast<size_t>(p)] = static_cast<uint16_t>(p);
    // The values lie in order as 256 rows of 256, so pixel p ends in shown[p]: 0x1234 is row 0x12,
    // column 0x34. The pitches are in bytes.
    GRAPHICS_RECT from{256, 256, 256 * 2, every.data()};
    GRAPHICS_RECT to{256, 256, 256 * 4, shown};
    convert(&from, &to);
    _release_colorconv_blitter(convert);
    return true;
}
