// Laying a board that needs no guess at the first click, as the game does: the same bounds
// (the work limit and 100 ms on the clock), a fresh seed for every board. Each run lays the
// same boards (seeds 1 ..), so runs compare; the counters give the median, the 99th
// percentile and the longest time in microseconds, and the share of boards found in time
// (the others fall back to an ordinary board).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "board/board_cells.h"
#include "board/guess_free.h"

namespace {

constexpr int BOARDS = 1000;

void BM_LayGuessFree(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int mines = static_cast<int>(state.range(1));
    const bool corner = state.range(2) != 0;
    BoardCells cells;
    cells.build(side);
    const int click = corner ? 0 : cells.index_of({row_first(side, side - 1) + side - 1, side - 1});

    std::vector<double> times;
    times.reserve(BOARDS);
    int found = 0;
    unsigned seed = 0;
    for (auto _ : state) {
        std::srand(++seed);
        bool mine_at[MAX_BOARD_CELLS];
        const auto start = std::chrono::steady_clock::now();
        GuessFreeLimits limits;
        limits.work = GUESS_FREE_WORK;
        limits.deadline = start + GUESS_FREE_TIME;
        const GuessFreeResult result = lay_guess_free(cells, click, mines, mine_at, limits);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1e6);
        found += result.found ? 1 : 0;
        benchmark::DoNotOptimize(mine_at);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    state.counters["median_us"] = times[n / 2];
    state.counters["p99_us"] = times[std::min(n - 1, n * 99 / 100)];
    state.counters["max_us"] = times[n - 1];
    state.counters["found_%"] = 100.0 * found / static_cast<double>(n);
}

// Easy, Medium and Hard; side 14 (547 cells) at 20, 25 and 30 % and, beyond, at 35 and 45 %;
// each from the centre and from a corner.
void boards(benchmark::internal::Benchmark* b) {
    for (const auto& [side, mines] :
         {std::pair{5, 10}, std::pair{10, 50}, std::pair{13, 100}, std::pair{14, 109},
          std::pair{14, 136}, std::pair{14, 164}, std::pair{14, 191}, std::pair{14, 246}})
        for (const int corner : {0, 1})
            b->Args({side, mines, corner});
}
BENCHMARK(BM_LayGuessFree)
    ->Apply(boards)
    ->ArgNames({"side", "mines", "corner"})
    ->Iterations(BOARDS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Up to which density each side finds such boards: 100 boards of every side at 10 to 70 % of
// its cells, the first click alternately at the centre and at a corner.
void BM_GuessFreeDensity(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int percent = static_cast<int>(state.range(1));
    BoardCells cells;
    cells.build(side);
    const int mines = std::max(2, cells.count * percent / 100);
    const int clicks[2] = {cells.index_of({row_first(side, side - 1) + side - 1, side - 1}), 0};

    std::vector<double> times;
    int found = 0;
    unsigned seed = 0;
    for (auto _ : state) {
        std::srand(++seed);
        bool mine_at[MAX_BOARD_CELLS];
        const auto start = std::chrono::steady_clock::now();
        GuessFreeLimits limits;
        limits.work = GUESS_FREE_WORK;
        limits.deadline = start + GUESS_FREE_TIME;
        const GuessFreeResult result =
            lay_guess_free(cells, clicks[seed % 2], mines, mine_at, limits);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1e6);
        found += result.found ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    state.counters["mines"] = mines;
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["max_us"] = times.back();
    state.counters["found_%"] = 100.0 * found / static_cast<double>(times.size());
}
BENCHMARK(BM_GuessFreeDensity)
    ->ArgsProduct({benchmark::CreateDenseRange(2, 14, 1), {10, 20, 30, 40, 50, 60, 70}})
    ->ArgNames({"side", "percent"})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
