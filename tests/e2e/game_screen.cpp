/*
 * Decides what the game's window shows by comparing grabbed pixels with Allegro bitmaps from the
 * reference datafile. A BoardScreen works out at construction which pixels belong to one cell
 * alone, and its shown method then tests those pixels against each candidate picture. For text and
 * the clock, the expected image is drawn off screen and turned into a pixel list, which shows
 * compares with a grab. The remaining helpers build on these or drive an XSession and GameProcess
 * directly.
 */
#include "game_screen.h"

#include <allegro.h>

#include <algorithm>

#include "board/board.h"
#include "board/board_geometry.h"

namespace e2e {

namespace {

constexpr uint16_t BACKGROUND = 0x43D4;
constexpr uint16_t PANEL_TEXT = 0xF618;
constexpr uint16_t LCD_UNLIT = 0x40C2;
constexpr uint16_t LCD_LIT = 0xFA88;
constexpr int CLOCK_X = 348, CLOCK_Y = 44;
constexpr int CLOCK_FONT = 16;

BITMAP* picture_bitmap(int index) {
    return static_cast<BITMAP*>(reference_datafile()[index].dat);
}

// Draws with `draw` on a fresh background-coloured bitmap and lists the box (x, y, w, h).
template <typename Draw>
std::vector<ExpectedPixel> drawn_pixels(int x, int y, int w, int h, const std::string& what,
                                        Draw draw) {
    std::vector<ExpectedPixel> expected;
    BITMAP* bitmap = create_bitmap(WINDOW_WIDTH, WINDOW_HEIGHT);
    // The empty list counts as not shown in shows, so a failed allocation cannot pass for a match.
    if (bitmap == nullptr)
        return expected;
    // Allegro leaves a new bitmap's contents undefined, and pixels the drawing does not touch are
    // listed too.
    clear_to_color(bitmap, BACKGROUND);
    draw(bitmap);
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            expected.push_back(
                {column, row, static_cast<uint16_t>(getpixel(bitmap, column, row)), what});
    destroy_bitmap(bitmap);
    return expected;
}

} // namespace

bool is_open_picture(int picture) {
    return picture_number(picture) >= 0;
}

int picture_number(int picture) {
    if (picture == PICTURE_OPEN)
        return 0;
    // Object 4 is the number 1 and object 9 the number 6, so picture 7 gives 4.
    if (picture >= 4 && picture <= 9)
        return picture - 3;
    return -1;
}

BoardScreen::BoardScreen(int side) : side_(side) {
    place_board(side);
    // Copied so that centre and shown keep using this board's position after another BoardScreen
    // calls place_board.
    left_ = board_left;
    top_ = board_top;
    // A side of 10 has 19 rows, 0 to 18.
    for (int y = 0; y <= 2 * side - 2; ++y)
        for (int x = row_first(side, y); x <= row_last(side, y); ++x)
            cells_.push_back({x, y});
    // A cell's own pixels: those of its area that no other board cell's area covers.
    for (const Cell& cell : cells_) {
        const Position corner = cell_corner(cell.x, cell.y);
        std::vector<Pixel> own;
        for (int dy = 0; dy < CELL_HEIGHT; ++dy) {
            for (int dx = 0; dx < CELL_WIDTH; ++dx) {
                if (!in_cell_area(dx, dy))
                    continue;
                bool shared = false;
                for (const Cell& other : cells_) {
                    if (other == cell)
                        continue;
                    const Position c = cell_corner(other.x, other.y);
                    // The pixel is re-expressed as an offset from the other cell's corner, so one
                    // area test serves both cells.
                    shared = shared || in_cell_area(corner.x + dx - c.x, corner.y + dy - c.y);
                }
                if (!shared)
                    own.push_back({dx, dy});
            }
        }
        // Added even when empty, because shown looks it up by the cell's index in cells_.
        own_pixels_.push_back(own);
    }
}

int BoardScreen::index_of(Cell cell) const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] == cell)
            return static_cast<int>(i);
    return -1;
}

void BoardScreen::centre(Cell cell, int& x, int& y) const {
    x = left_ + CELL_WIDTH * cell.x + ODD_ROW_SHIFT * (cell.y % 2) + 10;
    y = top_ + ROW_PITCH * cell.y + 11;
}

int BoardScreen::shown(const Picture& window, Cell cell) const {
    const int i = index_of(cell);
    if (i < 0)
        return -1;
    const int corner_x = left_ + CELL_WIDTH * cell.x + ODD_ROW_SHIFT * (cell.y % 2);
    const int corner_y = top_ + ROW_PITCH * cell.y;
    // Pictures are tried in ascending object number and the first full match wins. A cell caught
    // half drawn matches none, so callers can poll until it settles.
    for (int picture = PICTURE_COVERED; picture <= PICTURE_MINE; ++picture) {
        BITMAP* bitmap = picture_bitmap(picture);
        bool same = true;
        for (const Pixel& p : own_pixels_[i]) {
            const int x = corner_x + p.dx, y = corner_y + p.dy;
            // A pixel outside the grab counts as a mismatch, and contains must come first to keep
            // at within bounds.
            if (!window.contains(x, y) ||
                window.at(x, y) != static_cast<uint16_t>(getpixel(bitmap, p.dx, p.dy))) {
                same = false;
                break;
            }
        }
        if (same)
            return picture;
    }
    return -1;
}

std::vector<Cell> BoardScreen::neighbours(Cell cell) const {
    std::vector<Cell> result;
    // The leading :: reaches the game's own function instead of this method. Its positions are
    // filtered here, so an edge cell gets fewer than six.
    for (const Position& n : ::neighbours(cell.x, cell.y))
        if (index_of({n.x, n.y}) >= 0)
            result.push_back({n.x, n.y});
    return result;
}

std::vector<ExpectedPixel> clock_pixels(const std::string& text) {
    FONT* clock = static_cast<FONT*>(reference_datafile()[CLOCK_FONT].dat);
    // The box always spans seven digits, so the unlit digits beyond a shorter time are checked as
    // well.
    const int width = text_length(clock, "8888888"), height = text_height(clock);
    return drawn_pixels(CLOCK_X, CLOCK_Y, width, height, "clock " + text, [&](BITMAP* b) {
        // Background 0 paints the box black; the lit text then uses -1, transparent, or it would
        // erase the unlit segments beneath.
        textout_ex(b, clock, "8888888", CLOCK_X, CLOCK_Y, LCD_UNLIT, 0);
        textout_ex(b, clock, text.c_str(), CLOCK_X, CLOCK_Y, LCD_LIT, -1);
    });
}

std::vector<ExpectedPixel> text_pixels(const std::string& text, int x, int y, int font_index,
                                       int width) {
    FONT* f = static_cast<FONT*>(reference_datafile()[font_index].dat);
    set_uformat(U_ASCII); // every byte is a glyph code, as in the game
    return drawn_pixels(x, y, width, text_height(f), "text \"" + text + "\"", [&](BITMAP* b) {
        textout_ex(b, f, text.c_str(), x, y, PANEL_TEXT, BACKGROUND);
    });
}

bool shows(const Picture& window, const std::vector<ExpectedPixel>& expected) {
    return !expected.empty() && mismatches(window, expected, 1).empty();
}

bool board_covered(const Picture& window, int side) {
    const BoardScreen board(side);
    for (const Cell& cell : board.cells())
        if (board.shown(window, cell) != PICTURE_COVERED)
            return false;
    return true;
}

bool second_name_letter_shown(XSession& x) {
    // Row 1's second cell, and the colour of the letters the winner types.
    constexpr int left = 200, top = 190, size = 20;
    constexpr uint16_t typed_colour = 0x8284;
    const Picture cell = x.grab(left, top, size, size);
    // A single pixel of the typed colour is enough, so the test does not depend on which letter it
    // is.
    return std::find(cell.pixels.begin(), cell.pixels.end(), typed_colour) != cell.pixels.end();
}

bool start_game_window(XSession& x, GameProcess& game, std::string& why) {
    // The datafile must be in place before the game starts. Each step runs only if the earlier
    // ones succeeded, and why is left unchanged on success.
    if (!game.copy_datafile() || !game.start(x.display_name()))
        why = game.error();
    else if (!x.find_game_window(game.pid()))
        why = x.error() + "\n" + game.stderr_text();
    else if (!x.park_pointer_seen())
        why = "the game's cursor never showed parked: " + x.error();
    else
        return true;
    return false;
}

} // namespace e2e
