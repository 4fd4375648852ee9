// The logic tick and mine laying; a logic tick has 20 ms, shared with the frame's drawing.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/rules.h"
#include "state/settings.h"

namespace {

// The mouse as the ticks below see it: the rules are timed, not the reading of the mouse.
MouseSample mouse{0, 0, 0};

void start_board(int32_t level, int32_t side, int32_t mines) {
    difficulty = level;
    board_side = side;
    mine_count = mines;
    new_board();
    place_board(board_side);
    change_queue.clear();
    reset_pointer_state();
    hint_keep = false;
    seed_pending = false; // the benchmarks seed the generator themselves
}

void point_at(Position cell) {
    const Position corner = cell_corner(cell.x, cell.y);
    mouse.x = corner.x + 10;
    mouse.y = corner.y + 11;
}

void tick(int buttons) {
    mouse.buttons = buttons;
    process_tick(mouse);
}

// The common tick: no button, the pointer resting on a covered cell of the largest board.
void BM_TickOverCoveredCell(benchmark::State& state) {
    start_board(DIFFICULTY_CUSTOM, 14, 100);
    std::srand(1);
    lay_mines(0, 13);
    const Position cell{static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
    if (board.view[cell.x][cell.y] != CELL_COVERED) {
        state.SkipWithError("the cell is not covered");
        return;
    }
    point_at(cell);
    mouse.buttons = 0;
    for (auto _ : state) {
        process_tick(mouse);
        benchmark::DoNotOptimize(board.view);
    }
    if (!change_queue.empty())
        state.SkipWithError("a resting pointer changed the view");
}
BENCHMARK(BM_TickOverCoveredCell)->Args({13, 0})->Args({13, 13})->Args({20, 26});

// The worst tick: the first release on a side-14 board with two mines lays them, floods all
// 545 clear cells (each recounting the 784 view codes) and wins.
void BM_FirstClickFloodsToAWin(benchmark::State& state) {
    const Position click{13, 0};
    auto prepare = [&click](unsigned seed) {
        start_board(DIFFICULTY_CUSTOM, 14, 2);
        std::srand(seed);
        point_at(click);
        tick(1); // pressed
        change_queue.clear();
    };
    // A seed whose two mines leave the click in one empty region with every clear cell.
    unsigned seed = 0;
    for (unsigned s = 1; s < 100 && seed == 0; ++s) {
        prepare(s);
        tick(0);
        if (board.game_running == 0 && board.revealed_count == board.cell_count - 2)
            seed = s;
    }
    if (seed == 0) {
        state.SkipWithError("no seed floods the board");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare(seed);
        state.ResumeTiming();
        tick(0);
    }
    if (board.game_running != 0 || board.revealed_count != 545)
        state.SkipWithError("the click did not win");
}
BENCHMARK(BM_FirstClickFloodsToAWin)->Unit(benchmark::kMicrosecond);

// Laying the 100 mines of the hard board and numbering its 469 cells.
void BM_LayMinesHard(benchmark::State& state) {
    std::srand(7);
    for (auto _ : state) {
        state.PauseTiming();
        start_board(DIFFICULTY_HARD, 0, 0);
        state.ResumeTiming();
        lay_mines(12, 12);
        benchmark::DoNotOptimize(board.content);
    }
    if (mine_count != 100)
        state.SkipWithError("not the hard board");
}
BENCHMARK(BM_LayMinesHard)->Unit(benchmark::kMicrosecond);

} // namespace
