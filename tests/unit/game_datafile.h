// The built lorvenk.dat, loaded once per test program into the game's `datafile`, and a
// memory bitmap standing in for the screen.
#pragma once

#include <allegro.h>

#include "headless_allegro.h"
#include "services/datafile.h"

inline DATAFILE* load_game_datafile() {
    start_headless_allegro();
    if (datafile == nullptr)
        datafile = load_datafile(LORVENK_DAT_PATH);
    return datafile;
}

// Points `screen` at an 800 x 600 memory bitmap for the lifetime of the object.
class MemoryScreen {
  public:
    MemoryScreen() : saved(screen), bitmap(started_bitmap()) { screen = bitmap; }
    ~MemoryScreen() {
        screen = saved;
        destroy_bitmap(bitmap);
    }
    MemoryScreen(const MemoryScreen&) = delete;
    MemoryScreen& operator=(const MemoryScreen&) = delete;
    BITMAP* get() const { return bitmap; }

  private:
    static BITMAP* started_bitmap() {
        start_headless_allegro();
        return create_bitmap(800, 600);
    }
    BITMAP* saved;
    BITMAP* bitmap;
};

// Whether two bitmaps hold the same pixels in the box (x, y, w, h).
inline bool same_pixels(BITMAP* a, BITMAP* b, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            if (getpixel(a, column, row) != getpixel(b, column, row))
                return false;
    return true;
}
