/*
 * Sets up and tears down the global datafile and Allegro's global font; the colour depth comes
 * before the load because Allegro converts bitmaps to the current depth while reading them.
 */
#include "loaded_game_data.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

#include "services/datafile.h"

LoadedGameData::LoadedGameData(benchmark::State& state) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    datafile = load_datafile(LORVENK_DAT_PATH);
    if (datafile == nullptr) {
        state.SkipWithError("lorvenk.dat couldn't be loaded");
        return;
    }
    font = datafile_font(LV_FONT_TEXT_TXT);
    loaded_ = true;
}

LoadedGameData::~LoadedGameData() {
    if (datafile != nullptr)
        unload_datafile(datafile);
    datafile = nullptr;
}
