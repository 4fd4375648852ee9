// The solver: each rule on small positions drawn by hand, and against every layout that fits
// what is shown on random small boards.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/board_cells.h"
#include "board/mine_solver.h"

namespace {

using Cells = std::set<std::pair<int, int>>; // (x, y)

// A position as the player sees it: per cell, SEEN_COVERED, SEEN_MINE or the number shown.
struct Shown {
    BoardCells cells;
    std::vector<int> seen;
    int mines = 0;
};

// Reads a position drawn row by row, top to bottom, each row's cells left to right and
// separated by spaces: '.' covered, '*' a proved mine, a digit an uncovered number.
Shown read_position(int side, const std::string& drawing, int mines) {
    Shown shown;
    shown.cells.build(side);
    shown.mines = mines;
    std::istringstream in(drawing);
    std::string token;
    while (in >> token) {
        EXPECT_EQ(token.size(), 1u) << "token " << token;
        const char c = token[0];
        shown.seen.push_back(c == '.' ? SEEN_COVERED : c == '*' ? SEEN_MINE : c - '0');
    }
    EXPECT_EQ(static_cast<int>(shown.seen.size()), shown.cells.count) << "cells drawn";
    shown.seen.resize(static_cast<size_t>(shown.cells.count), SEEN_COVERED);
    return shown;
}

// Tells the solver the position, in cell order.
void tell(MineSolver& solver, const Shown& shown) {
    solver.start(shown.cells, shown.mines);
    for (int c = 0; c < shown.cells.count; ++c) {
        if (shown.seen[static_cast<size_t>(c)] == SEEN_MINE)
            solver.mark_mine(c);
        else if (shown.seen[static_cast<size_t>(c)] >= 0)
            solver.uncover(c, shown.seen[static_cast<size_t>(c)]);
    }
}

Cells as_cells(const BoardCells& cells, const std::vector<int16_t>& list) {
    Cells out;
    for (const int16_t c : list)
        out.insert({cells.position[c].x, cells.position[c].y});
    return out;
}

std::string describe(const Cells& cells) {
    std::string text;
    for (const auto& [x, y] : cells) {
        char one[32];
        std::snprintf(one, sizeof one, "(%d,%d)", x, y);
        text += one;
    }
    return text.empty() ? "none" : text;
}

// Every layout of the mines not yet proved over the covered cells that fits every number and
// the mine count, tried one by one: the cells that are clear in all of them and those that
// are mines in all of them. `layouts` counts them.
struct Certain {
    Cells clear;
    Cells mines;
    long layouts = 0;
};

Certain brute_force(const Shown& shown) {
    const BoardCells& cells = shown.cells;
    std::vector<int> covered;
    int proved = 0;
    for (int c = 0; c < cells.count; ++c) {
        if (shown.seen[static_cast<size_t>(c)] == SEEN_COVERED)
            covered.push_back(c);
        proved += shown.seen[static_cast<size_t>(c)] == SEEN_MINE ? 1 : 0;
    }
    const int left = shown.mines - proved;
    const size_t n = covered.size();
    std::vector<bool> ever_mine(n, false), ever_clear(n, false);
    Certain certain;
    if (left < 0 || left > static_cast<int>(n))
        return certain;

    std::vector<bool> chosen(n, false);
    std::fill(chosen.begin(), chosen.begin() + left, true); // prev_permutation: every subset
    std::vector<bool> mine_at(static_cast<size_t>(cells.count));
    do {
        for (int c = 0; c < cells.count; ++c)
            mine_at[static_cast<size_t>(c)] = shown.seen[static_cast<size_t>(c)] == SEEN_MINE;
        for (size_t i = 0; i < n; ++i)
            if (chosen[i])
                mine_at[static_cast<size_t>(covered[i])] = true;
        bool fits = true;
        for (int c = 0; c < cells.count && fits; ++c) {
            const int number = shown.seen[static_cast<size_t>(c)];
            if (number < 0)
                continue;
            int around = 0;
            for (int j = 0; j < cells.neighbour_count[c]; ++j)
                around += mine_at[static_cast<size_t>(cells.neighbour[c][j])] ? 1 : 0;
            fits = around == number;
        }
        if (!fits)
            continue;
        ++certain.layouts;
        for (size_t i = 0; i < n; ++i)
            (chosen[i] ? ever_mine : ever_clear)[i] = true;
    } while (std::prev_permutation(chosen.begin(), chosen.end()));

    if (certain.layouts == 0)
        return certain;
    for (size_t i = 0; i < n; ++i) {
        const Position p = cells.position[covered[i]];
        if (!ever_mine[i])
            certain.clear.insert({p.x, p.y});
        if (!ever_clear[i])
            certain.mines.insert({p.x, p.y});
    }
    return certain;
}

struct RuleCase {
    const char* name;
    int side;
    const char* drawing;
    int mines;
    SolverRule rule;
    Cells clear;
    Cells mines_proved;
};

class SolverRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SolverRules, FirstStepProvesExactlyTheseCells) {
    const RuleCase& c = GetParam();
    const Shown shown = read_position(c.side, c.drawing, c.mines);
    const Certain certain = brute_force(shown);
    ASSERT_GT(certain.layouts, 0) << "the drawing is a position no game shows";

    MineSolver solver;
    tell(solver, shown);
    EXPECT_EQ(solver.step(), c.rule);
    const Cells clear = as_cells(shown.cells, solver.proved_clear());
    const Cells mines = as_cells(shown.cells, solver.proved_mines());
    EXPECT_EQ(clear, c.clear) << "clear: " << describe(clear);
    EXPECT_EQ(mines, c.mines_proved) << "mines: " << describe(mines);
    // Every cell proved is certain in every layout that fits.
    for (const auto& cell : clear)
        EXPECT_TRUE(certain.clear.count(cell)) << describe({cell}) << " may hold a mine";
    for (const auto& cell : mines)
        EXPECT_TRUE(certain.mines.count(cell)) << describe({cell}) << " may be clear";
}

// Side 3 has rows of 3, 4, 5, 4 and 3 cells: x 1..3, 0..3, 0..4, 0..3, 1..3.
INSTANTIATE_TEST_SUITE_P(
    HandMade, SolverRules,
    ::testing::Values(
        // The 1 has its mine: its other neighbours are clear.
        RuleCase{"OneNumberAllClear", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . 1 * .\n"
                 " . . . .\n"
                 "  . . .",
                 2, RULE_SINGLE, Cells{{1, 1}, {2, 1}, {1, 2}, {1, 3}, {2, 3}}, Cells{}},
        // The 3 has three covered neighbours.
        RuleCase{"OneNumberAllMines", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . 3 1 .\n"
                 " . 1 1 .\n"
                 "  . . .",
                 4, RULE_SINGLE, Cells{}, Cells{{1, 1}, {2, 1}, {1, 2}}},
        // The corner 1's two covered cells lie inside the other 1's five: its other three
        // are clear.
        RuleCase{"SubsetOfAnotherNumber", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . . . .\n"
                 " . 1 . .\n"
                 "  1 . .",
                 2, RULE_PAIR, Cells{{1, 2}, {2, 2}, {2, 3}}, Cells{}},
        // The 2 at the edge needs a mine beyond the two cells it shares with the 1, which
        // holds at most one: its own cell is a mine and the 1's own cells are clear.
        RuleCase{"OverlapOfTwoNumbers", 3,
                 "  . . .\n"
                 " . . 1 .\n"
                 ". . . . 2\n"
                 " . . . .\n"
                 "  . . .",
                 5, RULE_PAIR, Cells{{1, 1}, {2, 0}, {3, 0}, {2, 2}}, Cells{{3, 3}}},
        // No pair decides it; the three numbers together do: the 2 takes one mine from each
        // side, so the cells beyond the two 1s are clear.
        RuleCase{"ThreeNumbersTogether", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . . . .\n"
                 " 1 2 1 .\n"
                 "  . . .",
                 4, RULE_ENUMERATION, Cells{{0, 2}, {3, 2}, {3, 3}, {3, 4}}, Cells{}},
        // Only the count of mines left decides: the top row holds one mine in the middle or
        // two at its ends, and one mine is left...
        RuleCase{"MinesLeftOneOfTwoLayouts", 3,
                 "  . . .\n"
                 " * 2 2 *\n"
                 "1 1 0 1 1\n"
                 " 0 0 0 0\n"
                 "  0 0 0",
                 3, RULE_MINES_LEFT, Cells{{1, 0}, {3, 0}}, Cells{{2, 0}}},
        // ... or two are.
        RuleCase{"MinesLeftTheOtherLayout", 3,
                 "  . . .\n"
                 " * 2 2 *\n"
                 "1 1 0 1 1\n"
                 " 0 0 0 0\n"
                 "  0 0 0",
                 4, RULE_MINES_LEFT, Cells{{2, 0}}, Cells{{1, 0}, {3, 0}}},
        // The one mine left is beside the 1: every cell away from it is clear.
        RuleCase{"MinesLeftAllBesideANumber", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . 1 . .\n"
                 " . . . .\n"
                 "  . . .",
                 1, RULE_MINES_LEFT,
                 Cells{{1, 0},
                       {2, 0},
                       {3, 0},
                       {0, 1},
                       {3, 1},
                       {0, 2},
                       {4, 2},
                       {0, 3},
                       {3, 3},
                       {1, 4},
                       {2, 4},
                       {3, 4}},
                 Cells{}},
        // Every mine is proved: the rest is clear; as many mines as covered cells: all mines.
        RuleCase{"MinesLeftNone", 2,
                 " * . \n"
                 ". . *\n"
                 " . .",
                 2, RULE_MINES_LEFT, Cells{{2, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, Cells{}},
        RuleCase{"MinesLeftEveryCoveredCell", 2,
                 " . . \n"
                 ". . .\n"
                 " . .",
                 7, RULE_MINES_LEFT, Cells{},
                 Cells{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        // The 3 has one mine left for two cells that nothing else tells apart: a guess.
        RuleCase{"FiftyFiftyIsStuck", 3,
                 "  . . *\n"
                 " * 3 * 2\n"
                 "1 1 1 1 0\n"
                 " 0 0 0 0\n"
                 "  0 0 0",
                 4, RULE_NONE, Cells{}, Cells{}},
        // Nothing shown, mines somewhere: a guess.
        RuleCase{"NothingShownIsStuck", 3,
                 "  . . .\n"
                 " . . . .\n"
                 ". . . . .\n"
                 " . . . .\n"
                 "  . . .",
                 4, RULE_NONE, Cells{}, Cells{}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(SolverRules, AStuckPositionNeedsAGuess) {
    // The position the solver gives up on has two layouts, one with a mine where the other
    // has none.
    const Shown shown = read_position(3,
                                      "  . . *\n"
                                      " * 3 * 2\n"
                                      "1 1 1 1 0\n"
                                      " 0 0 0 0\n"
                                      "  0 0 0",
                                      4);
    const Certain certain = brute_force(shown);
    EXPECT_EQ(certain.layouts, 2);
    EXPECT_TRUE(certain.clear.empty());
    EXPECT_TRUE(certain.mines.empty());
    bool mine_at[MAX_BOARD_CELLS] = {};
    for (const Position p : {Position{1, 0}, Position{3, 0}, Position{0, 1}, Position{2, 1}})
        mine_at[shown.cells.index_of(p)] = true;
    MineSolver solver;
    tell(solver, shown);
    EXPECT_EQ(solver.solve(mine_at), SOLVE_STUCK);
    EXPECT_EQ(solver.clear_left(), 1);
}

// Every layout of the frontier (the covered cells beside numbers), tried one by one, each
// with the cells away from every number (the interior) taking the mines left when they can:
// the cells certain in all of them, or nothing when the frontier is too large to try.
std::optional<Certain> frontier_force(const Shown& shown) {
    const BoardCells& cells = shown.cells;
    std::vector<int> frontier;
    std::vector<int> interior;
    int proved = 0;
    for (int c = 0; c < cells.count; ++c) {
        const int seen = shown.seen[static_cast<size_t>(c)];
        proved += seen == SEEN_MINE ? 1 : 0;
        if (seen != SEEN_COVERED)
            continue;
        bool beside_number = false;
        for (int j = 0; j < cells.neighbour_count[c]; ++j)
            beside_number =
                beside_number || shown.seen[static_cast<size_t>(cells.neighbour[c][j])] >= 0;
        (beside_number ? frontier : interior).push_back(c);
    }
    if (frontier.size() > 16)
        return std::nullopt;
    const int left = shown.mines - proved;
    const int inside = static_cast<int>(interior.size());
    // Each number beside the frontier: the frontier cells around it (a bit each) and the
    // mines it still needs there.
    std::vector<std::pair<unsigned, int>> numbers;
    for (int c = 0; c < cells.count; ++c) {
        const int number = shown.seen[static_cast<size_t>(c)];
        if (number < 0)
            continue;
        unsigned around = 0;
        int need = number;
        for (int j = 0; j < cells.neighbour_count[c]; ++j) {
            const int n = cells.neighbour[c][j];
            need -= shown.seen[static_cast<size_t>(n)] == SEEN_MINE ? 1 : 0;
            for (size_t i = 0; i < frontier.size(); ++i)
                around |= frontier[i] == n ? 1u << i : 0u;
        }
        numbers.push_back({around, need});
    }
    std::vector<bool> ever_mine(frontier.size()), ever_clear(frontier.size());
    bool interior_mine = false;
    bool interior_clear = false;
    Certain certain;
    for (unsigned layout = 0; layout < (1u << frontier.size()); ++layout) {
        const int in_frontier = std::popcount(layout);
        if (left - in_frontier < 0 || left - in_frontier > inside)
            continue;
        bool fits = true;
        for (const auto& [around, need] : numbers)
            fits = fits && std::popcount(layout & around) == need;
        if (!fits)
            continue;
        ++certain.layouts;
        for (size_t i = 0; i < frontier.size(); ++i)
            ((layout >> i) & 1u ? ever_mine : ever_clear)[i] = true;
        interior_mine = interior_mine || left - in_frontier > 0;
        interior_clear = interior_clear || left - in_frontier < inside;
    }
    if (certain.layouts == 0)
        return certain;
    auto add = [&](int c, bool mine) {
        const Position p = cells.position[c];
        (mine ? certain.mines : certain.clear).insert({p.x, p.y});
    };
    for (size_t i = 0; i < frontier.size(); ++i) {
        if (!ever_mine[i])
            add(frontier[i], false);
        if (!ever_clear[i])
            add(frontier[i], true);
    }
    for (const int c : interior) {
        if (!interior_mine)
            add(c, false);
        if (!interior_clear)
            add(c, true);
    }
    return certain;
}

// Random games on small boards, played from a click: the solver steps on, uncovering what it
// proves; where it is stuck, a clear cell is uncovered as a lucky guess would, and the game
// goes on. At every step where the frontier is small enough to try all its layouts, each cell
// the solver proves is certain in all of them, and it is stuck only where no cell is.
struct RandomBoard {
    int side;
    int density; // per cent
    int games;
};

class SolverAgainstEveryLayout : public ::testing::TestWithParam<RandomBoard> {};

TEST_P(SolverAgainstEveryLayout, SoundAndStuckOnlyWhereAGuessIsNeeded) {
    const RandomBoard& param = GetParam();
    std::mt19937 random(static_cast<unsigned>(param.side * 100 + param.density));
    BoardCells cells;
    cells.build(param.side);
    const int count = cells.count;
    const int mines = std::max(1, count * param.density / 100);
    int checked = 0;
    int unchecked = 0;
    int by_rule[5] = {};

    for (int game = 0; game < param.games; ++game) {
        std::vector<int> order(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c)
            order[static_cast<size_t>(c)] = c;
        std::shuffle(order.begin(), order.end(), random);
        bool mine_at[MAX_BOARD_CELLS] = {};
        for (int i = 0; i < mines; ++i)
            mine_at[order[static_cast<size_t>(i)]] = true;
        auto number_at = [&](int c) {
            int number = 0;
            for (int j = 0; j < cells.neighbour_count[c]; ++j)
                number += mine_at[cells.neighbour[c][j]] ? 1 : 0;
            return number;
        };

        Shown shown;
        shown.cells = cells;
        shown.mines = mines;
        shown.seen.assign(static_cast<size_t>(count), SEEN_COVERED);
        MineSolver solver;
        solver.start(cells, mines);
        auto uncover = [&](int c) {
            shown.seen[static_cast<size_t>(c)] = number_at(c);
            solver.uncover(c, number_at(c));
        };
        // The lucky guess: the first covered clear cell of the shuffled order.
        auto guess = [&] {
            for (int i = count - 1; i >= 0; --i) {
                const int c = order[static_cast<size_t>(i)];
                if (!mine_at[c] && shown.seen[static_cast<size_t>(c)] == SEEN_COVERED) {
                    uncover(c);
                    return;
                }
            }
        };

        guess();
        while (solver.clear_left() > 0) {
            const std::optional<Certain> certain = frontier_force(shown);
            const SolverRule rule = solver.step();
            ++by_rule[rule];
            const Cells clear = as_cells(cells, solver.proved_clear());
            const Cells proved_mines = as_cells(cells, solver.proved_mines());
            ASSERT_EQ(rule == RULE_NONE, clear.empty() && proved_mines.empty());
            if (certain) {
                ++checked;
                ASSERT_GT(certain->layouts, 0);
                for (const auto& cell : clear) {
                    ASSERT_TRUE(certain->clear.count(cell))
                        << "game " << game << ": " << describe({cell}) << " called clear";
                }
                for (const auto& cell : proved_mines) {
                    ASSERT_TRUE(certain->mines.count(cell))
                        << "game " << game << ": " << describe({cell}) << " called a mine";
                }
                if (rule == RULE_NONE) {
                    ASSERT_TRUE(certain->clear.empty() && certain->mines.empty())
                        << "game " << game << ": stuck, though " << describe(certain->clear)
                        << " are clear and " << describe(certain->mines) << " mines";
                }
            } else {
                ++unchecked;
            }
            if (rule == RULE_NONE) {
                guess();
                continue;
            }
            const std::vector<int16_t> proved_clear = solver.proved_clear();
            const std::vector<int16_t> mines_found = solver.proved_mines();
            for (const int16_t c : proved_clear) {
                ASSERT_FALSE(mine_at[c]);
                uncover(c);
            }
            for (const int16_t c : mines_found) {
                ASSERT_TRUE(mine_at[c]);
                shown.seen[static_cast<size_t>(c)] = SEEN_MINE;
                solver.mark_mine(c);
            }
        }
    }
    // Most steps were checked, and the games reached every rule and the stuck case.
    EXPECT_GT(checked, 4 * unchecked);
    for (const SolverRule rule :
         {RULE_NONE, RULE_SINGLE, RULE_PAIR, RULE_MINES_LEFT, RULE_ENUMERATION})
        EXPECT_GT(by_rule[rule], 0) << "rule " << int{rule} << " in " << checked << " steps";
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, SolverAgainstEveryLayout,
                         ::testing::Values(RandomBoard{3, 25, 400}, RandomBoard{4, 20, 300},
                                           RandomBoard{4, 35, 200}, RandomBoard{5, 20, 120},
                                           RandomBoard{3, 45, 400}),
                         [](const ::testing::TestParamInfo<RandomBoard>& info) {
                             return "Side" + std::to_string(info.param.side) + "At" +
                                    std::to_string(info.param.density);
                         });

// The solver knows only what it is told: uncovering in any order, and proving mines before or
// after the numbers beside them, gives the same steps.
TEST(SolverState, OrderOfTellingDoesNotMatter) {
    const Shown shown = read_position(3,
                                      "  . . .\n"
                                      " * 2 2 *\n"
                                      "1 1 0 1 1\n"
                                      " 0 0 0 0\n"
                                      "  0 0 0",
                                      3);
    MineSolver forwards;
    tell(forwards, shown);
    MineSolver backwards;
    backwards.start(shown.cells, shown.mines);
    for (int c = shown.cells.count - 1; c >= 0; --c) {
        const int seen = shown.seen[static_cast<size_t>(c)];
        if (seen >= 0)
            backwards.uncover(c, seen);
    }
    for (int c = 0; c < shown.cells.count; ++c)
        if (shown.seen[static_cast<size_t>(c)] == SEEN_MINE)
            backwards.mark_mine(c);
    EXPECT_EQ(forwards.step(), backwards.step());
    EXPECT_EQ(as_cells(shown.cells, forwards.proved_mines()),
              as_cells(shown.cells, backwards.proved_mines()));
    EXPECT_EQ(as_cells(shown.cells, forwards.proved_clear()),
              as_cells(shown.cells, backwards.proved_clear()));
    EXPECT_EQ(forwards.known_mines(), 2);
    EXPECT_EQ(forwards.covered(), 3);
}

// A number that changes (a mine moved beside it) is read again.
TEST(SolverState, RenumberedCellIsReadAgain) {
    Shown shown = read_position(3,
                                "  . . .\n"
                                " . . . .\n"
                                ". . 1 . .\n"
                                " . . . .\n"
                                "  . . .",
                                1);
    MineSolver solver;
    tell(solver, shown);
    ASSERT_EQ(solver.step(), RULE_MINES_LEFT); // the one mine is beside the 1
    solver.renumber(shown.cells.index_of({2, 2}), -1);
    EXPECT_EQ(solver.step(), RULE_SINGLE); // now a 0: its neighbours are clear
    EXPECT_EQ(solver.proved_clear().size(), 6u);
}

} // namespace
