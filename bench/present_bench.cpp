#include <allegro.h>
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "services/game_picture.h"
#include "state/settings.h"
#include "state/timers.h"
#include "view/board_view.h"
#include "view/colour.h"
#include "view/status_display.h"

#include "loaded_game_data.h"

namespace {

// The present step at scale k (the benchmark's argument) onto a memory bitmap of 800 k x
// 600 k standing in for the screen: what the game's process spends; the window system's own
// copy to the display comes on top.
struct ScaledBench {
    explicit ScaledBench(benchmark::State& state)
        : k(static_cast<int>(state.range(0))), game_data(state) {
        if (!game_data.loaded())
            return;
        real_screen = screen;
        memory_screen = create_bitmap(800 * k, 600 * k);
        screen = memory_screen;
        if (memory_screen == nullptr || !enlarge_picture(k)) {
            state.SkipWithError("no memory for the scaled picture");
            return;
        }
        ready = true;
    }
    ~ScaledBench() {
        drop_enlarged_picture();
        screen = real_screen;
        if (memory_screen != nullptr)
            destroy_bitmap(memory_screen);
    }
    int k;
    LoadedGameData game_data; // unloaded after the rest is undone
    BITMAP* real_screen = nullptr;
    BITMAP* memory_screen = nullptr;
    bool ready = false;
};

// Every pixel changed: the whole picture in another colour each time.
void BM_PresentWholePicture(benchmark::State& state) {
    ScaledBench bench(state);
    if (!bench.ready)
        return;
    int frame = 0;
    for (auto _ : state) {
        clear_to_color(game_picture(), ++frame % 2 != 0 ? BACKGROUND_COLOUR : LCD_LIT_COLOUR);
        present_picture();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PresentWholePicture)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A frame of a game under way: the clock moves on and a few cells open. The drawing is
// measured with it; BM_DrawTypicalFrameOnly below is the drawing alone.
void typical_frame(int frame) {
    game_clock.store(frame);
    shown_time = frame;
    draw_status();
    for (int i = 0; i < 3; ++i)
        draw_cell(5 + (frame + i) % 10, 10, frame % 2 != 0 ? CELL_OPEN + 1 : CELL_COVERED);
}

void set_up_board() {
    difficulty = DIFFICULTY_MEDIUM;
    new_board();
    place_board(board_side);
    board.mines_laid = true;
    board.game_running = 1;
    clear_to_color(game_picture(), BACKGROUND_COLOUR);
    reset_status();
}

void BM_PresentTypicalFrame(benchmark::State& state) {
    ScaledBench bench(state);
    if (!bench.ready)
        return;
    set_up_board();
    present_picture();
    int frame = 0;
    for (auto _ : state) {
        typical_frame(++frame);
        present_picture();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentTypicalFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DrawTypicalFrameOnly(benchmark::State& state) {
    ScaledBench bench(state);
    if (!bench.ready)
        return;
    set_up_board();
    int frame = 0;
    for (auto _ : state) {
        typical_frame(++frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTypicalFrameOnly)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A frame that draws nothing: what the present step costs an idle game.
void BM_PresentNothingDrawn(benchmark::State& state) {
    ScaledBench bench(state);
    if (!bench.ready)
        return;
    for (auto _ : state) {
        present_picture();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentNothingDrawn)->Arg(2)->Arg(3)->Unit(benchmark::kNanosecond);

} // namespace
