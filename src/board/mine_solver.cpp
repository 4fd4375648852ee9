#include "mine_solver.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

// Sets of possible mine counts, 0 to the largest board's cell count.
using Counts = std::bitset<MAX_BOARD_CELLS + 1>;

// Every count a + b with a in `a` and b in `b`, where b is at most `b_most`.
Counts add_counts(const Counts& a, const Counts& b, int b_most) {
    Counts sum;
    for (int i = 0; i <= b_most; ++i)
        if (b.test(static_cast<size_t>(i)))
            sum |= a << static_cast<size_t>(i);
    return sum;
}

Counts count_range(int low, int high) {
    Counts range;
    for (int i = std::max(low, 0); i <= high && i <= MAX_BOARD_CELLS; ++i)
        range.set(static_cast<size_t>(i));
    return range;
}

// One connected region of the frontier: covered cells beside numbers, joined wherever two of
// them share a number. Its numbers' covered neighbours all lie in it.
struct Region {
    int first; // its cells are frontier[first .. first + size - 1]
    int size;
    bool enumerated;  // every layout was found within the step limit
    uint64_t layouts; // bit k: some layout fits with k mines in the region
    Counts counts;    // the mine counts it may hold (a bound when not enumerated)
};

// The search over one region's layouts. Cells are taken in the order of a breadth-first walk,
// so that a number's cells come close together and a wrong choice fails soon.
struct LayoutSearch {
    int size = 0;
    const int16_t* cells = nullptr;
    uint8_t number_count[MAX_ENUMERATED_CELLS];
    int16_t numbers[MAX_ENUMERATED_CELLS][6]; // indices into need / left / placed
    int8_t need[MAX_BOARD_CELLS];
    int8_t left[MAX_BOARD_CELLS]; // its covered cells not yet decided
    int8_t placed[MAX_BOARD_CELLS];
    bool mine[MAX_ENUMERATED_CELLS];
    uint64_t mine_in[MAX_ENUMERATED_CELLS];  // bit k: a mine here in a layout of k mines
    uint64_t clear_in[MAX_ENUMERATED_CELLS]; // bit k: clear here in a layout of k mines
    uint64_t layouts = 0;
    int64_t steps = 0;
    int64_t step_limit = 0;
    bool gave_up = false;

    void search(int i, int k) {
        if (++steps > step_limit) {
            gave_up = true;
            return;
        }
        if (i == size) {
            const uint64_t bit = uint64_t{1} << k;
            layouts |= bit;
            for (int j = 0; j < size; ++j)
                (mine[j] ? mine_in[j] : clear_in[j]) |= bit;
            steps += size / 8;
            return;
        }
        const int n = number_count[i];
        const int16_t* around = numbers[i];

        bool can_clear = true;
        for (int j = 0; j < n; ++j)
            can_clear = can_clear && placed[around[j]] + left[around[j]] - 1 >= need[around[j]];
        if (can_clear) {
            for (int j = 0; j < n; ++j)
                --left[around[j]];
            mine[i] = false;
            search(i + 1, k);
            for (int j = 0; j < n; ++j)
                ++left[around[j]];
            if (gave_up)
                return;
        }

        bool can_mine = true;
        for (int j = 0; j < n; ++j)
            can_mine = can_mine && placed[around[j]] + 1 <= need[around[j]];
        if (can_mine) {
            for (int j = 0; j < n; ++j) {
                --left[around[j]];
                ++placed[around[j]];
            }
            mine[i] = true;
            search(i + 1, k + 1);
            for (int j = 0; j < n; ++j) {
                ++left[around[j]];
                --placed[around[j]];
            }
        }
    }
};

} // namespace

struct MineSolver::FrontierWork {
    int16_t region_of[MAX_BOARD_CELLS];
    int16_t frontier[MAX_BOARD_CELLS]; // the regions' cells, region by region
    Region regions[MAX_BOARD_CELLS];
    // Per frontier cell (by its place in `frontier`), in the enumerated regions.
    uint64_t mine_in[MAX_BOARD_CELLS];
    uint64_t clear_in[MAX_BOARD_CELLS];
    Counts before[MAX_BOARD_CELLS + 1];
    Counts after[MAX_BOARD_CELLS + 1];
    LayoutSearch search;
};

MineSolver::MineSolver() : frontier_work_(std::make_unique<FrontierWork>()) {}

MineSolver::~MineSolver() = default;

void MineSolver::CellQueue::clear() {
    std::memset(queued, 0, sizeof queued);
    head = 0;
    size = 0;
}

void MineSolver::CellQueue::push(int cell) {
    if (queued[cell])
        return;
    queued[cell] = true;
    items[(head + size) % MAX_BOARD_CELLS] = static_cast<int16_t>(cell);
    ++size;
}

int MineSolver::CellQueue::pop() {
    const int cell = items[head];
    head = (head + 1) % MAX_BOARD_CELLS;
    --size;
    queued[cell] = false;
    return cell;
}

void MineSolver::start(const BoardCells& cells, int32_t mines) {
    cells_ = &cells;
    mines_ = mines;
    covered_ = cells.count;
    known_mines_ = 0;
    work_ = 0;
    for (int i = 0; i < cells.count; ++i) {
        seen_[i] = SEEN_COVERED;
        need_[i] = 0;
        covered_around_[i] = static_cast<int8_t>(cells.neighbour_count[i]);
    }
    single_queue_.clear();
    pair_queue_.clear();
    proved_clear_.clear();
    proved_mines_.clear();
    std::memset(proved_mark_, 0, sizeof proved_mark_);
    std::memset(group_mark_, 0, sizeof group_mark_);
    std::memset(partner_mark_, 0, sizeof partner_mark_);
    step_stamp_ = 0;
    pair_stamp_ = 0;
}

void MineSolver::enqueue(int cell) {
    if (!is_active(cell))
        return;
    single_queue_.push(cell);
    pair_queue_.push(cell);
}

void MineSolver::uncover(int cell, int number) {
    if (seen_[cell] != SEEN_COVERED)
        return;
    seen_[cell] = static_cast<int8_t>(number);
    --covered_;
    int proved_around = 0;
    for (int j = 0; j < cells_->neighbour_count[cell]; ++j) {
        const int n = cells_->neighbour[cell][j];
        --covered_around_[n];
        if (seen_[n] == SEEN_MINE)
            ++proved_around;
        enqueue(n);
    }
    need_[cell] = static_cast<int8_t>(number - proved_around);
    enqueue(cell);
}

void MineSolver::mark_mine(int cell) {
    if (seen_[cell] != SEEN_COVERED)
        return;
    seen_[cell] = SEEN_MINE;
    --covered_;
    ++known_mines_;
    for (int j = 0; j < cells_->neighbour_count[cell]; ++j) {
        const int n = cells_->neighbour[cell][j];
        --covered_around_[n];
        if (seen_[n] >= 0)
            --need_[n];
        enqueue(n);
    }
}

void MineSolver::renumber(int cell, int delta) {
    if (seen_[cell] < 0)
        return;
    seen_[cell] = static_cast<int8_t>(seen_[cell] + delta);
    need_[cell] = static_cast<int8_t>(need_[cell] + delta);
    enqueue(cell);
}

void MineSolver::prove(int cell, bool mine) {
    if (proved_mark_[cell] == step_stamp_)
        return;
    proved_mark_[cell] = step_stamp_;
    (mine ? proved_mines_ : proved_clear_).push_back(static_cast<int16_t>(cell));
}

bool MineSolver::adjacent(int a, int b) const {
    for (int j = 0; j < cells_->neighbour_count[a]; ++j)
        if (cells_->neighbour[a][j] == b)
            return true;
    return false;
}

// A number whose unproved mines are none, or as many as its covered neighbours.
bool MineSolver::single_rule(int cell) {
    ++work_;
    if (!is_active(cell))
        return false;
    const int need = need_[cell];
    const int covered = covered_around_[cell];
    if (need != 0 && need != covered)
        return false;
    for (int j = 0; j < cells_->neighbour_count[cell]; ++j) {
        const int n = cells_->neighbour[cell][j];
        if (seen_[n] == SEEN_COVERED)
            prove(n, need != 0);
    }
    return true;
}

// Two numbers A and B sharing covered cells: the shared part holds at least what each needs
// beyond its own part and at most what either needs, and that may settle the own part of one
// of them. B inside A is the case where A's own part holds exactly A's count less B's.
bool MineSolver::pair_rule(int a) {
    if (!is_active(a))
        return false;
    const uint32_t stamp = ++pair_stamp_;
    const int need_a = need_[a];
    const int size_a = covered_around_[a];
    for (int j = 0; j < cells_->neighbour_count[a]; ++j)
        group_mark_[cells_->neighbour[a][j]] = stamp;
    partner_mark_[a] = stamp;

    for (int j = 0; j < cells_->neighbour_count[a]; ++j) {
        const int u = cells_->neighbour[a][j];
        if (seen_[u] != SEEN_COVERED)
            continue;
        for (int m = 0; m < cells_->neighbour_count[u]; ++m) {
            const int b = cells_->neighbour[u][m];
            if (partner_mark_[b] == stamp || !is_active(b))
                continue;
            partner_mark_[b] = stamp;
            ++work_;

            int shared = 0;
            for (int q = 0; q < cells_->neighbour_count[b]; ++q) {
                const int v = cells_->neighbour[b][q];
                if (seen_[v] == SEEN_COVERED && group_mark_[v] == stamp)
                    ++shared;
            }
            const int need_b = need_[b];
            const int only_a = size_a - shared;
            const int only_b = covered_around_[b] - shared;
            const int low = std::max({0, need_a - only_a, need_b - only_b});
            const int high = std::min({shared, need_a, need_b});
            if (low > high)
                continue; // no layout fits both: a position no game shows

            // A's own part holds need_a less the shared mines: from need_a - high to
            // need_a - low. Likewise B's.
            const bool a_mines = only_a > 0 && need_a - high == only_a;
            const bool a_clear = only_a > 0 && need_a - low == 0;
            const bool b_mines = only_b > 0 && need_b - high == only_b;
            const bool b_clear = only_b > 0 && need_b - low == 0;
            if (!a_mines && !a_clear && !b_mines && !b_clear)
                continue;

            if (a_mines || a_clear)
                for (int q = 0; q < cells_->neighbour_count[a]; ++q) {
                    const int v = cells_->neighbour[a][q];
                    if (seen_[v] == SEEN_COVERED && !adjacent(v, b))
                        prove(v, a_mines);
                }
            if (b_mines || b_clear)
                for (int q = 0; q < cells_->neighbour_count[b]; ++q) {
                    const int v = cells_->neighbour[b][q];
                    if (seen_[v] == SEEN_COVERED && group_mark_[v] != stamp)
                        prove(v, b_mines);
                }
            return true;
        }
    }
    return false;
}

// No mines left: every covered cell is clear; as many as covered cells: all are mines.
bool MineSolver::mines_left_rule() {
    const int left = mines_ - known_mines_;
    if (covered_ == 0 || (left != 0 && left != covered_))
        return false;
    for (int i = 0; i < cells_->count; ++i)
        if (seen_[i] == SEEN_COVERED)
            prove(i, left != 0);
    return true;
}

// The frontier (covered cells beside numbers) falls into regions that share no number. Each
// small region's layouts are enumerated: a cell clear in every layout, or mined in every one,
// is proved. Failing that, the mine count joins the regions: a region may hold k mines only if
// the other regions and the covered cells away from every number (the interior) can hold the
// rest, and the interior's share follows the same way.
SolverRule MineSolver::frontier_rules() {
    FrontierWork& w = *frontier_work_;
    const int count = cells_->count;
    int16_t* region_of = w.region_of;
    std::fill(region_of, region_of + count, NO_CELL);
    int16_t* frontier = w.frontier;
    int frontier_size = 0;
    Region* regions = w.regions;
    int region_count = 0;
    uint64_t* mine_in = w.mine_in;
    uint64_t* clear_in = w.clear_in;
    LayoutSearch& search = w.search;

    for (int c = 0; c < count; ++c) {
        if (seen_[c] != SEEN_COVERED || region_of[c] != NO_CELL)
            continue;
        bool beside_number = false;
        for (int j = 0; j < cells_->neighbour_count[c] && !beside_number; ++j)
            beside_number = seen_[cells_->neighbour[c][j]] >= 0;
        if (!beside_number)
            continue;

        // A breadth-first walk from c through shared numbers; `frontier` is its queue.
        Region& region = regions[region_count];
        region.first = frontier_size;
        region_of[c] = static_cast<int16_t>(region_count);
        frontier[frontier_size++] = static_cast<int16_t>(c);
        for (int at = region.first; at < frontier_size; ++at) {
            const int u = frontier[at];
            for (int j = 0; j < cells_->neighbour_count[u]; ++j) {
                const int b = cells_->neighbour[u][j];
                if (seen_[b] < 0)
                    continue;
                for (int q = 0; q < cells_->neighbour_count[b]; ++q) {
                    const int v = cells_->neighbour[b][q];
                    if (seen_[v] == SEEN_COVERED && region_of[v] == NO_CELL) {
                        region_of[v] = static_cast<int16_t>(region_count);
                        frontier[frontier_size++] = static_cast<int16_t>(v);
                    }
                }
            }
        }
        region.size = frontier_size - region.first;
        ++region_count;

        // The region's numbers, and a bound on its mines for when it is not enumerated:
        // at least what its largest number needs, at most what all of them need together.
        int most_needed = 0;
        int all_needed = 0;
        const uint32_t stamp = ++pair_stamp_;
        for (int at = region.first; at < frontier_size; ++at) {
            const int u = frontier[at];
            for (int j = 0; j < cells_->neighbour_count[u]; ++j) {
                const int b = cells_->neighbour[u][j];
                if (seen_[b] < 0 || partner_mark_[b] == stamp)
                    continue;
                partner_mark_[b] = stamp;
                most_needed = std::max<int>(most_needed, need_[b]);
                all_needed += need_[b];
                search.need[b] = need_[b];
                search.left[b] = covered_around_[b];
                search.placed[b] = 0;
            }
        }
        region.enumerated = false;
        region.layouts = 0;
        region.counts = count_range(most_needed, std::min(region.size, all_needed));
        if (region.size > MAX_ENUMERATED_CELLS)
            continue;

        search.size = region.size;
        search.cells = frontier + region.first;
        for (int i = 0; i < region.size; ++i) {
            const int u = search.cells[i];
            uint8_t n = 0;
            for (int j = 0; j < cells_->neighbour_count[u]; ++j)
                if (seen_[cells_->neighbour[u][j]] >= 0)
                    search.numbers[i][n++] = cells_->neighbour[u][j];
            search.number_count[i] = n;
            search.mine_in[i] = 0;
            search.clear_in[i] = 0;
        }
        search.layouts = 0;
        search.steps = 0;
        search.step_limit = MAX_ENUMERATION_STEPS;
        search.gave_up = false;
        search.search(0, 0);
        work_ += search.steps;
        if (search.gave_up)
            continue;
        if (search.layouts == 0)
            return RULE_NONE; // no layout fits the numbers: a position no game shows
        region.enumerated = true;
        region.layouts = search.layouts;
        region.counts.reset();
        for (int k = 0; k <= region.size; ++k)
            if ((search.layouts >> k) & 1)
                region.counts.set(static_cast<size_t>(k));
        std::copy(search.mine_in, search.mine_in + region.size, mine_in + region.first);
        std::copy(search.clear_in, search.clear_in + region.size, clear_in + region.first);
    }

    // Each region alone.
    for (int r = 0; r < region_count; ++r) {
        const Region& region = regions[r];
        if (!region.enumerated)
            continue;
        for (int at = region.first; at < region.first + region.size; ++at) {
            if (mine_in[at] == 0)
                prove(frontier[at], false);
            else if (clear_in[at] == 0)
                prove(frontier[at], true);
        }
    }
    if (!proved_clear_.empty() || !proved_mines_.empty())
        return RULE_ENUMERATION;

    // The regions and the interior together hold the mines left. before[r]: the counts the
    // interior and the regions before r can hold together. after[r], read backwards: bit j
    // is set when the regions from r on can hold left - j.
    const int left = mines_ - known_mines_;
    const int interior = covered_ - frontier_size;
    if (left < 0 || left > MAX_BOARD_CELLS)
        return RULE_NONE;
    Counts* before = w.before;
    Counts* after = w.after;
    before[0] = count_range(0, interior);
    for (int r = 0; r < region_count; ++r)
        before[r + 1] = add_counts(before[r], regions[r].counts, regions[r].size);
    after[region_count].reset();
    after[region_count].set(static_cast<size_t>(left));
    for (int r = region_count - 1; r >= 0; --r) {
        after[r].reset();
        for (int k = 0; k <= regions[r].size; ++k)
            if (regions[r].counts.test(static_cast<size_t>(k)))
                after[r] |= after[r + 1] >> static_cast<size_t>(k);
    }
    work_ += region_count;

    for (int r = 0; r < region_count; ++r) {
        const Region& region = regions[r];
        if (!region.enumerated)
            continue;
        uint64_t possible = 0;
        for (int k = 0; k <= region.size; ++k)
            if (((region.layouts >> k) & 1) && (before[r] & (after[r + 1] >> k)).any())
                possible |= uint64_t{1} << k;
        if (possible == 0)
            return RULE_NONE; // the mine count fits no layout: a position no game shows
        for (int at = region.first; at < region.first + region.size; ++at) {
            if ((mine_in[at] & possible) == 0)
                prove(frontier[at], false);
            else if ((clear_in[at] & possible) == 0)
                prove(frontier[at], true);
        }
    }
    if (interior > 0) {
        // The interior may hold j mines when the regions can hold the rest.
        bool may_be_empty = after[0].test(0);
        bool may_be_full = after[0].test(static_cast<size_t>(interior));
        bool may_be_between = false;
        for (int j = 1; j < interior && !may_be_between; ++j)
            may_be_between = after[0].test(static_cast<size_t>(j));
        if (!may_be_between && may_be_empty != may_be_full)
            for (int c = 0; c < count; ++c)
                if (seen_[c] == SEEN_COVERED && region_of[c] == NO_CELL)
                    prove(c, may_be_full);
    }
    if (!proved_clear_.empty() || !proved_mines_.empty())
        return RULE_MINES_LEFT;
    return RULE_NONE;
}

SolverRule MineSolver::step() {
    proved_clear_.clear();
    proved_mines_.clear();
    ++step_stamp_;
    while (single_queue_.size > 0)
        if (single_rule(single_queue_.pop()))
            return RULE_SINGLE;
    ++work_;
    if (mines_left_rule())
        return RULE_MINES_LEFT;
    while (pair_queue_.size > 0) {
        const int cell = pair_queue_.pop();
        if (pair_rule(cell)) {
            pair_queue_.push(cell); // its other pairs are still to be tried
            return RULE_PAIR;
        }
    }
    return frontier_rules();
}

SolveOutcome MineSolver::solve(const bool* mine_at, int64_t work_limit) {
    for (;;) {
        if (clear_left() == 0)
            return SOLVE_DONE;
        if (work_ > work_limit || step() == RULE_NONE)
            return SOLVE_STUCK;
        for (const int16_t cell : proved_clear_) {
            if (mine_at[cell])
                return SOLVE_CONTRADICTION;
            int number = 0;
            for (int j = 0; j < cells_->neighbour_count[cell]; ++j)
                number += mine_at[cells_->neighbour[cell][j]] ? 1 : 0;
            uncover(cell, number);
        }
        for (const int16_t cell : proved_mines_) {
            if (!mine_at[cell])
                return SOLVE_CONTRADICTION;
            mark_mine(cell);
        }
    }
}
