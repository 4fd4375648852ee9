#include "status_display.h"

#include <allegro.h>
#include <cstdio>

#include "board/board.h"
#include "services/datafile.h"
#include "services/game_picture.h"
#include "state/settings.h"
#include "state/timers.h"
#include "view/colour.h"
#include "view/legacy_text.h"
#include "view/texts.h"

namespace {

constexpr int CLOCK_X = 348, CLOCK_Y = 44;
constexpr int CELLS_LEFT_X = 570, CELLS_LEFT_Y = 110;
constexpr int MODE_LINE_X = 570, MODE_LINE_Y = 125;
constexpr int FPS_X = 720, FPS_Y = 580;
constexpr int VSYNC_X = 720, VSYNC_Y = 590;
constexpr int MAX_SHOWN_MINUTES = 9;

// What each line showed when it was last drawn; -1 forces a redraw.
int32_t last_drawn_time = -1;
int32_t last_drawn_count = -1;
int32_t last_drawn_rate = -1;
// The box the count line covered when it was last drawn: a shorter line erases the rest.
int last_count_width = 0;
int last_count_height = 0;

// The line under it in the mode of boards that need no guessing: none with the mode off.
enum ModeLine { MODE_LINE_NONE, MODE_LINE_GUESS_FREE, MODE_LINE_MAY_NEED_GUESS };
int last_drawn_mode_line = -1;
int last_mode_line_width = 0;

ModeLine mode_line() {
    if (!guess_free_mode)
        return MODE_LINE_NONE;
    return board.may_need_guess ? MODE_LINE_MAY_NEED_GUESS : MODE_LINE_GUESS_FREE;
}

// The mode line, drawn when it changes: at the first frame of a board in the mode, and when
// the first click could lay no board that needs no guess.
void draw_mode_line() {
    const ModeLine line = mode_line();
    if (line == last_drawn_mode_line)
        return;
    last_drawn_mode_line = line;
    const char* text = line == MODE_LINE_GUESS_FREE       ? pick_text(TEXT_GUESS_FREE)
                       : line == MODE_LINE_MAY_NEED_GUESS ? pick_text(TEXT_MAY_NEED_GUESS)
                                                          : "";
    const int width = text_length(font, text);
    if (last_mode_line_width > width)
        rectfill(game_picture(), MODE_LINE_X + width, MODE_LINE_Y,
                 MODE_LINE_X + last_mode_line_width - 1, MODE_LINE_Y + text_height(font) - 1,
                 BACKGROUND_COLOUR);
    last_mode_line_width = width;
    if (line == MODE_LINE_NONE)
        return;
    set_text_mode(BACKGROUND_COLOUR);
    print_text(game_picture(), font, MODE_LINE_X, MODE_LINE_Y, PANEL_TEXT_COLOUR, "%s", text);
}

// The clock stands at zero until the mines are laid, stops at 9'59"98, and freezes when the
// game ends.
void keep_clock() {
    if (!board.mines_laid)
        game_clock.store(0);
    if (game_clock.load() / TICKS_PER_SECOND > 599)
        game_clock.store(CLOCK_LIMIT);
    if (board.game_running == 1)
        shown_time = game_clock.load();
}

} // namespace

void format_clock(char (&text)[CLOCK_TEXT_SIZE], int32_t ticks) {
    if (ticks < 0)
        ticks = 0;
    int minutes = ticks / (60 * TICKS_PER_SECOND);
    if (minutes > MAX_SHOWN_MINUTES)
        minutes = MAX_SHOWN_MINUTES;
    const int seconds = ticks / TICKS_PER_SECOND % 60;
    const int hundredths = ticks % TICKS_PER_SECOND * 2;
    std::snprintf(text, sizeof text, "%1d'%02d\"%02d", minutes, seconds, hundredths);
}

int32_t cells_left() {
    return board.cell_count - mine_count - board.revealed_count;
}

void reset_status() {
    shown_time = 0;
    last_drawn_time = -1;
    last_drawn_count = -1;
    last_drawn_rate = -1;
    last_count_width = 0;
    last_count_height = 0;
    last_drawn_mode_line = -1;
    last_mode_line_width = 0;
}

void draw_status() {
    keep_clock();

    if (shown_time != last_drawn_time) {
        FONT* clock_font = datafile_font(LV_FONT_CLOCK_TXT);
        char text[CLOCK_TEXT_SIZE];
        format_clock(text, shown_time);
        // The dim "8888888" on black shows the unlit segments under the lit digits.
        set_text_mode(0);
        print_text(game_picture(), clock_font, CLOCK_X, CLOCK_Y, LCD_UNLIT_COLOUR, "8888888");
        set_text_mode(-1);
        print_text(game_picture(), clock_font, CLOCK_X, CLOCK_Y, LCD_LIT_COLOUR, "%s", text);
        set_text_mode(BACKGROUND_COLOUR);
        last_drawn_time = shown_time;
    }

    const int32_t count = cells_left();
    if (count != last_drawn_count) {
        const FormattedText line = formatted_text(pick_text(TEXT_CELLS_LEFT), count);
        // When the count loses digits the new line is shorter than the old one: wipe what
        // the old line covered beyond it, or its last letters would stay on the screen.
        const int width = text_length(font, line.text);
        const int height = text_height(font);
        if (last_count_width > width)
            rectfill(game_picture(), CELLS_LEFT_X + width, CELLS_LEFT_Y,
                     CELLS_LEFT_X + last_count_width - 1, CELLS_LEFT_Y + last_count_height - 1,
                     BACKGROUND_COLOUR);
        set_text_mode(BACKGROUND_COLOUR);
        print_text(game_picture(), font, CELLS_LEFT_X, CELLS_LEFT_Y, PANEL_TEXT_COLOUR, "%s",
                   line.text);
        last_drawn_count = count;
        last_count_width = width;
        last_count_height = height;
    }

    draw_mode_line();

    const int32_t rate = fps.load();
    if (rate != last_drawn_rate) {
        set_text_mode(BACKGROUND_COLOUR);
        print_text(game_picture(), font, FPS_X, FPS_Y, PANEL_TEXT_COLOUR, "FPS: %d   ", rate);
        draw_vsync_line();
        last_drawn_rate = rate;
    }
}

void draw_vsync_line() {
    print_text(game_picture(), font, VSYNC_X, VSYNC_Y, PANEL_TEXT_COLOUR, "%s",
               vsync_enabled ? "vsync on " : "vsync off");
}
