/*
 * Times full redraws without a display: the library starts with no system driver, and the global
 * screen points at an 800 x 600 bitmap while the timed loop runs. Datafile, menu and board are
 * prepared before that loop.
 */
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>

#include "board/board.h"
#include "board/board_geometry.h"
#include "frame/game_screen.h"
#include "services/datafile.h"
#include "state/settings.h"
#include "ui/main_menu.h"
#include "view/board_view.h"

namespace {

// The whole game screen of a side-14 board, drawn on a memory bitmap standing in for the
// screen.
void BM_DrawGameScreenSide14(benchmark::State& state) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // The colour depth must be set before the load, because the library converts bitmaps to the
    // current depth as it reads them.
    set_color_depth(16);
    datafile = load_datafile(LORVENK_DAT_PATH);
    if (datafile == nullptr) {
        state.SkipWithError("lorvenk.dat couldn't be loaded");
        return;
    }
    font = datafile_font(LV_FONT_TEXT_TXT);
    if (!build_menu()) {
        state.SkipWithError("the buttons couldn't be built");
        return;
    }
    BITMAP* memory_screen = create_bitmap(800, 600);
    BITMAP* real_screen = screen;
    screen = memory_screen;
    difficulty = DIFFICULTY_CUSTOM;
    board_side = 14;
    mine_count = 100;
    new_board();
    place_board(board_side);
    for (auto _ : state) {
        draw_game_screen();
        benchmark::ClobberMemory();
    }
    // The library's own screen goes back first, so that the global never points at a destroyed
    // bitmap.
    screen = real_screen;
    destroy_bitmap(memory_screen);
    unload_datafile(datafile);
    datafile = nullptr;
}
BENCHMARK(BM_DrawGameScreenSide14)->Unit(benchmark::kMicrosecond);

} // namespace
