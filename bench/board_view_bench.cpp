/*
 * Times repeated redraws of one fixed game screen: the menu and a side-14 board with 100 mines are
 * set up once before the loop, so only the drawing is measured.
 */
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "frame/game_screen.h"
#include "state/settings.h"
#include "ui/main_menu.h"
#include "view/board_view.h"

#include "loaded_game_data.h"

namespace {

// The whole game screen of a side-14 board, drawn on a memory bitmap standing in for the
// screen.
void BM_DrawGameScreenSide14(benchmark::State& state) {
    const LoadedGameData game_data(state);
    if (!game_data.loaded())
        return;
    if (!build_menu()) {
        state.SkipWithError("the buttons couldn't be built");
        return;
    }
    BITMAP* memory_screen = create_bitmap(800, 600);
    // Both early returns come before this swap, so they have no screen pointer to restore.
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
    // Restored before the bitmap is destroyed, so the global screen isn't left pointing at freed
    // memory.
    screen = real_screen;
    destroy_bitmap(memory_screen);
}
BENCHMARK(BM_DrawGameScreenSide14)->Unit(benchmark::kMicrosecond);

} // namespace
