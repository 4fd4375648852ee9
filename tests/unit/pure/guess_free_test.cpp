// Boards that need no guessing, on many seeds of every preset and of some custom boards.
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "board/board_cells.h"
#include "board/guess_free.h"
#include "board/mine_solver.h"

namespace {

// Lays boards with lay_guess_free and checks the result: the exact mine count, no mine on or next
// to the clicked cell, and a board that MineSolver clears from that click alone. The parameterised
// test puts each BoardCase through this, with click_for picking the cell. The other tests cover
// repeatability, mine counts that do not fit, and the work and deadline limits. Layouts draw on
// std::rand, so std::srand decides which board comes out.
struct BoardCase {
    const char* name;
    int side;
    int mines;
    int boards;
};

// The click of board i: the centre, a corner, the middle of an edge, or anywhere.
int click_for(const BoardCells& cells, int i, std::mt19937& random) {
    const int n = cells.side;
    switch (i % 4) {
    case 0:
        // Row n - 1 is the middle one of the 2n - 1 rows, and the centre lies n - 1 steps from its
        // first cell.
        return cells.index_of({row_first(n, n - 1) + n - 1, n - 1});
    case 1:
        return 0;
    case 2:
        return cells.index_of({row_first(n, n - 1), n - 1});
    default:
        // Only this case draws from the generator, so it advances once in four boards; the
        // remainder keeps the index within 0 to count - 1.
        return static_cast<int>(random() % static_cast<unsigned>(cells.count));
    }
}

class GuessFreeBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(GuessFreeBoards, ClickOpensARegionAndTheSolverClearsTheRest) {
    const BoardCase& c = GetParam();
    BoardCells cells;
    cells.build(c.side);
    std::mt19937 random(static_cast<unsigned>(c.side * 1000 + c.mines));
    GuessFreeLimits limits;
    limits.work = GUESS_FREE_WORK;
    for (int i = 0; i < c.boards; ++i) {
        const int click = click_for(cells, i, random);
        // Reseeding lets the layout of board i be repeated without laying the ones before it. The
        // product wraps in unsigned arithmetic: for Easy, board 0 gets seed 10, board 1 gets
        // 2654435771 and board 2 gets 1013904236.
        std::srand(static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(c.mines));
        bool mine_at[MAX_BOARD_CELLS];
        const GuessFreeResult result = lay_guess_free(cells, click, c.mines, mine_at, limits);
        ASSERT_TRUE(result.found) << "board " << i << ", click at cell " << click;

        int mines = 0;
        for (int cell = 0; cell < cells.count; ++cell)
            mines += mine_at[cell] ? 1 : 0;
        ASSERT_EQ(mines, c.mines) << "board " << i;
        ASSERT_FALSE(mine_at[click]) << "board " << i;
        // With no mine around it the click shows 0, the number handed to the solver below;
        // otherwise the solver would start from a false fact.
        for (int j = 0; j < cells.neighbour_count[click]; ++j)
            ASSERT_FALSE(mine_at[cells.neighbour[click][j]]) << "board " << i;

        // A solver that knows nothing but the click clears the whole board.
        MineSolver solver;
        solver.start(cells, c.mines);
        solver.uncover(click, 0);
        ASSERT_EQ(solver.solve(mine_at), SOLVE_DONE) << "board " << i << ", click " << click;
    }
}

// A board of side n has 3n(n - 1) + 1 cells, so side 14 has 547 and its 383 mines fill 70 % of
// them.
INSTANTIATE_TEST_SUITE_P(
    PresetsAndCustom, GuessFreeBoards,
    ::testing::Values(BoardCase{"Easy", 5, 10, 1000}, BoardCase{"Medium", 10, 50, 1000},
                      BoardCase{"Hard", 13, 100, 1000}, BoardCase{"Side3At60", 3, 12, 300},
                      BoardCase{"Side4At70", 4, 26, 300}, BoardCase{"Side7At35", 7, 44, 300},
                      BoardCase{"Side14At25", 14, 136, 200}, BoardCase{"Side14At35", 14, 191, 60},
                      BoardCase{"Side14At70", 14, 383, 100}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

TEST(GuessFreeSeed, SameSeedSameBoard) {
    BoardCells cells;
    cells.build(13);
    GuessFreeLimits limits;
    limits.work = GUESS_FREE_WORK;
    int differ = 0;
    // Starts without mines, which no board of 100 mines can equal, so seed 1 counts as different
    // and the total can reach 20.
    bool previous[MAX_BOARD_CELLS] = {};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        bool first[MAX_BOARD_CELLS];
        bool second[MAX_BOARD_CELLS];
        std::srand(seed);
        ASSERT_TRUE(lay_guess_free(cells, 200, 100, first, limits).found);
        std::srand(seed);
        ASSERT_TRUE(lay_guess_free(cells, 200, 100, second, limits).found);
        for (int c = 0; c < cells.count; ++c)
            ASSERT_EQ(first[c], second[c]) << "seed " << seed << ", cell " << c;
        bool same_as_previous = true;
        for (int c = 0; c < cells.count; ++c)
            same_as_previous = same_as_previous && first[c] == previous[c];
        differ += same_as_previous ? 0 : 1;
        std::copy(first, first + MAX_BOARD_CELLS, previous);
    }
    EXPECT_EQ(differ, 20); // and every seed gives a board of its own
}

TEST(GuessFreeBounds, NoBoardWhereTheMinesCannotAvoidTheClick) {
    // On side 2 the centre and its six neighbours are the whole board.
    BoardCells cells;
    cells.build(2);
    GuessFreeLimits limits;
    limits.work = GUESS_FREE_WORK;
    bool mine_at[MAX_BOARD_CELLS];
    const int centre = cells.index_of({1, 1});
    EXPECT_FALSE(lay_guess_free(cells, centre, 2, mine_at, limits).found);
    // From a corner, three cells are left for the mines: two fit, four do not.
    EXPECT_TRUE(lay_guess_free(cells, 0, 2, mine_at, limits).found);
    EXPECT_FALSE(lay_guess_free(cells, 0, 4, mine_at, limits).found);
}

TEST(GuessFreeBounds, TheSearchStopsAtItsLimits) {
    BoardCells cells;
    cells.build(14);
    bool mine_at[MAX_BOARD_CELLS];
    GuessFreeLimits no_work;
    no_work.work = 0;
    std::srand(3);
    const GuessFreeResult stopped = lay_guess_free(cells, 0, 200, mine_at, no_work);
    EXPECT_FALSE(stopped.found);
    // One layout may be counted before the empty budget ends the search, but not a second.
    EXPECT_LE(stopped.layouts, 1);

    GuessFreeLimits past;
    past.work = GUESS_FREE_WORK;
    // Already past while the work budget is full, so the deadline alone must end the search.
    past.deadline = std::chrono::steady_clock::now() - std::chrono::milliseconds(1);
    EXPECT_FALSE(lay_guess_free(cells, 0, 200, mine_at, past).found);

    // A few thousand units are not enough for a board of 36 %; the default is.
    GuessFreeLimits little;
    little.work = 3000;
    int found_with_little = 0;
    int found_with_default = 0;
    GuessFreeLimits normal;
    normal.work = GUESS_FREE_WORK;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::srand(seed);
        const GuessFreeResult r = lay_guess_free(cells, 0, 200, mine_at, little);
        found_with_little += r.found ? 1 : 0;
        // The budget may be overrun by at most one unit per cell: 3000 + 547 = 3547 here.
        EXPECT_LE(r.work, little.work + cells.count) << "seed " << seed;
        // Both budgets start from the same seed, so only the work allowed can make their outcomes
        // differ.
        std::srand(seed);
        found_with_default += lay_guess_free(cells, 0, 200, mine_at, normal).found ? 1 : 0;
    }
    EXPECT_LT(found_with_little, 10);
    EXPECT_EQ(found_with_default, 10);
}

} // namespace
