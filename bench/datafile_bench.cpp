#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "services/datafile.h"

namespace {

// The datafile as start-up reads it: the bytes checked, then loaded by the library and its
// objects checked.
void BM_LoadCheckedDatafile(benchmark::State& state) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    std::string damage;
    for (auto _ : state) {
        DATAFILE* data = load_checked_datafile(LORVENK_DAT_PATH, damage);
        if (data == nullptr) {
            state.SkipWithError("lorvenk.dat couldn't be loaded");
            return;
        }
        unload_datafile(data);
    }
}
BENCHMARK(BM_LoadCheckedDatafile)->Unit(benchmark::kMicrosecond);

} // namespace
