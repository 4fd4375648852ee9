#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "state/settings.h"

namespace {

void set_up(int32_t side) {
    difficulty = DIFFICULTY_CUSTOM;
    board_side = side;
    mine_count = 2;
    new_board();
    place_board(board_side);
}

// A point that no grid position covers: the hit test visits all 784 positions.
void BM_CellAtMiss(benchmark::State& state) {
    set_up(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(cell_at(5, 5));
}
BENCHMARK(BM_CellAtMiss);

// The centre cell of a side-14 board, about halfway through the scan.
void BM_CellAtCentre(benchmark::State& state) {
    set_up(14);
    const Position centre = cell_corner(13, 13);
    for (auto _ : state)
        benchmark::DoNotOptimize(cell_at(centre.x + 10, centre.y + 11));
}
BENCHMARK(BM_CellAtCentre);

void BM_NewBoardSide14(benchmark::State& state) {
    for (auto _ : state) {
        difficulty = DIFFICULTY_CUSTOM;
        board_side = 14;
        mine_count = 383;
        new_board();
        benchmark::DoNotOptimize(board.cell_count);
    }
}
BENCHMARK(BM_NewBoardSide14);

} // namespace
