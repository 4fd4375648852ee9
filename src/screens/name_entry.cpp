#include "name_entry.h"

#include <algorithm>
#include <allegro.h>
#include <cstddef>
#include <iterator>

#include "platform/end_signals.h"
#include "records/guess_free_records.h"
#include "records/unsaved_records.h"
#include "screens/hall_of_fame_screen.h"
#include "services/game_picture.h"
#include "state/code_page.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"
#include "view/texts.h"

namespace {

constexpr int KEY_CODE_MASK = 0xFF; // a name holds bytes

// Screen position of name cell j of row r: its box and its text.
int cell_left(int j, int r) {
    return HALL_PANEL_X + hall_cell_left(hall_name_cell_x(j), r);
}
int cell_top(int r) {
    return HALL_PANEL_Y + hall_cell_top(r);
}
int cell_text_x(int j, int r) {
    return HALL_PANEL_X + hall_cell_text_x(hall_name_cell_x(j), r);
}
int cell_text_y(int r) {
    return HALL_PANEL_Y + hall_cell_text_y(r);
}

void show_key(const NameKeyResult& result, int r) {
    const int j = result.cell;
    scare_mouse();
    if (result.action == NAME_KEY_ERASED) {
        // The space's box paints over the old character, then the cell sinks.
        print_text_centre(game_picture(), font, cell_text_x(j, r), cell_text_y(r),
                          NAME_TYPED_COLOUR, " ");
        draw_hex_sunken(game_picture(), cell_left(j, r), cell_top(r), HALL_CELL_RADIUS,
                        NAME_CELL_RED, NAME_CELL_GREEN, NAME_CELL_BLUE);
    } else {
        draw_hex_raised(game_picture(), cell_left(j, r), cell_top(r), HALL_CELL_RADIUS,
                        NAME_CELL_RED, NAME_CELL_GREEN, NAME_CELL_BLUE);
        print_text_centre(game_picture(), font, cell_text_x(j, r), cell_text_y(r),
                          NAME_TYPED_COLOUR, "%c", result.character);
    }
    present_picture();
    unscare_mouse();
}

// The tables in force with the name of row `r` of `table` as typed so far, ended at `p`:
// what a lost display saves if it comes before Enter.
void publish_name_so_far(const HallOfFameTable& table, int r, int p) {
    HallOfFameTable(&in_force)[HALL_OF_FAME_TABLES] = halls_of_fame_in_force();
    HallOfFameTable tables[HALL_OF_FAME_TABLES];
    std::copy(std::begin(in_force), std::end(in_force), tables);
    const ptrdiff_t shown = &table - in_force;
    if (shown >= 0 && shown < HALL_OF_FAME_TABLES)
        tables[shown].entries[r].name[p] = '\0';
    records_changed(tables);
}

// The character typed (ureadkey's whole Unicode value: readkey gives ^ for one above 255), but
// one that gives up when a signal asks the game to end.
int read_key_unless_ending() {
    while (!keypressed()) {
        if (end_signal_received())
            return NAME_KEY_ENTER;
        rest(1);
    }
    return ureadkey(nullptr);
}

} // namespace

NameKeyResult apply_name_key(char (&name)[HALL_OF_FAME_NAME_SIZE], int& p, int key) {
    const int code = key & KEY_CODE_MASK;
    if (code == NAME_KEY_BACKSPACE) {
        if (p > 0)
            --p;
        return {NAME_KEY_ERASED, p, 0};
    }
    if (code == NAME_KEY_ENTER) {
        name[p] = '\0';
        return {NAME_KEY_FINISHED, p, 0};
    }
    if (p == HALL_OF_FAME_NAME_LENGTH)
        p = HALL_OF_FAME_NAME_LENGTH - 1; // the fifteenth cell takes every further character
    name[p] = static_cast<char>(code);
    const NameKeyResult result{NAME_KEY_STORED, p, code};
    ++p;
    return result;
}

void enter_name(HallOfFameTable& table, int r, int (*read_key)()) {
    if (read_key == nullptr)
        read_key = read_key_unless_ending;
    char(&name)[HALL_OF_FAME_NAME_SIZE] = table.entries[r].name;

    scare_mouse();
    print_text_centre(game_picture(), font, NAME_PROMPT_X, NAME_PROMPT_Y, NAME_PROMPT_COLOUR, "%s",
                      pick_text(TEXT_NAME_PROMPT));
    present_picture();
    unscare_mouse();

    clear_keybuf(); // keys pressed during the game do not reach the name
    set_text_mode(NAME_CELL_COLOUR);

    int p = 0;
    for (;;) {
        // An ending signal ends the name where the typing stands, as Enter would: the time
        // already won and the characters typed reach the file before the game quits.
        const int typed = end_signal_received() ? NAME_KEY_ENTER : read_key();
        // Stored in the code page of the language's font; a character it cannot hold takes
        // no cell.
        const int k = code_page_byte(language, typed);
        if (k == CODE_PAGE_REFUSED)
            continue;
        const NameKeyResult result = apply_name_key(name, p, k);
        if (result.action == NAME_KEY_FINISHED)
            break;
        show_key(result, r);
        publish_name_so_far(table, r, p);
    }

    save_hall_of_fame_in_force();

    set_text_mode(HALL_PANEL_COLOUR);
    scare_mouse();
    print_text_centre(game_picture(), font, NAME_PROMPT_X, NAME_PROMPT_Y, NAME_ERASER_COLOUR, "%*s",
                      NAME_ERASER_LENGTH, "");
    present_picture();
    unscare_mouse();
}
