// lorvenk.dat, loaded at start-up and used by index for the whole run.
#pragma once

#include <allegro.h>

#include "lorvenk_index.h" // written by dat -h when the datafile is built

extern DATAFILE* datafile;

inline BITMAP* datafile_bitmap(int index) {
    return static_cast<BITMAP*>(datafile[index].dat);
}
inline FONT* datafile_font(int index) {
    return static_cast<FONT*>(datafile[index].dat);
}
