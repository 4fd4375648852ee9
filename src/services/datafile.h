// lorvenk.dat, loaded at start-up and used by index for the whole run.
#pragma once

#include <allegro.h>
#include <cstddef>
#include <string>

#include "lorvenk_index.h" // written by dat -h when the datafile is built

constexpr const char* DATAFILE_NAME = "lorvenk.dat";
// Far above the game's own datafile (about 33 KB): anything larger is not ours.
constexpr size_t DATAFILE_SIZE_LIMIT = size_t{1} << 20;

// Where the game draws two of the datafile's pictures, which the load checks them against: the
// area of an emblem copied onto a language button, and the place of the picture behind the
// clock.
constexpr int EMBLEM_WIDTH = 26;
constexpr int EMBLEM_HEIGHT = 16;
constexpr int CLOCK_FRAME_X = 342;
constexpr int CLOCK_FRAME_Y = 2;

extern DATAFILE* datafile;

inline BITMAP* datafile_bitmap(int index) {
    return static_cast<BITMAP*>(datafile[index].dat);
}
inline FONT* datafile_font(int index) {
    return static_cast<FONT*>(datafile[index].dat);
}

// Loads the datafile at `path`, its bytes checked first so that a damaged file never reaches
// the library, and the loaded objects checked after: exactly the objects the game uses, each
// of its kind and size. Returns nullptr when it is missing or unfit; `damage` then says what
// is wrong with it, or stays empty when it is missing or cannot be read at all. Only the bytes
// the file holds are read, and nothing over DATAFILE_SIZE_LIMIT. `read_error`, when given,
// receives the system's reason (an errno value) when the file could not be opened or read,
// ENOMEM when there was no memory to read it into, and 0 otherwise.
DATAFILE* load_checked_datafile(const char* path, std::string& damage, int* read_error = nullptr);

// What the loaded `data` lacks for the game, or an empty text when it serves.
std::string check_loaded_datafile(const DATAFILE* data);
