// Boards that need no guessing: mines laid so that the first click opens an empty region and
// the whole board can be solved from there by deduction alone (the solver of mine_solver.h
// clears it). The layout starts at random; where the solver stalls, mines are moved between
// the covered cells at the edge of what is known and the cells further off, so that the
// stalled number's covered cells become all clear or all mines, and the solver goes on (a
// pocket of covered cells walled in by mines is filled or emptied through known cells, once
// a few fresh layouts have failed). Once it is through, it runs again from the click on the
// board as it now is, and the board is taken when it gets through without a move. Every draw
// comes from rand(), so a seed gives its board.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "board/board_cells.h"

// The search is bounded by work (the solver's units, the same on every machine, so that a
// seed always gives the same board) and, in the game, by a moment on the clock as well.
struct GuessFreeLimits {
    int64_t work = 0;
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// About 40 ms of the largest boards' search on the machines the game is built on, well inside
// the 100 ms a first click may take; the clock's bound holds a slow or busy machine to those.
constexpr int64_t GUESS_FREE_WORK = 1000000;
// The bound of a first click in the game.
constexpr std::chrono::milliseconds GUESS_FREE_TIME{100};

struct GuessFreeResult {
    bool found = false;   // false: no such board within the limits; `mine_at` means nothing
    int layouts = 0;      // random layouts drawn
    int moves = 0;        // times the solver stalled and mines were moved
    int pocket_moves = 0; // of those, moves into or out of a pocket walled in by mines
    int64_t work = 0;     // the solver's units spent
};

// Lays `mines` mines on the board of `cells` (a flag per cell in `mine_at`), none on `click`
// or its neighbours, such that the solver clears the board from the click with no guess.
GuessFreeResult lay_guess_free(const BoardCells& cells, int click, int32_t mines,
                               bool (&mine_at)[MAX_BOARD_CELLS], const GuessFreeLimits& limits);
