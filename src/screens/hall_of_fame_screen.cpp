#include "hall_of_fame_screen.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <optional>

#include "board/board.h"
#include "board/rules.h"
#include "platform/end_signals.h"
#include "records/guess_free_records.h"
#include "records/unsaved_records.h"
#include "screens/name_entry.h"
#include "services/game_picture.h"
#include "services/input_latch.h"
#include "state/settings.h"
#include "state/timers.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"
#include "view/texts.h"

bool result_offered = false;
int new_rank = 0;
bool hall_of_fame_requested = false;

namespace {

constexpr int TITLE_X = 250;
constexpr int TITLE_Y = 15;

constexpr int RANK_RED = 24, RANK_GREEN = 44, RANK_BLUE = 14;
constexpr int NEW_RANK_RED = 28, NEW_RANK_GREEN = 46, NEW_RANK_BLUE = 10;
constexpr int NAME_RED = 20, NAME_GREEN = 40, NAME_BLUE = 14;
constexpr int EMPTY_RED = 22, EMPTY_GREEN = 44, EMPTY_BLUE = 16;
constexpr int TIME_RED = 14, TIME_GREEN = 40, TIME_BLUE = 20;

constexpr int OK_X = 235, CLEAR_X = 535, BUTTON_Y = 390, BUTTON_RADIUS = 25;
constexpr int BUTTON_RED = 18, BUTTON_GREEN = 42, BUTTON_BLUE = 12, BUTTON_THICKNESS = 2;

// 3000 ticks over 60 seconds is 50 a second, so one tick is two hundredths of a second.
constexpr int TICKS_PER_MINUTE = 3000;
constexpr int LARGEST_MINUTE = 9;

// The title names the difficulty, and the mode of boards that need no guessing when its table
// is shown.
void draw_title(BITMAP* panel, int32_t difficulty) {
    const TextTriple* title = nullptr;
    Rgb565 colour = 0;
    switch (difficulty) {
    case DIFFICULTY_EASY:
        title = guess_free_mode ? &TEXT_GUESS_FREE_HALL_EASY : &TEXT_HALL_EASY;
        colour = HALL_TITLE_EASY_COLOUR;
        break;
    case DIFFICULTY_MEDIUM:
        title = guess_free_mode ? &TEXT_GUESS_FREE_HALL_MEDIUM : &TEXT_HALL_MEDIUM;
        colour = HALL_TITLE_MEDIUM_COLOUR;
        break;
    case DIFFICULTY_HARD:
        title = guess_free_mode ? &TEXT_GUESS_FREE_HALL_HARD : &TEXT_HALL_HARD;
        colour = HALL_TITLE_HARD_COLOUR;
        break;
    default:
        return;
    }
    print_text_centre(panel, font, TITLE_X, TITLE_Y, colour, "%s", pick_text(*title));
}

void draw_row(BITMAP* panel, const HallOfFameEntry& entry, int row, int highlighted_rank) {
    const int top = hall_cell_top(row);
    const int text_y = hall_cell_text_y(row);

    // Rows count from 0 and ranks from 1, so a highlighted rank of 0 matches no row.
    const bool highlighted = row + 1 == highlighted_rank;
    const int rank_x = hall_cell_left(HALL_RANK_CELL_X, row);
    if (highlighted)
        draw_hex_raised(panel, rank_x, top, HALL_CELL_RADIUS, NEW_RANK_RED, NEW_RANK_GREEN,
                        NEW_RANK_BLUE);
    else
        draw_hex_raised(panel, rank_x, top, HALL_CELL_RADIUS, RANK_RED, RANK_GREEN, RANK_BLUE);
    print_text_centre(panel, font, hall_cell_text_x(HALL_RANK_CELL_X, row), text_y,
                      highlighted ? HALL_NEW_RANK_COLOUR : HALL_RANK_COLOUR, "%d", row + 1);

    // Raised cells while the name lasts, sunken ones from its terminator on.
    const int length = hall_of_fame_name_length(entry.name);
    for (int j = 0; j < HALL_OF_FAME_NAME_LENGTH; ++j) {
        const int x = hall_cell_left(hall_name_cell_x(j), row);
        if (j < length) {
            draw_hex_raised(panel, x, top, HALL_CELL_RADIUS, NAME_RED, NAME_GREEN, NAME_BLUE);
            // The cast keeps a character code above 127 from being passed on as a negative number.
            print_text_centre(panel, font, hall_cell_text_x(hall_name_cell_x(j), row), text_y,
                              HALL_NAME_COLOUR, "%c", static_cast<unsigned char>(entry.name[j]));
        } else {
            draw_hex_sunken(panel, x, top, HALL_CELL_RADIUS, EMPTY_RED, EMPTY_GREEN, EMPTY_BLUE);
        }
    }

    const HallOfFameTimeCells time = hall_of_fame_time_cells(entry.value);
    for (int c = 0; c < HALL_TIME_CELLS; ++c) {
        const int column = HALL_TIME_CELL_X + HALL_CELL_STEP * c;
        draw_hex_raised(panel, hall_cell_left(column, row), top, HALL_CELL_RADIUS, TIME_RED,
                        TIME_GREEN, TIME_BLUE);
        print_text_centre(panel, font, hall_cell_text_x(column, row), text_y, HALL_TIME_COLOUR,
                          "%s", time.text[c]);
    }
}

// "Clear": the shown table gets its default rows in the current language; `order` stays.
void clear_table(HallOfFameTable& table) {
    table.fill(pick_text(TEXT_NOBODY), DEFAULT_HALL_OF_FAME_VALUE);
    save_hall_of_fame_in_force();
    hall_of_fame_requested = true;
}

// What every way out of the screen leaves behind: no result pending, no bitmaps, the game's
// usual text background, no backlog of ticks and no release taken for a click on the board.
void finish_screen(BITMAP* panel, BITMAP* saved) {
    new_rank = 0;
    if (panel != nullptr)
        destroy_bitmap(panel);
    if (saved != nullptr)
        destroy_bitmap(saved);
    set_text_mode(BACKGROUND_COLOUR);
    pending_ticks.store(0);
    prev_left = false;
    forget_latched_input();
}

} // namespace

void reset_hall_of_fame_state() {
    // Only the once-per-game guard is cleared; a pending request or a new rank is left as it is.
    result_offered = false;
}

HallOfFameTimeCells hall_of_fame_time_cells(int32_t v) {
    // Example: v = 3723 is 74 whole seconds and 23 ticks. That gives minute 1, seconds 74 % 60 =
    // 14, tenths 23 / 5 = 4 and hundredths 46 % 10 = 6, shown as 1'14"46.
    const int32_t seconds = (v / TICKS_PER_SECOND) % 60;
    const int32_t ticks = v % TICKS_PER_SECOND;
    // Only the minute is capped: v = 31000 is 10 minutes 20 seconds and shows as 9'20"00. The two
    // plain zeros hold the places of the signs.
    const int32_t numbers[HALL_TIME_CELLS] = {
        std::min<int32_t>(v / TICKS_PER_MINUTE, LARGEST_MINUTE),
        0,
        seconds / 10,
        seconds % 10,
        0,
        ticks / 5,
        (2 * ticks) % 10,
    };
    HallOfFameTimeCells cells{};
    for (int c = 0; c < HALL_TIME_CELLS; ++c)
        std::snprintf(cells.text[c], sizeof cells.text[c], "%d", static_cast<int>(numbers[c]));
    // The loop printed a 0 into cells 1 and 4; the minute and second signs replace it.
    std::snprintf(cells.text[1], sizeof cells.text[1], "'");
    std::snprintf(cells.text[4], sizeof cells.text[4], "\"");
    return cells;
}

void draw_hall_of_fame_panel(BITMAP* panel, const HallOfFameTable& table, int32_t difficulty,
                             int highlighted_rank) {
    // Without a text background, the hexagon faces drawn first stay visible around the letters.
    set_text_mode(-1);
    clear_to_color(panel, HALL_PANEL_COLOUR);
    draw_title(panel, difficulty);
    for (int row = 0; row < HALL_OF_FAME_ROWS; ++row)
        draw_row(panel, table.entries[row], row, highlighted_rank);
}

void offer_hall_of_fame_result() {
    if (board.game_running != 0 || result_offered)
        return;
    if (mine_count + board.revealed_count != board.cell_count)
        return; // lost
    HallOfFameTable* table = hall_of_fame_in_force(difficulty);
    if (table == nullptr)
        return; // a custom game has no table
    result_offered = true;
    new_rank = table->insert("", shown_time);
    if (new_rank != 0) {
        records_changed(halls_of_fame_in_force()); // the time is kept before a name is typed
        hall_of_fame_requested = true;
    }
}

void check_hall_of_fame() {
    offer_hall_of_fame_result();
    const bool clicked = heroes_button().update();
    if (!clicked && !hall_of_fame_requested)
        return;
    if (hall_of_fame_in_force(difficulty) == nullptr)
        return; // custom games have no table to show
    hall_of_fame_requested = false;
    show_hall_of_fame_screen();
}

void show_hall_of_fame_screen(void (*each_pass)(), int (*read_key)()) {
    HallOfFameTable* table = hall_of_fame_in_force(difficulty);
    if (table == nullptr)
        return;

    set_text_mode(-1);
    BITMAP* panel = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
    BITMAP* saved = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
    // The buttons are made before anything reaches the screen, so that a panel that cannot be
    // completed never shows; their faces are rendered after the name entry.
    std::optional<HexButton> ok_button;
    std::optional<HexButton> clear_button;
    ok_button.emplace(OK_X, BUTTON_Y, BUTTON_RADIUS, BUTTON_SHAPE_HEXAGON);
    clear_button.emplace(CLEAR_X, BUTTON_Y, BUTTON_RADIUS, BUTTON_SHAPE_HEXAGON);
    if (panel == nullptr || saved == nullptr || !ok_button->ok() || !clear_button->ok()) {
        // The winner cannot type a name, but the time just entered still reaches the file.
        if (new_rank != 0)
            save_hall_of_fame_in_force();
        finish_screen(panel, saved);
        clear_button.reset();
        ok_button.reset();
        return;
    }

    draw_hall_of_fame_panel(panel, *table, difficulty, new_rank);
    scare_mouse();
    blit(game_picture(), saved, HALL_PANEL_X, HALL_PANEL_Y, 0, 0, HALL_PANEL_WIDTH,
         HALL_PANEL_HEIGHT);
    blit(panel, game_picture(), 0, 0, HALL_PANEL_X, HALL_PANEL_Y, HALL_PANEL_WIDTH,
         HALL_PANEL_HEIGHT);
    present_picture();
    unscare_mouse();

    if (new_rank >= 1 && new_rank <= HALL_OF_FAME_ROWS) {
        enter_name(*table, new_rank - 1, read_key);
        forget_latched_input(); // the entry reads only the keyboard: the mouse did nothing
    }

    scare_mouse();
    ok_button->render_faces(BUTTON_RED, BUTTON_GREEN, BUTTON_BLUE, BUTTON_THICKNESS, "Ok");
    clear_button->render_faces(BUTTON_RED, BUTTON_GREEN, BUTTON_BLUE, BUTTON_THICKNESS,
                               pick_text(TEXT_CLEAR));
    present_picture();
    unscare_mouse();

    // No keys: only the two buttons close the panel. Between passes the processor is given
    // back for a millisecond, as in the about screen.
    for (;;) {
        if (each_pass != nullptr)
            each_pass();
        if (ok_button->dirty || clear_button->dirty) {
            scare_mouse();
            ok_button->draw_if_dirty();
            clear_button->draw_if_dirty();
            present_picture();
            unscare_mouse();
        }
        if (clear_button->update()) {
            clear_table(*table);
            break;
        }
        // An ending signal closes the panel as Ok does; the frame loop then quits.
        if (ok_button->update() || end_signal_received())
            break;
        rest(MODAL_PASS_REST_MS);
    }

    // The buttons lie inside the panel and go with it.
    scare_mouse();
    blit(saved, game_picture(), 0, 0, HALL_PANEL_X, HALL_PANEL_Y, HALL_PANEL_WIDTH,
         HALL_PANEL_HEIGHT);
    present_picture();
    unscare_mouse();
    finish_screen(panel, saved);
    clear_button.reset();
    ok_button.reset();
}
