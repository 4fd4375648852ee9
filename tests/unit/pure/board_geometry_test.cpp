#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "board/board.h"
#include "board/board_geometry.h"
#include "state/settings.h"

namespace {

void set_up_board(int32_t side) {
    difficulty = DIFFICULTY_CUSTOM;
    board_side = side;
    mine_count = 2;
    new_board();
    place_board(side);
}

bool on_board(const std::optional<Position>& p) {
    return p && board.view[p->x][p->y] != CELL_OUTSIDE;
}

struct Extent {
    int side;
    int left, top;
    int min_x, max_x, min_y, max_y;
};

// The pixels that board cells cover, from the cell corners and the cell area.
TEST(BoardGeometry, OriginAndExtentOfTheBoard) {
    const Extent cases[] = {
        {2, 370, 277, 380, 439, 277, 332},
        {10, 210, 181, 220, 599, 181, 508},
        {14, 130, 133, 140, 679, 133, 596},
        {5, 310, 241, 310, 489, 241, 398},
    };
    for (const Extent& c : cases) {
        set_up_board(c.side);
        EXPECT_EQ(board_left, c.left);
        EXPECT_EQ(board_top, c.top);
        int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN;
        for (int x = 0; x < GRID_SIZE; ++x) {
            for (int y = 0; y < GRID_SIZE; ++y) {
                if (board.view[x][y] == CELL_OUTSIDE)
                    continue;
                const Position corner = cell_corner(x, y);
                for (int dx = 0; dx < CELL_WIDTH; ++dx) {
                    for (int dy = 0; dy < CELL_HEIGHT; ++dy) {
                        if (!in_cell_area(dx, dy))
                            continue;
                        min_x = std::min(min_x, corner.x + dx);
                        max_x = std::max(max_x, corner.x + dx);
                        min_y = std::min(min_y, corner.y + dy);
                        max_y = std::max(max_y, corner.y + dy);
                    }
                }
            }
        }
        EXPECT_EQ(min_x, c.min_x) << "side " << c.side;
        EXPECT_EQ(max_x, c.max_x) << "side " << c.side;
        EXPECT_EQ(min_y, c.min_y) << "side " << c.side;
        EXPECT_EQ(max_y, c.max_y) << "side " << c.side;
        // The hit test agrees at the edges: the extremes hit, one pixel further misses.
        for (int y = c.min_y - 3; y <= c.max_y + 3; ++y) {
            EXPECT_FALSE(on_board(cell_at(c.min_x - 1, y)));
            EXPECT_FALSE(on_board(cell_at(c.max_x + 1, y)));
        }
        for (int x = c.min_x - 3; x <= c.max_x + 3; ++x) {
            EXPECT_FALSE(on_board(cell_at(x, c.min_y - 1)));
            EXPECT_FALSE(on_board(cell_at(x, c.max_y + 1)));
        }
    }
}

TEST(BoardGeometry, CellAreaColumns) {
    // Column 10 spans rows 0..21, column 0 rows 5..16, column 19 rows 4..17.
    const struct {
        int column, first_row, last_row;
    } cases[] = {{10, 0, 21}, {0, 5, 16}, {19, 4, 17}, {11, 0, 21}, {9, 0, 21}, {1, 4, 17}};
    set_up_board(10);
    const Position corner = cell_corner(9, 9); // the centre cell of side 10
    for (const auto& c : cases) {
        for (int row = -1; row <= 22; ++row) {
            const bool inside = row >= c.first_row && row <= c.last_row;
            EXPECT_EQ(in_cell_area(c.column, row), inside) << c.column << ", " << row;
        }
        // The hit test gives this cell on its own rows; above and below it another cell or none.
        for (int row = c.first_row; row <= c.last_row; ++row) {
            const auto hit = cell_at(corner.x + c.column, corner.y + row);
            const bool shared_with_upper_row =
                row < 5 && std::abs(c.column - 10) % 2 == 1 && row == std::abs(c.column - 10) / 2;
            if (!shared_with_upper_row) {
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(*hit, (Position{9, 9})) << c.column << ", " << row;
            }
        }
    }
    EXPECT_FALSE(in_cell_area(-1, 10));
    EXPECT_FALSE(in_cell_area(20, 10));
}

TEST(BoardGeometry, UpperRowWinsOnSharedPixels) {
    set_up_board(10);
    // Cell (9, 9) and the cell above-right, (9, 8) on even row 8 shifted left by 10: the
    // pixel in column 11 of (9, 9), its row 0, is shared with row 17 of (9, 8)'s column 21-20=1.
    int shared = 0;
    for (int dx = 0; dx < CELL_WIDTH; ++dx) {
        for (int dy = 0; dy < 5; ++dy) {
            const Position lower = cell_corner(9, 9);
            const int px = lower.x + dx, py = lower.y + dy;
            if (!in_cell_area(dx, dy))
                continue;
            for (int ux = 0; ux < GRID_SIZE; ++ux) {
                const Position upper = cell_corner(ux, 8);
                if (in_cell_area(px - upper.x, py - upper.y)) {
                    ++shared;
                    EXPECT_EQ(*cell_at(px, py), (Position{ux, 8}));
                }
            }
        }
    }
    EXPECT_GT(shared, 0);
}

TEST(BoardGeometry, NoGapsInsideTheBoard) {
    for (int side : {2, 3, 4}) {
        set_up_board(side);
        int holes = 0, checked = 0;
        // Every pixel between the cells of a row's first and last cell centres hits the board.
        for (int y = 0; y < 2 * side - 1; ++y) {
            const Position first = cell_corner(row_first(side, y), y);
            const Position last = cell_corner(row_last(side, y), y);
            for (int px = first.x + 5; px <= last.x + 14; ++px) {
                for (int py = first.y + 5; py <= first.y + 16; ++py) {
                    ++checked;
                    holes += on_board(cell_at(px, py)) ? 0 : 1;
                }
            }
        }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(holes, 0) << "side " << side;
    }
}

TEST(BoardGeometry, PositionsOffTheBoardAreFoundToo) {
    set_up_board(2);
    // Left of the top row of side 2 lies grid position (0, 0), which is not on the board.
    const Position corner = cell_corner(0, 0);
    const auto hit = cell_at(corner.x + 10, corner.y + 11);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, (Position{0, 0}));
    EXPECT_EQ(board.view[0][0], CELL_OUTSIDE);
}

TEST(BoardGeometry, FarPointsHitNothing) {
    for (int side : {2, 10, 14}) {
        set_up_board(side);
        const struct {
            int x, y;
        } points[] = {{board_left - 1, board_top + 100},
                      {board_left + 570, board_top + 100},
                      {board_left + 100, board_top - 1},
                      {board_left + 100, board_top + 481},
                      {0, 0},
                      {-50, -50},
                      {5000, 5000}};
        for (const auto& p : points)
            EXPECT_FALSE(cell_at(p.x, p.y).has_value()) << p.x << ", " << p.y;
    }
}

} // namespace
