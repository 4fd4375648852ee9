// The library started without a system at depth 16, and the game's datafile loaded as the
// game loads it, with its text font: what the benchmarks that draw start from.
#pragma once

#include <benchmark/benchmark.h>

// Loads on construction and unloads on destruction. When the datafile cannot be loaded the
// benchmark is skipped with an error and loaded() is false.
class LoadedGameData {
  public:
    explicit LoadedGameData(benchmark::State& state);
    ~LoadedGameData();
    LoadedGameData(const LoadedGameData&) = delete;
    LoadedGameData& operator=(const LoadedGameData&) = delete;

    bool loaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};
