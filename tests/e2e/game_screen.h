// Reading the game's screen the way a player does: which picture each board cell shows, and
// what the clock and the status lines say, compared with pictures drawn from the datafile.
#pragma once

#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

struct Cell {
    int x;
    int y;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Points inside two of the menu's buttons, where a player clicks them: Easy (its hexagon at
// (20, 100), radius 34) and About.
constexpr int EASY_X = 54, EASY_Y = 129;
constexpr int ABOUT_X = 160, ABOUT_Y = 74;

// True when the hall of fame's name entry shows a second letter in row 1: both keys typed so
// far have been taken.
bool second_name_letter_shown(XSession& x);

// Starts `game` (its files already in its folder) on `x`'s display, waits for its window and
// for its pointer parked in the corner; false with the reason in `why` otherwise.
bool start_game_window(XSession& x, GameProcess& game, std::string& why);

// Datafile objects a board cell can show.
constexpr int PICTURE_COVERED = 3;
constexpr int PICTURE_OPEN = 10; // also a pressed cell
constexpr int PICTURE_HINT = 11;
constexpr int PICTURE_WRONG_FLAG = 12;
constexpr int PICTURE_FLAG = 13;
constexpr int PICTURE_MINE = 14;
// An uncovered clear cell: the empty picture or a number 1..6 (objects 4..9).
bool is_open_picture(int picture);
// The number a picture shows: 0 for the empty open cell, 1..6, or -1.
int picture_number(int picture);

// The board of one side as the game lays it out in the 800 x 600 window.
class BoardScreen {
  public:
    explicit BoardScreen(int side);

    int side() const { return side_; }
    const std::vector<Cell>& cells() const { return cells_; }
    // The window point in the middle of a cell: the place to click.
    void centre(Cell cell, int& x, int& y) const;
    // The datafile picture that the cell shows in `window` (a full-window grab), judged on
    // the cell's pixels that no other cell shares; -1 when none matches.
    int shown(const Picture& window, Cell cell) const;
    // The six neighbours of a cell that lie on the board.
    std::vector<Cell> neighbours(Cell cell) const;

  private:
    struct Pixel {
        int dx, dy;
    };
    int side_;
    int left_, top_;
    std::vector<Cell> cells_;
    std::vector<std::vector<Pixel>> own_pixels_; // per cell, in the order of cells_
    int index_of(Cell cell) const;
};

// The clock as it must look showing `text` ("0'00\"00"): the dim "8888888" on black with the
// lit time over it.
std::vector<ExpectedPixel> clock_pixels(const std::string& text);
// A line of the side panel's font at (x, y), opaque on the background, as the game prints it;
// `font_index` is the datafile font.
std::vector<ExpectedPixel> text_pixels(const std::string& text, int x, int y, int font_index,
                                       int width);

// Whether every cell of the board of `side` shows the covered picture in `window`.
bool board_covered(const Picture& window, int side);

// Whether `window` shows every expected pixel.
bool shows(const Picture& window, const std::vector<ExpectedPixel>& expected);

} // namespace e2e
