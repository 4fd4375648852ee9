// A careful player's deductions: from the numbers shown, the mines already proved and the
// board's mine count, which covered cells are certainly clear and which certainly hold a
// mine. The solver is sound (a cell it calls clear holds no mine in any layout that fits what
// is shown) and strong:
// - one number: its covered neighbours are all clear, or all mines;
// - two numbers sharing covered neighbours: the subset and overlap rules;
// - the count of mines left: all clear, or all mines, or, with the frontier's layouts, which
//   share of the mines the covered cells away from every number can hold;
// - every layout of a small region of the frontier that fits its numbers.
// The solver knows only what it is told: the cells it has uncovered and their numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/board_cells.h"

// What the solver knows of a cell: covered, a proved mine, or uncovered with its number 0..6.
constexpr int8_t SEEN_COVERED = -1;
constexpr int8_t SEEN_MINE = -2;

// The rule that found a step's cells, cheapest first; RULE_NONE when no covered cell is
// certain: the player would have to guess.
enum SolverRule : uint8_t {
    RULE_NONE,
    RULE_SINGLE,
    RULE_PAIR,
    RULE_MINES_LEFT,
    RULE_ENUMERATION,
};

enum SolveOutcome : uint8_t {
    SOLVE_DONE,          // every clear cell is uncovered
    SOLVE_STUCK,         // some covered cell is clear, and nothing shown proves which
    SOLVE_CONTRADICTION, // a cell called clear holds a mine in the layout: never, if sound
};

// Regions of the frontier up to this many cells are enumerated, each within a number of
// search steps; a larger one is left to the other rules.
constexpr int MAX_ENUMERATED_CELLS = 48;
constexpr int64_t MAX_ENUMERATION_STEPS = 20000;

class MineSolver {
  public:
    MineSolver();
    ~MineSolver();
    MineSolver(const MineSolver&) = delete;
    MineSolver& operator=(const MineSolver&) = delete;

    // A board of `cells` holding `mines` mines, every cell covered. `cells` must outlive the
    // solver's use.
    void start(const BoardCells& cells, int32_t mines);

    // The covered `cell` is clear and shows `number`.
    void uncover(int cell, int number);
    // The covered `cell` holds a mine.
    void mark_mine(int cell);
    // A mine appeared (+1) or went (-1) beside the uncovered `cell`: its number changed.
    void renumber(int cell, int delta);

    // One step: the covered cells proved clear and proved mines by the cheapest rule that
    // proves any (listed in proved_clear() and proved_mines() until the next step). What the
    // solver knows of the cells does not change.
    SolverRule step();
    const std::vector<int16_t>& proved_clear() const { return proved_clear_; }
    const std::vector<int16_t>& proved_mines() const { return proved_mines_; }

    // Steps until every clear cell is uncovered or nothing more is proved, uncovering each
    // cell proved clear with its number in `mine_at` (a mine flag per cell) and marking each
    // proved mine. Stops early, stuck, once work() passes `work_limit`.
    SolveOutcome solve(const bool* mine_at, int64_t work_limit = INT64_MAX);

    int8_t seen(int cell) const { return seen_[cell]; }
    int32_t mines() const { return mines_; }
    int covered() const { return covered_; }
    int known_mines() const { return known_mines_; }
    // Clear cells still covered.
    int clear_left() const { return covered_ - (mines_ - known_mines_); }
    // Units of work done since start(): rule checks and search steps.
    int64_t work() const { return work_; }

    // A number with covered neighbours: the numbers the rules work on.
    bool is_active(int cell) const { return seen_[cell] >= 0 && covered_around_[cell] > 0; }

  private:
    void enqueue(int cell);
    bool single_rule(int cell);
    bool pair_rule(int cell);
    bool mines_left_rule();
    SolverRule frontier_rules();
    void prove(int cell, bool mine);
    bool adjacent(int a, int b) const;

    const BoardCells* cells_ = nullptr;
    int32_t mines_ = 0;
    int covered_ = 0;
    int known_mines_ = 0;
    int64_t work_ = 0;

    int8_t seen_[MAX_BOARD_CELLS];
    int8_t need_[MAX_BOARD_CELLS];           // an uncovered cell's mines still unproved
    int8_t covered_around_[MAX_BOARD_CELLS]; // covered neighbours of every cell

    // Numbers to try with the one-number rule, and with the two-number rules: a number goes
    // into both whenever its covered neighbours or its count change.
    struct CellQueue {
        int16_t items[MAX_BOARD_CELLS];
        bool queued[MAX_BOARD_CELLS];
        int head;
        int size;
        void clear();
        void push(int cell);
        int pop();
    };
    CellQueue single_queue_;
    CellQueue pair_queue_;

    std::vector<int16_t> proved_clear_;
    std::vector<int16_t> proved_mines_;
    // Marks by stamp, so that no array needs clearing: a cell is marked when its entry
    // equals the current stamp.
    uint32_t proved_mark_[MAX_BOARD_CELLS]; // proved in this step
    uint32_t step_stamp_ = 0;
    uint32_t group_mark_[MAX_BOARD_CELLS];   // a covered neighbour of the number in hand
    uint32_t partner_mark_[MAX_BOARD_CELLS]; // a number already paired with it
    uint32_t pair_stamp_ = 0;

    // Room for the frontier rules' regions and layouts, kept between steps.
    struct FrontierWork;
    std::unique_ptr<FrontierWork> frontier_work_;
};
