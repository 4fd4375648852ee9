/*
 * Checks board creation and cell adjacency through the globals that carry the settings:
 * difficulty, board_side and mine_count go in, and new_board fills the global board from them.
 * new_board also writes the corrected side and mine count back into those globals, so a test has
 * to set its inputs again before each call whose outcome depends on them. The shape tests read the
 * result back from the grid, the limit tests read the globals, and the neighbour tests call
 * neighbours alone and need no board.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/board.h"
#include "state/settings.h"

namespace {

// Custom difficulty is what lets the side and mine count given here reach new_board; a preset
// would overwrite both.
void set_custom(int32_t side, int32_t mines) {
    difficulty = DIFFICULTY_CUSTOM;
    board_side = side;
    mine_count = mines;
}

// The rows of the board as (first, last) pairs, read back from the grid.
std::vector<std::pair<int, int>> rows_on_grid() {
    // Only the two ends of a row are kept, and rows without cells are skipped. An index in the
    // result therefore equals y only while the board starts at row 0.
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < GRID_SIZE; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < GRID_SIZE; ++x) {
            if (board.content[x][y] != CELL_OUTSIDE) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            rows.emplace_back(first, last);
    }
    return rows;
}

TEST(BoardShape, RowsOfSmallBoards) {
    // Each entry is a side with its rows from top to bottom. Side 3 has 2 * 3 - 1 = 5 rows, 3
    // cells wide at the top and 5 in the middle.
    const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> cases = {
        {2, {{1, 2}, {0, 2}, {1, 2}}},
        {3, {{1, 3}, {0, 3}, {0, 4}, {0, 3}, {1, 3}}},
        {4, {{2, 5}, {1, 5}, {1, 6}, {0, 6}, {1, 6}, {1, 5}, {2, 5}}},
        {5, {{2, 6}, {1, 6}, {1, 7}, {0, 7}, {0, 8}, {0, 7}, {1, 7}, {1, 6}, {2, 6}}},
    };
    for (const auto& [side, rows] : cases) {
        set_custom(side, 2);
        new_board();
        EXPECT_EQ(rows_on_grid(), rows) << "side " << side;
        // row_first and row_last must give the same ends as the grid, so the formula and the
        // filled cells cannot drift apart.
        for (int y = 0; y < 2 * side - 1; ++y) {
            EXPECT_EQ(row_first(side, y), rows[y].first);
            EXPECT_EQ(row_last(side, y), rows[y].second);
        }
    }
}

TEST(BoardShape, EveryBoardIsCoveredExactlyOnItsCells) {
    for (int side = 2; side <= 14; ++side) {
        set_custom(side, 2);
        new_board();
        int covered = 0;
        for (int x = 0; x < GRID_SIZE; ++x) {
            for (int y = 0; y < GRID_SIZE; ++y) {
                // On a fresh board both layers agree everywhere: covered on the board, outside
                // elsewhere.
                ASSERT_EQ(board.content[x][y], board.view[x][y]);
                if (board.view[x][y] == CELL_COVERED) {
                    ++covered;
                    // The largest side, 14, spans 2 * 14 - 1 = 27 cells, so 26 is the highest
                    // index used and the last row and column of the grid stay outside.
                    EXPECT_LE(x, 26);
                    EXPECT_LE(y, 26);
                } else {
                    ASSERT_EQ(board.view[x][y], CELL_OUTSIDE);
                }
            }
        }
        EXPECT_EQ(covered, board.cell_count) << "side " << side;
        EXPECT_EQ(rows_on_grid().size(), static_cast<size_t>(2 * side - 1));
        EXPECT_EQ(board.revealed_count, 0);
        EXPECT_EQ(board.game_running, 1);
        EXPECT_FALSE(board.mines_laid);
    }
}

TEST(BoardShape, NewBoardClearsThePreviousGame) {
    set_custom(14, 2);
    new_board();
    // Columns 0 and 26 of row 13 are the two ends of the middle row at side 14. Both lie far
    // outside a board of side 2, so they become CELL_OUTSIDE only if new_board resets the whole
    // grid and not just the cells of the new board.
    board.content[0][13] = CELL_MINE;
    board.view[26][13] = CELL_FLAG;
    board.revealed_count = 100;
    board.game_running = 0;
    board.mines_laid = true;
    set_custom(2, 2);
    new_board();
    EXPECT_EQ(board.content[0][13], CELL_OUTSIDE);
    EXPECT_EQ(board.view[26][13], CELL_OUTSIDE);
    EXPECT_EQ(board.revealed_count, 0);
    EXPECT_EQ(board.game_running, 1);
    EXPECT_FALSE(board.mines_laid);
}

struct DensityCase {
    int side;
    int cells;
    int largest_unchanged;
    int cut_to;
};

// The cut goes lower than the limit that triggers it. On 271 cells, 192 mines (70.8 percent) stay,
// while 193 (71.2 percent) drop to 190, which is seven tenths of 271, 189.7, rounded up. On sides
// 2 and 3 the rounding makes the cut value equal to the first count over the limit.
TEST(BoardLimits, CellCountsAndDensityCut) {
    const DensityCase cases[] = {
        {2, 7, 4, 5},        {3, 19, 13, 14},     {4, 37, 26, 26},     {5, 61, 43, 43},
        {6, 91, 64, 64},     {7, 127, 90, 89},    {8, 169, 119, 119},  {9, 217, 154, 152},
        {10, 271, 192, 190}, {11, 331, 235, 232}, {12, 397, 281, 278}, {13, 469, 332, 329},
        {14, 547, 388, 383},
    };
    for (const DensityCase& c : cases) {
        set_custom(c.side, c.largest_unchanged);
        new_board();
        EXPECT_EQ(board.cell_count, c.cells) << "side " << c.side;
        EXPECT_EQ(mine_count, c.largest_unchanged) << "side " << c.side;

        set_custom(c.side, c.largest_unchanged + 1);
        new_board();
        EXPECT_EQ(mine_count, c.cut_to) << "side " << c.side;

        // A huge request must end at the same count as one just over the limit.
        set_custom(c.side, 100000);
        new_board();
        EXPECT_EQ(mine_count, c.cut_to) << "side " << c.side;
    }
}

struct LimitCase {
    int32_t side_in, mines_in;
    int32_t side_out, mines_out;
};

TEST(BoardLimits, SideAndMineCountAreClamped) {
    // The side is clamped before the density is judged: side 1 with 10 mines becomes side 2 with 7
    // cells, which cuts the mines to 5. The INT32 extremes must not overflow on the way.
    const LimitCase cases[] = {
        {1, 10, 2, 5},
        {0, 2, 2, 2},
        {-5, 3, 2, 3},
        {15, 50, 14, 50},
        {1000, 50, 14, 50},
        {10, 1, 10, 2},
        {10, 0, 10, 2},
        {10, -7, 10, 2},
        {10, 192, 10, 192},
        {10, 193, 10, 190},
        {INT32_MAX, INT32_MAX, 14, 383},
        {INT32_MIN, INT32_MIN, 2, 2},
    };
    for (const LimitCase& c : cases) {
        set_custom(c.side_in, c.mines_in);
        new_board();
        EXPECT_EQ(board_side, c.side_out) << c.side_in << ", " << c.mines_in;
        EXPECT_EQ(mine_count, c.mines_out) << c.side_in << ", " << c.mines_in;
    }
}

TEST(BoardLimits, PresetsOverrideSideAndMines) {
    const struct {
        int32_t difficulty, side, mines, cells;
    } cases[] = {
        {DIFFICULTY_EASY, 5, 10, 61},
        {DIFFICULTY_MEDIUM, 10, 50, 271},
        {DIFFICULTY_HARD, 13, 100, 469},
        {DIFFICULTY_CUSTOM, 7, 33, 127},
        {9, 7, 33, 127}, // an unknown difficulty keeps side and mines, like custom
    };
    for (const auto& c : cases) {
        difficulty = c.difficulty;
        // Side 7 and 33 mines match none of the presets, so values left over from here would show.
        board_side = 7;
        mine_count = 33;
        new_board();
        EXPECT_EQ(board_side, c.side);
        EXPECT_EQ(mine_count, c.mines);
        EXPECT_EQ(board.cell_count, c.cells);
    }
}

TEST(BoardNeighbours, FixedOrderAndGridBounds) {
    // The order is left, right, the row above, then the row below, with the cell of the same x
    // first in each pair. The other cell of a pair depends on the row: x + 1 for odd y, x - 1 for
    // even y. Neighbours beyond the grid are dropped and the rest keep their order, as (0, 2)
    // shows with three.
    const struct {
        Position cell;
        std::vector<Position> expected;
    } cases[] = {
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{5, 3}, {{4, 3}, {6, 3}, {5, 2}, {6, 2}, {5, 4}, {6, 4}}},
        {{5, 4}, {{4, 4}, {6, 4}, {5, 3}, {4, 3}, {5, 5}, {4, 5}}},
        {{27, 27}, {{26, 27}, {27, 26}}},
        {{27, 1}, {{26, 1}, {27, 0}, {27, 2}}},
        {{0, 2}, {{1, 2}, {0, 1}, {0, 3}}},
    };
    for (const auto& c : cases) {
        const Neighbours found = neighbours(c.cell.x, c.cell.y);
        std::vector<Position> got(found.begin(), found.end());
        EXPECT_EQ(got, c.expected) << "(" << c.cell.x << ", " << c.cell.y << ")";
    }
}

TEST(BoardNeighbours, RelationIsSymmetricOverTheGrid) {
    for (int x = 0; x < GRID_SIZE; ++x) {
        for (int y = 0; y < GRID_SIZE; ++y) {
            // Going there and back has to work for every cell of the grid, which fails if the odd
            // and even row offsets do not mirror each other.
            for (const Position& n : neighbours(x, y)) {
                ASSERT_TRUE(n.x >= 0 && n.x < GRID_SIZE && n.y >= 0 && n.y < GRID_SIZE);
                const Neighbours back = neighbours(n.x, n.y);
                bool found = false;
                for (const Position& m : back)
                    found = found || (m == Position{x, y});
                EXPECT_TRUE(found) << x << "," << y << " -> " << n.x << "," << n.y;
            }
        }
    }
}

} // namespace
