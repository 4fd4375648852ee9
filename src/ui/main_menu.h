// The controls beside the board: seven large buttons (new game, quit, the three difficulties,
// hall of fame, about), three language buttons, the plus and minus buttons of the board side
// and the mine count, the panel that shows these settings, and the keys that do the same.
// Every change of a setting ends the current board.
#pragma once

#include <cstdint>

class HexButton;

// Set by the menu: leave the frame loop when the current frame has finished.
extern bool new_game_requested;
// Set by Quit or Escape: shut down instead of starting another game.
extern bool quit_requested;

// The fourteen buttons, in the order they are built.
enum MenuButton : int {
    MENU_BUTTON_START,
    MENU_BUTTON_QUIT,
    MENU_BUTTON_EASY,
    MENU_BUTTON_MEDIUM,
    MENU_BUTTON_HARD,
    MENU_BUTTON_HEROES,
    MENU_BUTTON_ABOUT,
    MENU_BUTTON_PORTUGUESE,
    MENU_BUTTON_ENGLISH,
    MENU_BUTTON_SLOVAK,
    MENU_BUTTON_SIDE_PLUS,
    MENU_BUTTON_SIDE_MINUS,
    MENU_BUTTON_MINES_PLUS,
    MENU_BUTTON_MINES_MINUS,
    MENU_BUTTON_COUNT
};

// Once at start-up, with the datafile loaded and its text font current: builds the buttons,
// draws the language emblems and the plus and minus captions, and takes over the window's
// close button. False when a face bitmap could not be created.
bool build_menu();

// The button `which` (build_menu must have run).
HexButton& menu_button(MenuButton which);
HexButton& about_button();
HexButton& heroes_button();

// Right after the preferences are loaded: shows the Easy, Medium or Hard button selected.
void mark_selected_difficulty();

// The caption of a button in the current language ("+" and "-" for the small ones; the
// language buttons carry pictures and have none).
const char* menu_caption(MenuButton which);

// At the start of every game, after the font has followed the language: renders the seven
// large buttons' captions. Leaves the text background transparent.
void render_menu_captions();

// In the game-start redraw, after the background and the clock frame: marks the selected
// difficulty and language (a language outside 0..2 becomes English) and prints the panel.
void draw_menu_panel();

// In the game-start redraw, after the ruler: draws all fourteen buttons.
void draw_all_menu_buttons();

// In every frame's drawing: draws the buttons whose look changed, but never a selected one.
void draw_menu_buttons();

// Once a frame, before the logic ticks: the buttons, the keys (G turns the mode of boards that
// need no guessing on and off) and the window's close button; then waits until the keys that
// change the board are released.
void poll_menu();

// poll_menu without its final wait.
void poll_menu_controls();

// poll_menu's final wait: spins until the keys that end the board (F2, Up, Down and the
// mine-count keys, MENU_BOARD_KEYS) are all up. `each_pass`, when given, runs once per pass before
// the keys are read.
void wait_for_menu_keys(void (*each_pass)() = nullptr);

// What the window's close button calls; the next poll treats it like Quit.
void menu_close_button_pressed();

// The mine count as a whole percentage of the board's cells (0 for a board of no cells).
int32_t mine_percentage(int32_t mines, int32_t cells);
