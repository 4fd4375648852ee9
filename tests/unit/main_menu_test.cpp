/*
 * Drives the main menu without a display: each test sets key[] or plays the mouse through
 * library_mouse, runs one poll, then reads the global settings, the two request flags and the
 * button states. Drawing is checked by pixel, against faces or texts that the test renders itself.
 * Settings, font, language and the menu's buttons are globals shared by all the tests, so the
 * fixture resets them and rebuilds the menu each time. The order of calls matters: the data file
 * is loaded before the screen bitmap exists, the font is chosen before captions are rendered, and
 * new_board() runs before the panel is drawn where its counts are checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/board.h"
#include "game_datafile.h"
#include "library_input.h"
#include "records/guess_free_records.h"
#include "records_test_files.h"
#include "state/language.h"
#include "state/settings.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "ui/menu_keys.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"
#include "view/texts.h"

namespace {

// Leaves the input at rest. The keys are cleared straight in key[], with no callback run, while
// the mouse goes through library_mouse, so a button still down is also recorded as let go.
void release_mouse_and_keys() {
    for (int i = 0; i < KEY_MAX; ++i)
        key[i] = 0;
    library_mouse(799, 599, 0); // on no button
}

// Starts the library before the members that need it are built.
struct LibraryStarted {
    LibraryStarted() { load_game_datafile(); }
};

// Googletest builds a new fixture for each test, but what the menu works on is global and outlives
// it. SetUp therefore sets every value the tests rely on, and TearDown puts the common ones back
// for tests outside this class.
class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(datafile, nullptr);
        // The font comes before build_menu(), which renders the + and - captions at once;
        // faces_show later renders its own copies with the same global font.
        font = datafile_font(LV_FONT_TEXT_TXT);
        release_mouse_and_keys();
        difficulty = DIFFICULTY_MEDIUM;
        board_side = 10;
        mine_count = 50;
        vsync_enabled = true;
        language = LANG_ENGLISH;
        new_game_requested = false;
        quit_requested = false;
        // A plain background lets the drawing tests tell a button that was drawn from one that was
        // not.
        clear_to_color(screen, BACKGROUND_COLOUR);
        ASSERT_TRUE(build_menu());
    }
    void TearDown() override {
        release_mouse_and_keys();
        language = LANG_ENGLISH;
        difficulty = DIFFICULTY_MEDIUM;
        board_side = 10;
        mine_count = 50;
        vsync_enabled = true;
        // A test may have left the Slovak font in the global.
        font = datafile_font(LV_FONT_TEXT_TXT);
    }

    // Moves the pointer to the middle of the button: b.x and b.y are the corner of its square, so
    // Start at x 73 with radius 34 is met at x 107. Passing mouse_b back keeps the buttons as they
    // are, which makes this a pure move.
    static void point_at(MenuButton which) {
        const HexButton& b = menu_button(which);
        library_mouse(b.x + b.radius, b.y + hex_metrics(b.radius).a, mouse_b);
    }
    // The move and the press are two separate events but one poll, so the poll finds the button
    // pressed under the pointer. Nothing is chosen yet: the menu acts on the release.
    static void press(MenuButton which) {
        point_at(which);
        library_mouse(mouse_x, mouse_y, 1);
        poll_menu_controls();
    }
    // Lets go wherever the pointer is, so it completes a click only when the pointer is still on
    // the button that was pressed.
    static void release() {
        library_mouse(mouse_x, mouse_y, 0);
        poll_menu_controls();
    }
    // Takes two polls, and the setting changes in the second; a key held during release() is
    // therefore seen in the same poll as the finished click.
    static void click(MenuButton which) {
        press(which);
        release();
    }

    // Members are built in the order of declaration, so this one must stay above screen_bitmap.
    LibraryStarted started;
    MemoryScreen screen_bitmap;
};

// The positions form honeycombs. The large buttons stand in columns 53 apart (20, 73, 126) and
// rows 60 apart, with the middle column shifted by 30; the language buttons sit at y 481, 500 and
// 519, the first halfway between the other two.
TEST_F(MainMenu, FourteenButtonsInTheirPlaces) {
    const struct {
        MenuButton which;
        int x, y, radius;
    } buttons[] = {
        {MENU_BUTTON_START, 73, 70, 34},       {MENU_BUTTON_QUIT, 73, 130, 34},
        {MENU_BUTTON_EASY, 20, 100, 34},       {MENU_BUTTON_MEDIUM, 73, 10, 34},
        {MENU_BUTTON_HARD, 126, 100, 34},      {MENU_BUTTON_HEROES, 20, 40, 34},
        {MENU_BUTTON_ABOUT, 126, 40, 34},      {MENU_BUTTON_PORTUGUESE, 20, 500, 21},
        {MENU_BUTTON_ENGLISH, 53, 481, 21},    {MENU_BUTTON_SLOVAK, 53, 519, 21},
        {MENU_BUTTON_SIDE_PLUS, 570, 14, 11},  {MENU_BUTTON_SIDE_MINUS, 570, 34, 11},
        {MENU_BUTTON_MINES_PLUS, 570, 60, 11}, {MENU_BUTTON_MINES_MINUS, 570, 80, 11},
    };
    for (const auto& b : buttons) {
        const HexButton& button = menu_button(b.which);
        EXPECT_EQ(button.x, b.x) << b.which;
        EXPECT_EQ(button.y, b.y) << b.which;
        EXPECT_EQ(button.radius, b.radius) << b.which;
        EXPECT_EQ(button.shape, BUTTON_SHAPE_HEXAGON) << b.which;
        EXPECT_EQ(button.state, BUTTON_IDLE) << b.which;
        EXPECT_TRUE(button.ok()) << b.which;
    }
    // Addresses are compared, so both accessors must hand out the menu's own buttons and not
    // copies.
    EXPECT_EQ(&about_button(), &menu_button(MENU_BUTTON_ABOUT));
    EXPECT_EQ(&heroes_button(), &menu_button(MENU_BUTTON_HEROES));
}

// The 26 x 16 emblem sits at (8, 10) on the raised face and one pixel further right and down on
// the sunken one, so it seems to move when pressed.
TEST_F(MainMenu, LanguageButtonsCarryTheirEmblems) {
    const struct {
        MenuButton which;
        int emblem;
    } buttons[] = {{MENU_BUTTON_PORTUGUESE, LV_EMBLEM_PT_BMP},
                   {MENU_BUTTON_ENGLISH, LV_EMBLEM_EN_BMP},
                   {MENU_BUTTON_SLOVAK, LV_EMBLEM_SK_BMP}};
    for (const auto& b : buttons) {
        const HexButton& button = menu_button(b.which);
        BITMAP* emblem = datafile_bitmap(b.emblem);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 26; ++x) {
                // ASSERT leaves the test at the first wrong pixel; EXPECT could report each of the
                // 416 pixels of an emblem.
                ASSERT_EQ(getpixel(button.face_up, 8 + x, 10 + y), getpixel(emblem, x, y))
                    << b.which << " at " << x << ", " << y;
                ASSERT_EQ(getpixel(button.face_down, 9 + x, 11 + y), getpixel(emblem, x, y))
                    << b.which << " at " << x << ", " << y;
            }
        }
        // Below the emblem, the raised and the sunken hexagon of (18, 42, 12).
        EXPECT_EQ(getpixel(button.face_up, 21, 30), pack_rgb565(18, 42, 12));
        // Row 30 is clear of both emblems, whose last rows are 25 on the raised face and 26 on the
        // sunken one.
        EXPECT_EQ(getpixel(button.face_down, 21, 30), shade_rgb565(18, 42, 12, SUNKEN_FACE));
        // The corner of the square lies outside the hexagon and keeps the mask colour, which
        // sprite drawing skips.
        EXPECT_EQ(getpixel(button.face_up, 0, 0), MASK_COLOUR);
    }
}

// A button of the menu's size and colour with the caption `caption`, for comparing faces.
bool faces_show(const HexButton& button, int red, int green, int blue, int thickness,
                const char* caption) {
    // Position has no part in a face, so the copy stands at (0, 0). It is rendered with the global
    // font of this moment: a caller must have the font set that the menu's own captions were
    // rendered with, or equal captions compare as different.
    HexButton expected(0, 0, button.radius, BUTTON_SHAPE_HEXAGON);
    expected.render_faces(red, green, blue, thickness, caption);
    // The whole square is compared, corners outside the hexagon included, and both faces must
    // agree.
    return same_pixels(button.face_up, expected.face_up, 0, 0, button.size, button.size) &&
           same_pixels(button.face_down, expected.face_down, 0, 0, button.size, button.size);
}

TEST_F(MainMenu, PlusAndMinusAreCaptionedOnceAtStartUp) {
    const struct {
        MenuButton which;
        const char* caption;
    } buttons[] = {{MENU_BUTTON_SIDE_PLUS, "+"},
                   {MENU_BUTTON_SIDE_MINUS, "-"},
                   {MENU_BUTTON_MINES_PLUS, "+"},
                   {MENU_BUTTON_MINES_MINUS, "-"}};
    for (const auto& b : buttons)
        EXPECT_TRUE(faces_show(menu_button(b.which), 16, 42, 14, 1, b.caption)) << b.which;
    // Without this check, a comparison that ignored captions would pass the loop above.
    EXPECT_FALSE(faces_show(menu_button(MENU_BUTTON_SIDE_PLUS), 16, 42, 14, 1, "-"));

    // The large buttons wait for their captions.
    for (MenuButton which : {MENU_BUTTON_START, MENU_BUTTON_ABOUT})
        EXPECT_EQ(getpixel(menu_button(which).face_up, 34, 29), MASK_COLOUR);
}

TEST_F(MainMenu, LargeCaptionsInTheLanguageOfTheGame) {
    const struct {
        MenuButton which;
        int red, green, blue;
        TextTriple text;
    } buttons[] = {
        {MENU_BUTTON_START, 14, 36, 18, TEXT_START}, {MENU_BUTTON_QUIT, 12, 32, 15, TEXT_QUIT},
        {MENU_BUTTON_EASY, 14, 46, 14, TEXT_EASY},   {MENU_BUTTON_MEDIUM, 20, 40, 10, TEXT_MEDIUM},
        {MENU_BUTTON_HARD, 24, 34, 10, TEXT_HARD},   {MENU_BUTTON_HEROES, 18, 38, 20, TEXT_HEROES},
        {MENU_BUTTON_ABOUT, 18, 38, 20, TEXT_ABOUT},
    };
    const struct {
        Language language;
        int font_object;
    } languages[] = {{LANG_ENGLISH, LV_FONT_TEXT_TXT},
                     {LANG_PORTUGUESE, LV_FONT_TEXT_TXT},
                     {LANG_SLOVAK, LV_FONT_SLOVAK_TXT},
                     {7, LV_FONT_TEXT_TXT}};
    // Language 7 is none of the three known ones and must get the English captions.
    for (const auto& l : languages) {
        language = l.language;
        // The font has to change before render_menu_captions(), because language and font are
        // separate globals and setting one does not set the other here.
        font = datafile_font(l.font_object);
        render_menu_captions();
        for (const auto& b : buttons) {
            // The expected text is chosen here on its own, so the menu's choice is checked against
            // it; 7 falls through to English.
            const char* expected = l.language == LANG_PORTUGUESE ? b.text.portuguese
                                   : l.language == LANG_SLOVAK   ? b.text.slovak
                                                                 : b.text.english;
            EXPECT_STREQ(menu_caption(b.which), expected);
            EXPECT_TRUE(faces_show(menu_button(b.which), b.red, b.green, b.blue, 2, expected))
                << l.language << " " << expected;
        }
    }
    // The comparison tells the captions apart.
    EXPECT_FALSE(faces_show(menu_button(MENU_BUTTON_START), 14, 36, 18, 2, TEXT_START.portuguese));
}

TEST_F(MainMenu, DifficultyButtonSelectedAfterTheSettingsAreRead) {
    const struct {
        int32_t difficulty;
        bool easy, medium, hard;
    } cases[] = {{DIFFICULTY_CUSTOM, false, false, false},
                 {DIFFICULTY_EASY, true, false, false},
                 {DIFFICULTY_MEDIUM, false, true, false},
                 {DIFFICULTY_HARD, false, false, true}};
    for (const auto& c : cases) {
        // Building again returns the buttons to idle; otherwise the button marked by the previous
        // case could still be pressed.
        ASSERT_TRUE(build_menu());
        // The menu was built under another difficulty, so the marking has to follow the value as
        // it is now, not as it was when the buttons were made.
        difficulty = c.difficulty;
        mark_selected_difficulty();
        EXPECT_EQ(menu_button(MENU_BUTTON_EASY).state == BUTTON_PRESSED, c.easy) << c.difficulty;
        EXPECT_EQ(menu_button(MENU_BUTTON_MEDIUM).state == BUTTON_PRESSED, c.medium);
        EXPECT_EQ(menu_button(MENU_BUTTON_HARD).state == BUTTON_PRESSED, c.hard);
    }
}

// Step order: the click on Easy acts first, then the held key raises the side and makes the
// game a custom one.
TEST_F(MainMenu, ClickOnEasyWithUpHeldGivesACustomBoard) {
    press(MENU_BUTTON_EASY);
    EXPECT_FALSE(new_game_requested);
    // Set before release(), so that one poll sees both the finished click and the held key.
    key[KEY_UP] = 1;
    release();
    key[KEY_UP] = 0;
    EXPECT_TRUE(new_game_requested);
    EXPECT_FALSE(quit_requested);
    // Were the key handled first, the click would have the last word and the game would end up
    // Easy.
    EXPECT_EQ(difficulty, DIFFICULTY_CUSTOM);
    // The click on Easy leaves the side at 10, and Up adds one to that. An easy board's own side
    // is only taken by new_board(), which the custom difficulty prevents here.
    EXPECT_EQ(board_side, 11);
    new_board();
    EXPECT_EQ(board_side, 11);
    // A hexagon of side n has 3n(n - 1) + 1 cells: 3 x 11 x 10 + 1 = 331.
    EXPECT_EQ(board.cell_count, 331);
}

// Choosing what is already in force does nothing, while a real change asks for a new board. The
// row with language 7 counts as a change to English, since the stored value differs even though 7
// is shown as English.
TEST_F(MainMenu, SelectingDifficultyOrLanguage) {
    const struct {
        MenuButton which;
        int32_t difficulty_before;
        Language language_before;
        int32_t difficulty_after;
        Language language_after;
        bool new_game;
    } cases[] = {
        {MENU_BUTTON_EASY, DIFFICULTY_EASY, LANG_ENGLISH, DIFFICULTY_EASY, LANG_ENGLISH, false},
        {MENU_BUTTON_MEDIUM, DIFFICULTY_EASY, LANG_ENGLISH, DIFFICULTY_MEDIUM, LANG_ENGLISH, true},
        {MENU_BUTTON_HARD, DIFFICULTY_CUSTOM, LANG_ENGLISH, DIFFICULTY_HARD, LANG_ENGLISH, true},
        {MENU_BUTTON_HARD, DIFFICULTY_HARD, LANG_ENGLISH, DIFFICULTY_HARD, LANG_ENGLISH, false},
        {MENU_BUTTON_EASY, DIFFICULTY_CUSTOM, LANG_ENGLISH, DIFFICULTY_EASY, LANG_ENGLISH, true},
        {MENU_BUTTON_ENGLISH, DIFFICULTY_MEDIUM, LANG_ENGLISH, DIFFICULTY_MEDIUM, LANG_ENGLISH,
         false},
        {MENU_BUTTON_SLOVAK, DIFFICULTY_MEDIUM, LANG_ENGLISH, DIFFICULTY_MEDIUM, LANG_SLOVAK, true},
        {MENU_BUTTON_PORTUGUESE, DIFFICULTY_MEDIUM, LANG_SLOVAK, DIFFICULTY_MEDIUM, LANG_PORTUGUESE,
         true},
        {MENU_BUTTON_ENGLISH, DIFFICULTY_MEDIUM, 7, DIFFICULTY_MEDIUM, LANG_ENGLISH, true},
    };
    for (const auto& c : cases) {
        difficulty = c.difficulty_before;
        language = c.language_before;
        new_game_requested = false;
        click(c.which);
        EXPECT_EQ(difficulty, c.difficulty_after) << c.which;
        EXPECT_EQ(language, c.language_after) << c.which;
        EXPECT_EQ(new_game_requested, c.new_game) << c.which;
        EXPECT_FALSE(quit_requested);
        // A choice of difficulty stores only the difficulty; side and mine count keep their old
        // values until new_board() runs.
        EXPECT_EQ(board_side, 10);
        EXPECT_EQ(mine_count, 50);
    }
}

// Key 0 means a click on the button instead.
TEST_F(MainMenu, SideAndMineCountControlsEndTheBoardEvenAtTheirLimits) {
    const struct {
        MenuButton which;
        int held_key;
        int32_t side, mines;
        // These are the values straight after the poll, which may lie one step outside the limits.
        // The limited_ pair is what new_board() makes of them: side 14 goes to 15 and back to 14,
        // and 2 mines go to 1 and back to 2.
        int32_t side_after, mines_after;
        int32_t limited_side, limited_mines;
    } cases[] = {
        {MENU_BUTTON_SIDE_PLUS, 0, 10, 50, 11, 50, 11, 50},
        {MENU_BUTTON_SIDE_PLUS, KEY_UP, 10, 50, 11, 50, 11, 50},
        {MENU_BUTTON_SIDE_PLUS, 0, 14, 50, 15, 50, 14, 50},
        {MENU_BUTTON_SIDE_MINUS, 0, 2, 2, 1, 2, 2, 2},
        {MENU_BUTTON_SIDE_MINUS, KEY_DOWN, 10, 50, 9, 50, 9, 50},
        {MENU_BUTTON_MINES_PLUS, 0, 10, 50, 10, 51, 10, 51},
        {MENU_BUTTON_MINES_PLUS, KEY_PLUS_PAD, 10, 50, 10, 51, 10, 51},
        {MENU_BUTTON_MINES_MINUS, 0, 10, 2, 10, 1, 10, 2},
        {MENU_BUTTON_MINES_MINUS, KEY_MINUS_PAD, 10, 50, 10, 49, 10, 49},
    };
    for (const auto& c : cases) {
        // Put back for each case, because the case before left the game custom and the check below
        // would then prove nothing.
        difficulty = DIFFICULTY_MEDIUM;
        board_side = c.side;
        mine_count = c.mines;
        new_game_requested = false;
        if (c.held_key != 0) {
            key[c.held_key] = 1;
            poll_menu_controls();
            // Down for exactly one poll, which makes one step.
            key[c.held_key] = 0;
        } else {
            click(c.which);
        }
        EXPECT_TRUE(new_game_requested) << c.which << " key " << c.held_key;
        EXPECT_EQ(difficulty, DIFFICULTY_CUSTOM) << c.which;
        EXPECT_EQ(board_side, c.side_after) << c.which;
        EXPECT_EQ(mine_count, c.mines_after) << c.which;
        new_board();
        EXPECT_EQ(board_side, c.limited_side) << c.which;
        EXPECT_EQ(mine_count, c.limited_mines) << c.which;
    }
}

TEST_F(MainMenu, StartQuitEscapeAndTheWindowsCloseButton) {
    const struct {
        const char* name;
        int held_key;
        MenuButton clicked; // MENU_BUTTON_COUNT for none
        bool close_button;
        bool quit;
    } cases[] = {
        {"F2", KEY_F2, MENU_BUTTON_COUNT, false, false},
        {"Start", 0, MENU_BUTTON_START, false, false},
        {"Escape", KEY_ESC, MENU_BUTTON_COUNT, false, true},
        {"Quit", 0, MENU_BUTTON_QUIT, false, true},
        {"close button", 0, MENU_BUTTON_COUNT, true, true},
    };
    for (const auto& c : cases) {
        new_game_requested = false;
        quit_requested = false;
        if (c.close_button)
            menu_close_button_pressed();
        if (c.clicked != MENU_BUTTON_COUNT) {
            click(c.clicked);
        } else {
            // In the close button's row held_key is 0, which is no key's scancode in Allegro, so
            // the poll has only the close request to act on.
            key[c.held_key] = 1;
            poll_menu_controls();
            key[c.held_key] = 0;
        }
        // Quitting raises this flag as well, since it ends the board too; only quit_requested
        // tells it from a plain restart.
        EXPECT_TRUE(new_game_requested) << c.name;
        EXPECT_EQ(quit_requested, c.quit) << c.name;
        EXPECT_EQ(difficulty, DIFFICULTY_MEDIUM) << c.name;

        // Nothing is left over for the next frame.
        new_game_requested = false;
        quit_requested = false;
        // A close request or click that was not used up by the first poll would raise its flag
        // again here.
        poll_menu();
        EXPECT_FALSE(new_game_requested) << c.name;
        EXPECT_FALSE(quit_requested) << c.name;
    }
}

TEST_F(MainMenu, AHeldKeyKeepsItsButtonFromBeingPolled) {
    const struct {
        int held_key;
        MenuButton which;
    } cases[] = {{KEY_ESC, MENU_BUTTON_QUIT},
                 {KEY_F2, MENU_BUTTON_START},
                 {KEY_UP, MENU_BUTTON_SIDE_PLUS},
                 {KEY_DOWN, MENU_BUTTON_SIDE_MINUS},
                 {KEY_PLUS_PAD, MENU_BUTTON_MINES_PLUS},
                 {KEY_MINUS_PAD, MENU_BUTTON_MINES_MINUS}};
    for (const auto& c : cases) {
        // Forced pressed with the mouse elsewhere: its next update would release it.
        menu_button(c.which).state = BUTTON_PRESSED;
        key[c.held_key] = 1;
        poll_menu_controls();
        key[c.held_key] = 0;
        EXPECT_EQ(menu_button(c.which).state, BUTTON_PRESSED) << c.which;
        // With the key up the button is polled again, finds the pointer elsewhere and goes idle.
        // This shows that the pressed state above survived because the button was skipped.
        poll_menu_controls();
        EXPECT_EQ(menu_button(c.which).state, BUTTON_IDLE) << c.which;
    }
}

TEST_F(MainMenu, RetraceKeysSwitchAtOnceWithoutANewBoard) {
    const struct {
        bool f9, f10;
        bool before, after;
    } cases[] = {{true, false, true, false},
                 {false, true, false, true},
                 {true, true, false, true}, // F10 is read after F9
                 {false, false, false, false},
                 {false, false, true, true}};
    for (const auto& c : cases) {
        vsync_enabled = c.before;
        key[KEY_F9] = c.f9;
        key[KEY_F10] = c.f10;
        // poll_menu() also waits for held keys, and nothing here would release F9 or F10 during
        // that wait, so waiting for either would hang the test.
        poll_menu(); // neither key is waited for
        key[KEY_F9] = 0;
        key[KEY_F10] = 0;
        EXPECT_EQ(vsync_enabled, c.after);
        EXPECT_FALSE(new_game_requested);
    }
}

// Shared with the callbacks given to wait_for_menu_keys, which take no arguments and capture
// nothing.
int wait_passes = 0;
int release_after = 0;
int held_key = 0;

// Lets the key go on pass number release_after. The count is raised before it is compared, so a
// release_after of 0 never matches and no key is released.
void count_and_release() {
    ++wait_passes;
    if (wait_passes == release_after)
        key[held_key] = 0;
}

TEST_F(MainMenu, WaitsUntilTheBoardKeysAreReleased) {
    for (int k : {KEY_F2, KEY_UP, KEY_DOWN, KEY_PLUS_PAD, KEY_MINUS_PAD}) {
        held_key = k;
        key[k] = 1;
        wait_passes = 0;
        release_after = 1000;
        wait_for_menu_keys(count_and_release);
        // Exactly 1000 means that the keys are looked at after the callback in each pass: the pass
        // that releases the key is also the last.
        EXPECT_EQ(wait_passes, 1000) << k;
    }
    // Other keys are not waited for; nor KEY_EQUALS and KEY_MINUS seen only in key[], which
    // the library gives to letters and dead keys on some layouts.
    for (int k : {KEY_ESC, KEY_F9, KEY_F10, KEY_A, KEY_EQUALS, KEY_MINUS})
        key[k] = 1;
    wait_passes = 0;
    release_after = 0;
    wait_for_menu_keys(count_and_release);
    // The callback runs once even when there is nothing to wait for. If one of these keys were
    // waited for, the loop would not end, as release_after is 0.
    EXPECT_EQ(wait_passes, 1);
}

// The mode's key turns it on and off, ends the board like every change of a setting, and its
// file keeps it at once; the menu waits until it is let go.
TEST_F(MainMenu, GTurnsTheModeOnAndOffAndItsFileKeepsIt) {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char pattern[] = "/tmp/kalevrin-menu-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path old_dir = std::filesystem::current_path();
    // The mode's file is opened by a relative name, so working in an empty folder keeps the test
    // away from a player's own files.
    std::filesystem::current_path(pattern);
    // The fixture does not reset this setting, so the test saves and restores it itself.
    const bool saved_mode = guess_free_mode;
    guess_free_mode = false;

    const struct {
        int scancode;
        int character;
        bool mode_after;
    } presses[] = {{KEY_G, 'g', true}, {KEY_H, 'h', true}, {KEY_G, 'G', false}};
    for (const auto& p : presses) {
        new_game_requested = false;
        // The key is already up again when the poll runs, so the menu has to learn of it from the
        // recorded press and not from key[].
        library_key_tap(p.scancode, p.character);
        poll_menu_controls();
        EXPECT_EQ(guess_free_mode, p.mode_after) << char(p.character);
        EXPECT_EQ(new_game_requested, p.scancode == KEY_G) << char(p.character);
        EXPECT_EQ(difficulty, DIFFICULTY_MEDIUM); // no other setting moves
        // Read straight after the poll, so the change must have been written by then. In the H row
        // this is still the file from the first G.
        const Bytes file = read_bytes(GUESS_FREE_FILE_NAME);
        ASSERT_EQ(file.size(), 616u);
        // The mode is the first 32-bit number of the file, lowest byte first: 1, 0, 0, 0 when on.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 4),
                  (Bytes{static_cast<unsigned char>(p.mode_after ? 1 : 0), 0, 0, 0}));
    }
    EXPECT_FALSE(std::filesystem::exists("melhores.lvk"));
    EXPECT_FALSE(std::filesystem::exists("prefere.lvk"));

    // A G held down: the menu waits until it is let go.
    library_press(KEY_G, 'g');
    // No poll comes between the press and the wait, so the mode stays as it was; only the waiting
    // is tested here.
    wait_passes = 0;
    wait_for_menu_keys([] {
        if (++wait_passes == 500)
            library_release(KEY_G);
    });
    EXPECT_EQ(wait_passes, 500);

    guess_free_mode = saved_mode;
    // Back to the old folder first, so that the process is not left standing in one that has been
    // removed.
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(pattern);
}

// The percentage is cut, not rounded: 2 of 7 is 28.57 and gives 28. A board of no cells gives 0
// instead of a division by zero.
TEST_F(MainMenu, MinePercentage) {
    const struct {
        int32_t mines, cells, percent;
    } cases[] = {{10, 61, 16}, {50, 271, 18}, {100, 469, 21}, {2, 7, 28}, {5, 7, 71}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mine_percentage(c.mines, c.cells), c.percent) << c.mines << "/" << c.cells;
}

// The whole screen after draw_menu_panel on a cleared background, against the texts typed out.
TEST_F(MainMenu, PanelTextsAndPercentages) {
    const struct {
        int32_t difficulty;
        Language language;
        bool vsync;
        const char* size_label;
        const char* cells;
        const char* mines;
    } cases[] = {
        {DIFFICULTY_EASY, LANG_ENGLISH, true, "Size: ", "          Hexagons: 61", ": 10 (16%)"},
        {DIFFICULTY_MEDIUM, LANG_ENGLISH, false, "Size: ", "          Hexagons: 271", ": 50 (18%)"},
        {DIFFICULTY_HARD, LANG_ENGLISH, true, "Size: ", "          Hexagons: 469", ": 100 (21%)"},
        {DIFFICULTY_MEDIUM, LANG_PORTUGUESE, true, "Lado: ",
         "Total de hex\xA0"
         "gonos: 271",
         ": 50 (18%)"},
        {DIFFICULTY_HARD, LANG_SLOVAK, true, "Ve\xB5k.: ", "         Hexagonov: 469",
         ": 100 (21%)"},
    };
    // One bitmap serves all the cases; it is cleared before each picture and destroyed after the
    // loop.
    BITMAP* expected = create_bitmap(800, 600);
    for (const auto& c : cases) {
        difficulty = c.difficulty;
        language = c.language;
        vsync_enabled = c.vsync;
        font = datafile_font(c.language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        // Takes side and mine count from the difficulty, which is where the expected counts come
        // from: sides 5, 10 and 13 give 61, 271 and 469 cells.
        new_board();
        clear_to_color(screen, BACKGROUND_COLOUR);
        set_text_mode(BACKGROUND_COLOUR);
        draw_menu_panel();

        clear_to_color(expected, BACKGROUND_COLOUR);
        // -1 makes Allegro's text background transparent. On a cleared bitmap that gives the same
        // pixels as the filled background used for the panel.
        set_text_mode(-1);
        print_text(expected, font, 600, 25, PANEL_TEXT_COLOUR, "%s", c.size_label);
        print_text(expected, font, 600, 40, PANEL_TEXT_COLOUR, "%s", c.cells);
        draw_sprite(expected, datafile_bitmap(LV_CELL_MINE_BMP), 597, 67);
        print_text(expected, font, 619, 73, PANEL_TEXT_COLOUR, "%s", c.mines);
        print_text(expected, font, 720, 590, PANEL_TEXT_COLOUR, "%s",
                   c.vsync ? "vsync on " : "vsync off");
        EXPECT_TRUE(same_pixels(expected, screen, 0, 0, 800, 600)) << c.cells;
    }
    destroy_bitmap(expected);
}

TEST_F(MainMenu, PanelMarksTheSelectionsAndMendsTheLanguage) {
    const struct {
        int32_t difficulty;
        Language language;
        MenuButton difficulty_button; // MENU_BUTTON_COUNT for none
        MenuButton language_button;
        Language language_after;
    } cases[] = {
        {DIFFICULTY_EASY, LANG_ENGLISH, MENU_BUTTON_EASY, MENU_BUTTON_ENGLISH, LANG_ENGLISH},
        {DIFFICULTY_MEDIUM, LANG_PORTUGUESE, MENU_BUTTON_MEDIUM, MENU_BUTTON_PORTUGUESE,
         LANG_PORTUGUESE},
        {DIFFICULTY_HARD, LANG_SLOVAK, MENU_BUTTON_HARD, MENU_BUTTON_SLOVAK, LANG_SLOVAK},
        {DIFFICULTY_CUSTOM, 7, MENU_BUTTON_COUNT, MENU_BUTTON_ENGLISH, LANG_ENGLISH},
        {DIFFICULTY_CUSTOM, -1, MENU_BUTTON_COUNT, MENU_BUTTON_ENGLISH, LANG_ENGLISH},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(build_menu());
        difficulty = c.difficulty;
        language = c.language;
        new_board();
        draw_menu_panel();
        // Drawing the panel writes to the setting itself: 7 and -1 are replaced by English, not
        // merely shown as it.
        EXPECT_EQ(language, c.language_after);
        for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
            // Every button is checked, so a stray selection fails too. MENU_BUTTON_COUNT is never
            // reached by i and so stands for no button.
            const bool selected = i == c.difficulty_button || i == c.language_button;
            EXPECT_EQ(menu_button(static_cast<MenuButton>(i)).state == BUTTON_PRESSED, selected)
                << "button " << i << ", difficulty " << c.difficulty;
        }
    }
}

TEST_F(MainMenu, UnknownLanguageIsShownAsEnglish) {
    BITMAP* english = create_bitmap(800, 600);
    new_board();
    // English comes first because its picture is what the others are compared with, and 7 comes
    // last so that the check after the loop sees what drawing made of it.
    for (Language shown : {LANG_ENGLISH, LANG_PORTUGUESE, 7}) {
        language = shown;
        clear_to_color(screen, BACKGROUND_COLOUR);
        draw_menu_panel();
        if (shown == LANG_ENGLISH) {
            blit(screen, english, 0, 0, 0, 0, 800, 600);
            continue;
        }
        // Portuguese has to differ, which shows that the comparison notices a change of language;
        // 7 has to match to the pixel.
        EXPECT_EQ(same_pixels(english, screen, 0, 0, 800, 600), shown == 7) << shown;
    }
    EXPECT_EQ(language, LANG_ENGLISH);
    destroy_bitmap(english);
}

// Where each button's face shows, below its caption: the face colour of the button's state.
int face_pixel(MenuButton which) {
    // Reads the screen and not the button's bitmap, so it also tells whether the button was drawn
    // at all.
    const HexButton& b = menu_button(which);
    return getpixel(screen, b.x + b.radius, b.y + hex_metrics(b.radius).b - 4);
}

TEST_F(MainMenu, FullRedrawShowsTheSelectionsSunken) {
    difficulty = DIFFICULTY_EASY;
    language = LANG_ENGLISH;
    // Until their captions are rendered, the large buttons' faces hold only the mask colour and
    // would leave nothing on the screen.
    render_menu_captions();
    new_board();
    // The panel comes before the buttons: drawing it marks the chosen difficulty and language as
    // pressed, and the buttons are then drawn in that state.
    draw_menu_panel();
    draw_all_menu_buttons();
    const struct {
        MenuButton which;
        int colour;
    } faces[] = {
        {MENU_BUTTON_EASY, shade_rgb565(14, 46, 14, SUNKEN_FACE)},
        {MENU_BUTTON_MEDIUM, pack_rgb565(20, 40, 10)},
        {MENU_BUTTON_HARD, pack_rgb565(24, 34, 10)},
        {MENU_BUTTON_START, pack_rgb565(14, 36, 18)},
        {MENU_BUTTON_QUIT, pack_rgb565(12, 32, 15)},
        {MENU_BUTTON_HEROES, pack_rgb565(18, 38, 20)},
        {MENU_BUTTON_ABOUT, pack_rgb565(18, 38, 20)},
        {MENU_BUTTON_ENGLISH, shade_rgb565(18, 42, 12, SUNKEN_FACE)},
        {MENU_BUTTON_PORTUGUESE, pack_rgb565(18, 42, 12)},
        {MENU_BUTTON_SLOVAK, pack_rgb565(18, 42, 12)},
        {MENU_BUTTON_SIDE_PLUS, pack_rgb565(16, 42, 14)},
        {MENU_BUTTON_MINES_MINUS, pack_rgb565(16, 42, 14)},
    };
    for (const auto& f : faces)
        EXPECT_EQ(face_pixel(f.which), f.colour) << f.which;
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
        EXPECT_FALSE(menu_button(static_cast<MenuButton>(i)).dirty) << i;
}

TEST_F(MainMenu, FrameDrawingNeverRedrawsASelectedButton) {
    const struct {
        int32_t difficulty;
        Language language;
        MenuButton skipped_difficulty; // MENU_BUTTON_COUNT for none
        MenuButton skipped_language;
    } cases[] = {
        {DIFFICULTY_EASY, LANG_ENGLISH, MENU_BUTTON_EASY, MENU_BUTTON_ENGLISH},
        {DIFFICULTY_MEDIUM, LANG_PORTUGUESE, MENU_BUTTON_MEDIUM, MENU_BUTTON_PORTUGUESE},
        {DIFFICULTY_HARD, LANG_SLOVAK, MENU_BUTTON_HARD, MENU_BUTTON_SLOVAK},
        {DIFFICULTY_CUSTOM, LANG_ENGLISH, MENU_BUTTON_COUNT, MENU_BUTTON_ENGLISH},
    };
    render_menu_captions();
    for (const auto& c : cases) {
        // Nothing here marks a button as selected, so the skipping must follow from these two
        // settings and not from a pressed state.
        difficulty = c.difficulty;
        language = c.language;
        clear_to_color(screen, BACKGROUND_COLOUR);
        for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
            menu_button(static_cast<MenuButton>(i)).dirty = true;
        draw_menu_buttons();
        for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
            const auto which = static_cast<MenuButton>(i);
            const bool skipped = which == c.skipped_difficulty || which == c.skipped_language;
            EXPECT_EQ(face_pixel(which) == BACKGROUND_COLOUR, skipped)
                << "button " << i << ", difficulty " << c.difficulty;
            // A skipped button stays dirty, while drawing one clears the mark.
            EXPECT_EQ(menu_button(which).dirty, skipped) << i;
        }
    }
}

TEST_F(MainMenu, FrameDrawingShowsAPressOnlyOnce) {
    render_menu_captions();
    // Clears every dirty mark, so that the press is the only change left to draw.
    draw_all_menu_buttons();
    press(MENU_BUTTON_START);
    clear_to_color(screen, BACKGROUND_COLOUR);
    draw_menu_buttons();
    EXPECT_EQ(face_pixel(MENU_BUTTON_START), shade_rgb565(14, 36, 18, SUNKEN_FACE));
    EXPECT_EQ(face_pixel(MENU_BUTTON_QUIT), BACKGROUND_COLOUR); // unchanged, not drawn
    // Wiped again, so that a second drawing of the same press would show.
    clear_to_color(screen, BACKGROUND_COLOUR);
    draw_menu_buttons();
    EXPECT_EQ(face_pixel(MENU_BUTTON_START), BACKGROUND_COLOUR);
}

} // namespace
