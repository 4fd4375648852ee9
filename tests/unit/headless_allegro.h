// The library without a display, for drawing on memory bitmaps in 16-bit colour.
#pragma once

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

// Starts the library once per test program. The 16-bit layout is set to the screen's
// (red in the high bits), so that loaded pictures and raw 5-6-5 constants agree.
inline void start_headless_allegro() {
    static const bool started = [] {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(16);
        _rgb_r_shift_16 = 11;
        _rgb_g_shift_16 = 5;
        _rgb_b_shift_16 = 0;
        return true;
    }();
    (void)started;
}
