// The built datafile loaded headless, with its pictures in the screen's 5-6-5 layout.
#include <allegro.h>

#include <cerrno>

#include "x_session.h"

namespace e2e {

DATAFILE* reference_datafile() {
    static DATAFILE* loaded = [] {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            return static_cast<DATAFILE*>(nullptr);
        set_color_depth(16);
        // Without a display the library puts red in the low bits; the game's screen has it
        // in the high bits, and pictures are converted to this layout as they load.
        _rgb_r_shift_16 = 11;
        _rgb_g_shift_16 = 5;
        _rgb_b_shift_16 = 0;
        return load_datafile(LORVENK_DAT_PATH);
    }();
    return loaded;
}

} // namespace e2e
