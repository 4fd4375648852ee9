// The hall-of-fame screen: a modal 500 x 300 panel over the middle of the game screen showing
// the current difficulty's table as ten rows of small hexagons (rank, fifteen name cells, the
// time in seven cells): in the mode of boards that need no guessing, the mode's own table,
// whose title says so. It opens from the Heroes button, and by itself after a win whose time
// entered the table; then the winner types a name into the new row first. "Ok" closes it,
// "Clear" resets the shown table to its default rows and opens it again at the next frame.
#pragma once

#include <cstdint>

#include "records/hall_of_fame_table.h"
#include "view/colour.h"

struct BITMAP;

// Where the panel lies on the screen, and its size.
constexpr int HALL_PANEL_X = 150;
constexpr int HALL_PANEL_Y = 150;
constexpr int HALL_PANEL_WIDTH = 500;
constexpr int HALL_PANEL_HEIGHT = 300;

// Colours of the panel.
constexpr Rgb565 HALL_PANEL_COLOUR = pack_rgb565(0, 18, 18);
constexpr Rgb565 HALL_TITLE_EASY_COLOUR = pack_rgb565(10, 50, 10);
constexpr Rgb565 HALL_TITLE_MEDIUM_COLOUR = pack_rgb565(26, 44, 10);
constexpr Rgb565 HALL_TITLE_HARD_COLOUR = pack_rgb565(26, 30, 10);
constexpr Rgb565 HALL_RANK_COLOUR = pack_rgb565(11, 22, 7);
constexpr Rgb565 HALL_NEW_RANK_COLOUR = pack_rgb565(18, 24, 4);
constexpr Rgb565 HALL_NAME_COLOUR = pack_rgb565(31, 63, 21);
constexpr Rgb565 HALL_TIME_COLOUR = pack_rgb565(24, 63, 31);

static_assert(HALL_PANEL_COLOUR == 0x0252);
static_assert(HALL_TITLE_EASY_COLOUR == 0x564A && HALL_TITLE_MEDIUM_COLOUR == 0xD58A &&
              HALL_TITLE_HARD_COLOUR == 0xD3CA);
static_assert(HALL_RANK_COLOUR == 0x5AC7 && HALL_NEW_RANK_COLOUR == 0x9304);
static_assert(HALL_NAME_COLOUR == 0xFFF5 && HALL_TIME_COLOUR == 0xC7FF);

// Every cell of a row is a pointy-top hexagon of this radius; odd rows stand 10 pixels right.
constexpr int HALL_CELL_RADIUS = 10;
constexpr int HALL_RANK_CELL_X = 10;
constexpr int HALL_NAME_CELL_X = 30; // cell j at 30 + 20 j
constexpr int HALL_TIME_CELL_X = 330;
constexpr int HALL_CELL_STEP = 20;
constexpr int HALL_TIME_CELLS = 7; // minutes ' tens seconds " tenths hundredths

// Panel position of the box of the cell whose column is `x` (before the row shift) in row
// `row` (0 for rank 1), and the centre and top of the text printed in it.
constexpr int hall_cell_left(int x, int row) {
    return x + (row % 2 == 1 ? 10 : 0);
}
constexpr int hall_cell_top(int row) {
    return 40 + 18 * row;
}
constexpr int hall_cell_text_x(int x, int row) {
    return hall_cell_left(x, row) + 9;
}
constexpr int hall_cell_text_y(int row) {
    return hall_cell_top(row) + 6;
}
constexpr int hall_name_cell_x(int j) {
    return HALL_NAME_CELL_X + HALL_CELL_STEP * j;
}

// State kept by the frame loop for this screen.
extern bool result_offered;         // this game's result went to the table already
extern int new_rank;                // rank 1..10 of the result just entered, 0 if none
extern bool hall_of_fame_requested; // open the panel at the next check

// At the set-up of every board: the new game's result has not been offered yet.
void reset_hall_of_fame_state();

// Once per frame, after the about button and before the menu: offers a just-won game's time
// to the table of its difficulty (once per game), then polls the Heroes button and, on a
// click or a pending request, runs the screen. A custom game has no table: nothing happens.
void check_hall_of_fame();

// The first half of the check: a won game's shown time goes into its difficulty's table
// with an empty name; a time that enters it sets `new_rank` and requests the panel.
void offer_hall_of_fame_result();

// Runs the screen for the current difficulty: shows the panel, lets the winner type a name
// into row `new_rank` if there is one, then waits for "Ok" or "Clear". Returns with the screen
// under the panel restored, `new_rank` 0, no pending ticks and `prev_left` false. If the
// panel cannot be made it does not open; a result just entered is still saved, nameless.
// `each_pass` runs at the start of every pass of the button loop, and `read_key` stands in for
// the keyboard in the name entry; the game passes neither.
void show_hall_of_fame_screen(void (*each_pass)() = nullptr, int (*read_key)() = nullptr);

// Draws the whole panel for `table` into `panel` (500 x 300): background, the title of
// `difficulty` (1..3) and the ten rows, with rank `highlighted_rank` marked (0 for none).
// Leaves the text background transparent.
void draw_hall_of_fame_panel(BITMAP* panel, const HallOfFameTable& table, int32_t difficulty,
                             int highlighted_rank);

// The seven texts of a time `v` in ticks: minutes (9 at most, the seconds wrap on), the
// minute sign, tens of seconds, seconds, the second sign, tenths and hundredths.
struct HallOfFameTimeCells {
    char text[HALL_TIME_CELLS][12];
};
HallOfFameTimeCells hall_of_fame_time_cells(int32_t v);
