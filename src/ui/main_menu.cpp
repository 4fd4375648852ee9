#include "main_menu.h"

#include <allegro.h>
#include <atomic>

#include "board/board.h"
#include "platform/end_signals.h"
#include "records/guess_free_records.h"
#include "records/unsaved_records.h"
#include "services/datafile.h"
#include "services/game_picture.h"
#include "services/input_latch.h"
#include "state/language.h"
#include "state/settings.h"
#include "ui/hex_button.h"
#include "ui/menu_keys.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"
#include "view/status_display.h"
#include "view/texts.h"

bool new_game_requested = false;
bool quit_requested = false;

namespace {

struct ButtonLayout {
    int32_t x;
    int32_t y;
    int32_t radius;
    int red;
    int green;
    int blue;
    int thickness;
};

// Indexed by MenuButton. The seven large ones form a flower around Start, the language
// buttons a small triangle, the plus and minus buttons a column beside the panel.
constexpr ButtonLayout LAYOUT[MENU_BUTTON_COUNT] = {
    {73, 70, 34, 14, 36, 18, 2},   // Start
    {73, 130, 34, 12, 32, 15, 2},  // Quit
    {20, 100, 34, 14, 46, 14, 2},  // Easy
    {73, 10, 34, 20, 40, 10, 2},   // Medium
    {126, 100, 34, 24, 34, 10, 2}, // Hard
    {20, 40, 34, 18, 38, 20, 2},   // Heroes
    {126, 40, 34, 18, 38, 20, 2},  // About
    {20, 500, 21, 18, 42, 12, 2},  // Portuguese
    {53, 481, 21, 18, 42, 12, 2},  // English
    {53, 519, 21, 18, 42, 12, 2},  // Slovak
    {570, 14, 11, 16, 42, 14, 1},  // side plus
    {570, 34, 11, 16, 42, 14, 1},  // side minus
    {570, 60, 11, 16, 42, 14, 1},  // mines plus
    {570, 80, 11, 16, 42, 14, 1},  // mines minus
};

constexpr MenuButton LARGE_BUTTONS[] = {MENU_BUTTON_START,  MENU_BUTTON_QUIT, MENU_BUTTON_EASY,
                                        MENU_BUTTON_MEDIUM, MENU_BUTTON_HARD, MENU_BUTTON_HEROES,
                                        MENU_BUTTON_ABOUT};

// The emblem copied onto each language button: its top-left EMBLEM_WIDTH x EMBLEM_HEIGHT
// pixels.
constexpr int EMBLEM_UP_X = 8, EMBLEM_UP_Y = 10;
constexpr int EMBLEM_DOWN_X = 9, EMBLEM_DOWN_Y = 11;

// The side panel.
constexpr int PANEL_X = 600;
constexpr int SIDE_LABEL_Y = 25;
constexpr int CELL_COUNT_Y = 40;
constexpr int MINE_PICTURE_X = 597, MINE_PICTURE_Y = 67;
constexpr int MINE_LINE_X = 619, MINE_LINE_Y = 73;

// The buttons live until the process ends. They are never destroyed: at exit the library has
// already shut down, and bitmaps may no longer be destroyed then.
HexButton* buttons[MENU_BUTTON_COUNT] = {};

// Set from the window system's side when the window's close button is clicked.
std::atomic<bool> close_button_clicked{false};

// The keys as the menu's poll sees them: every tap counts, however short.
KeyLatch menu_keys{menu_key_meaning};

HexButton& button(MenuButton which) {
    return *buttons[which];
}

int language_emblem(MenuButton which) {
    switch (which) {
    case MENU_BUTTON_PORTUGUESE:
        return LV_EMBLEM_PT_BMP;
    case MENU_BUTTON_ENGLISH:
        return LV_EMBLEM_EN_BMP;
    default:
        return LV_EMBLEM_SK_BMP;
    }
}

void draw_language_faces(MenuButton which) {
    HexButton& b = button(which);
    if (!b.ok())
        return;
    const ButtonLayout& l = LAYOUT[which];
    draw_flat_hex_raised(b.face_up, 0, 0, l.radius, l.red, l.green, l.blue, l.thickness);
    draw_flat_hex_sunken(b.face_down, 0, 0, l.radius, l.red, l.green, l.blue, l.thickness);
    BITMAP* emblem = datafile_bitmap(language_emblem(which));
    blit(emblem, b.face_up, 0, 0, EMBLEM_UP_X, EMBLEM_UP_Y, EMBLEM_WIDTH, EMBLEM_HEIGHT);
    blit(emblem, b.face_down, 0, 0, EMBLEM_DOWN_X, EMBLEM_DOWN_Y, EMBLEM_WIDTH, EMBLEM_HEIGHT);
}

void render_caption(MenuButton which) {
    const ButtonLayout& l = LAYOUT[which];
    button(which).render_faces(l.red, l.green, l.blue, l.thickness, menu_caption(which));
}

void end_board() {
    new_game_requested = true;
}

void poll_difficulty(MenuButton which, int32_t value) {
    if (button(which).update() && difficulty != value) {
        difficulty = value;
        end_board();
    }
}

void poll_language(MenuButton which, Language value) {
    if (button(which).update() && language != value) {
        language = value;
        end_board();
    }
}

// The key is read first; the button is polled only when the key is up.
bool key_or_click(uint32_t keys, MenuKey which_key, MenuButton which) {
    return (keys & which_key) != 0 || button(which).update();
}

bool board_keys_held() {
    return (menu_keys.held() & MENU_BOARD_KEYS) != 0;
}

} // namespace

bool build_menu() {
    bool all_faces = true;
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
        const auto which = static_cast<MenuButton>(i);
        const ButtonLayout& l = LAYOUT[which];
        delete buttons[which]; // only a second build (the tests) finds one here
        buttons[which] = new HexButton(l.x, l.y, l.radius, BUTTON_SHAPE_HEXAGON);
        all_faces = all_faces && buttons[which]->ok();
        switch (which) {
        case MENU_BUTTON_PORTUGUESE:
        case MENU_BUTTON_ENGLISH:
        case MENU_BUTTON_SLOVAK:
            draw_language_faces(which);
            break;
        case MENU_BUTTON_SIDE_PLUS:
        case MENU_BUTTON_SIDE_MINUS:
        case MENU_BUTTON_MINES_PLUS:
        case MENU_BUTTON_MINES_MINUS:
            render_caption(which); // with the text font, once for the whole run
            break;
        default:
            break; // the large buttons get their captions at the start of each game
        }
    }
    close_button_clicked = false;
    menu_keys = KeyLatch{menu_key_meaning};
    set_close_button_callback(menu_close_button_pressed);
    return all_faces;
}

HexButton& menu_button(MenuButton which) {
    return button(which);
}

HexButton& about_button() {
    return button(MENU_BUTTON_ABOUT);
}

HexButton& heroes_button() {
    return button(MENU_BUTTON_HEROES);
}

void mark_selected_difficulty() {
    switch (difficulty) {
    case DIFFICULTY_EASY:
        button(MENU_BUTTON_EASY).state = BUTTON_PRESSED;
        break;
    case DIFFICULTY_MEDIUM:
        button(MENU_BUTTON_MEDIUM).state = BUTTON_PRESSED;
        break;
    case DIFFICULTY_HARD:
        button(MENU_BUTTON_HARD).state = BUTTON_PRESSED;
        break;
    default:
        break; // a custom game selects none
    }
}

const char* menu_caption(MenuButton which) {
    switch (which) {
    case MENU_BUTTON_START:
        return pick_text(TEXT_START);
    case MENU_BUTTON_QUIT:
        return pick_text(TEXT_QUIT);
    case MENU_BUTTON_EASY:
        return pick_text(TEXT_EASY);
    case MENU_BUTTON_MEDIUM:
        return pick_text(TEXT_MEDIUM);
    case MENU_BUTTON_HARD:
        return pick_text(TEXT_HARD);
    case MENU_BUTTON_HEROES:
        return pick_text(TEXT_HEROES);
    case MENU_BUTTON_ABOUT:
        return pick_text(TEXT_ABOUT);
    case MENU_BUTTON_SIDE_PLUS:
    case MENU_BUTTON_MINES_PLUS:
        return "+";
    case MENU_BUTTON_SIDE_MINUS:
    case MENU_BUTTON_MINES_MINUS:
        return "-";
    default:
        return ""; // the language buttons show emblems
    }
}

void render_menu_captions() {
    for (MenuButton which : LARGE_BUTTONS)
        render_caption(which);
    set_text_mode(-1);
}

void draw_menu_panel() {
    switch (language) {
    case LANG_PORTUGUESE:
        button(MENU_BUTTON_PORTUGUESE).state = BUTTON_PRESSED;
        break;
    case LANG_SLOVAK:
        button(MENU_BUTTON_SLOVAK).state = BUTTON_PRESSED;
        break;
    default:
        language = LANG_ENGLISH; // mends a damaged preferences file
        button(MENU_BUTTON_ENGLISH).state = BUTTON_PRESSED;
        break;
    }
    mark_selected_difficulty();

    set_text_mode(-1);
    print_text(game_picture(), font, PANEL_X, SIDE_LABEL_Y, PANEL_TEXT_COLOUR, "%s",
               pick_text(TEXT_SIZE_LABEL));
    print_text(game_picture(), font, PANEL_X, CELL_COUNT_Y, PANEL_TEXT_COLOUR,
               pick_text(TEXT_CELL_COUNT), board.cell_count);
    draw_sprite(game_picture(), datafile_bitmap(LV_CELL_MINE_BMP), MINE_PICTURE_X, MINE_PICTURE_Y);
    print_text(game_picture(), font, MINE_LINE_X, MINE_LINE_Y, PANEL_TEXT_COLOUR, ": %d (%d%%)",
               mine_count, mine_percentage(mine_count, board.cell_count));
    draw_vsync_line();
}

void draw_all_menu_buttons() {
    constexpr MenuButton ORDER[] = {
        MENU_BUTTON_QUIT,       MENU_BUTTON_START,       MENU_BUTTON_EASY,
        MENU_BUTTON_MEDIUM,     MENU_BUTTON_HARD,        MENU_BUTTON_HEROES,
        MENU_BUTTON_ABOUT,      MENU_BUTTON_SIDE_PLUS,   MENU_BUTTON_SIDE_MINUS,
        MENU_BUTTON_MINES_PLUS, MENU_BUTTON_MINES_MINUS, MENU_BUTTON_PORTUGUESE,
        MENU_BUTTON_ENGLISH,    MENU_BUTTON_SLOVAK};
    for (MenuButton which : ORDER) {
        button(which).dirty = true;
        button(which).draw_if_dirty();
    }
}

void draw_menu_buttons() {
    // The selected difficulty and language keep the sunken face of the game-start redraw.
    button(MENU_BUTTON_QUIT).draw_if_dirty();
    button(MENU_BUTTON_START).draw_if_dirty();
    if (difficulty != DIFFICULTY_EASY)
        button(MENU_BUTTON_EASY).draw_if_dirty();
    if (difficulty != DIFFICULTY_MEDIUM)
        button(MENU_BUTTON_MEDIUM).draw_if_dirty();
    if (difficulty != DIFFICULTY_HARD)
        button(MENU_BUTTON_HARD).draw_if_dirty();
    if (language != LANG_ENGLISH)
        button(MENU_BUTTON_ENGLISH).draw_if_dirty();
    if (language != LANG_PORTUGUESE)
        button(MENU_BUTTON_PORTUGUESE).draw_if_dirty();
    if (language != LANG_SLOVAK)
        button(MENU_BUTTON_SLOVAK).draw_if_dirty();
    button(MENU_BUTTON_HEROES).draw_if_dirty();
    button(MENU_BUTTON_ABOUT).draw_if_dirty();
    button(MENU_BUTTON_SIDE_PLUS).draw_if_dirty();
    button(MENU_BUTTON_SIDE_MINUS).draw_if_dirty();
    button(MENU_BUTTON_MINES_PLUS).draw_if_dirty();
    button(MENU_BUTTON_MINES_MINUS).draw_if_dirty();
}

void poll_menu_controls() {
    poll_difficulty(MENU_BUTTON_EASY, DIFFICULTY_EASY);
    poll_difficulty(MENU_BUTTON_MEDIUM, DIFFICULTY_MEDIUM);
    poll_difficulty(MENU_BUTTON_HARD, DIFFICULTY_HARD);

    poll_language(MENU_BUTTON_ENGLISH, LANG_ENGLISH);
    poll_language(MENU_BUTTON_PORTUGUESE, LANG_PORTUGUESE);
    poll_language(MENU_BUTTON_SLOVAK, LANG_SLOVAK);

    const uint32_t keys = menu_keys.poll();

    // The retrace wait switches at once, without a new board.
    if ((keys & MENU_KEY_VSYNC_OFF) != 0)
        vsync_enabled = false;
    if ((keys & MENU_KEY_VSYNC_ON) != 0)
        vsync_enabled = true;

    // The window's close button and the ending signals count as Quit.
    if ((keys & MENU_KEY_QUIT) != 0 || close_button_clicked.exchange(false) ||
        end_signal_received() || button(MENU_BUTTON_QUIT).update()) {
        end_board();
        quit_requested = true;
    }
    if (key_or_click(keys, MENU_KEY_START, MENU_BUTTON_START))
        end_board();

    // Side and mine count are not limited here: the next board limits them.
    if (key_or_click(keys, MENU_KEY_SIDE_PLUS, MENU_BUTTON_SIDE_PLUS)) {
        ++board_side;
        difficulty = DIFFICULTY_CUSTOM;
        end_board();
    }
    if (key_or_click(keys, MENU_KEY_SIDE_MINUS, MENU_BUTTON_SIDE_MINUS)) {
        --board_side;
        difficulty = DIFFICULTY_CUSTOM;
        end_board();
    }
    if (key_or_click(keys, MENU_KEY_MINES_PLUS, MENU_BUTTON_MINES_PLUS)) {
        ++mine_count;
        difficulty = DIFFICULTY_CUSTOM;
        end_board();
    }
    if (key_or_click(keys, MENU_KEY_MINES_MINUS, MENU_BUTTON_MINES_MINUS)) {
        --mine_count;
        difficulty = DIFFICULTY_CUSTOM;
        end_board();
    }

    // The mode of boards that need no guessing has its key only; its file keeps it at once.
    if ((keys & MENU_KEY_GUESS_FREE) != 0) {
        guess_free_mode = !guess_free_mode;
        save_records(GUESS_FREE_RECORDS);
        end_board();
    }
}

void wait_for_menu_keys(void (*each_pass)()) {
    // A held key acts once: nothing else happens until it is let go. The processor is given
    // back for a millisecond between looks; the latch records the release meanwhile.
    for (;;) {
        if (each_pass != nullptr)
            each_pass();
        if (!board_keys_held() || end_signal_received())
            return;
        rest(MODAL_PASS_REST_MS);
    }
}

void poll_menu() {
    poll_menu_controls();
    wait_for_menu_keys();
}

void menu_close_button_pressed() {
    close_button_clicked = true;
}

int32_t mine_percentage(int32_t mines, int32_t cells) {
    if (cells <= 0)
        return 0;
    return static_cast<int32_t>(int64_t{mines} * 100 / cells);
}
