#include "about_screen.h"

#include <allegro.h>
#include <optional>

#include "board/rules.h"
#include "platform/end_signals.h"
#include "services/game_picture.h"
#include "services/input_latch.h"
#include "state/language.h"
#include "state/timers.h"
#include "ui/hex_button.h"
#include "view/colour.h"
#include "view/legacy_text.h"
#include "view/texts.h"

namespace {

constexpr int PANEL_WIDTH = 400;
constexpr int PANEL_HEIGHT = 300;
constexpr int PANEL_X = 200; // the panel's place on the screen
constexpr int PANEL_Y = 150;
constexpr int PANEL_CENTRE = PANEL_WIDTH / 2;
constexpr Rgb565 PANEL_COLOUR = pack_rgb565(0, 18, 18);

constexpr int OK_X = 375, OK_Y = 390, OK_RADIUS = 20;
constexpr int OK_RED = 18, OK_GREEN = 42, OK_BLUE = 12, OK_THICKNESS = 2;

constexpr int LINE_TOPS[ABOUT_LINE_COUNT] = {20, 35, 60, 85, 110, 125, 160, 180, 220};

#define ABOUT_STRINGIFY(x) #x
#define ABOUT_NUMBER(x) ABOUT_STRINGIFY(x)
#if defined(__clang__)
#define ABOUT_COMPILER                                                                             \
    "Clang " ABOUT_NUMBER(__clang_major__) "." ABOUT_NUMBER(__clang_minor__) "." ABOUT_NUMBER(     \
        __clang_patchlevel__)
#elif defined(__GNUC__)
#define ABOUT_COMPILER                                                                             \
    "GCC " ABOUT_NUMBER(__GNUC__) "." ABOUT_NUMBER(__GNUC_MINOR__) "." ABOUT_NUMBER(               \
        __GNUC_PATCHLEVEL__)
#else
#define ABOUT_COMPILER "a C++20 compiler"
#endif

void draw_panel(BITMAP* panel) {
    clear_to_color(panel, PANEL_COLOUR);
    for (int i = 0; i < ABOUT_LINE_COUNT; ++i)
        print_text_centre(panel, font, PANEL_CENTRE, LINE_TOPS[i], PANEL_TEXT_COLOUR, "%s",
                          about_text(i));
}

// Whatever was opened is closed again; the game goes on with no backlog of ticks and without
// taking the closing click for a release on the board.
void close_about(BITMAP* panel, BITMAP* saved) {
    if (panel != nullptr)
        destroy_bitmap(panel);
    if (saved != nullptr)
        destroy_bitmap(saved);
    pending_ticks.store(0);
    prev_left = false;
    forget_latched_input();
}

} // namespace

const char* about_text(int index) {
    // Portuguese in code page 850, Slovak in ISO-8859-2.
    switch (index) {
    case 0:
        return pick_text(TEXT_ABOUT_TITLE);
    case 1:
        return pick_text(TEXT_ABOUT_VERSION);
    case 2:
        return pick_text(TEXT_ABOUT_BY);
    case 3:
        return "The KALEVRIN developers";
    case 4:
        return "Written in C++20";
    case 5:
        return "Made with Allegro 4";
    case 6:
        return pick_text("Built with " ABOUT_COMPILER, "Compilado com " ABOUT_COMPILER,
                         "Skompilovan\xE9 pomocou " ABOUT_COMPILER);
    case 7:
        return pick_text("Game library: Allegro " ALLEGRO_VERSION_STR,
                         "Biblioteca de jogos: Allegro " ALLEGRO_VERSION_STR,
                         "Hern\xE1 kni\xBEnica: Allegro " ALLEGRO_VERSION_STR);
    case 8:
        return pick_text(TEXT_ABOUT_DATE);
    default:
        return "";
    }
}

int about_line_top(int index) {
    return index >= 0 && index < ABOUT_LINE_COUNT ? LINE_TOPS[index] : -1;
}

void show_about_screen(void (*each_pass)()) {
    set_text_mode(-1);
    BITMAP* panel = create_bitmap(PANEL_WIDTH, PANEL_HEIGHT);
    BITMAP* saved = create_bitmap(PANEL_WIDTH, PANEL_HEIGHT);
    // The button is made before anything reaches the screen, so that a screen that cannot
    // be opened shows nothing at all.
    std::optional<HexButton> ok_button;
    ok_button.emplace(OK_X, OK_Y, OK_RADIUS, BUTTON_SHAPE_HEXAGON);
    if (panel == nullptr || saved == nullptr || !ok_button->ok()) {
        close_about(panel, saved);
        return;
    }
    draw_panel(panel);

    scare_mouse();
    blit(game_picture(), saved, PANEL_X, PANEL_Y, 0, 0, PANEL_WIDTH, PANEL_HEIGHT);
    blit(panel, game_picture(), 0, 0, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    ok_button->render_faces(OK_RED, OK_GREEN, OK_BLUE, OK_THICKNESS, "Ok");
    present_picture();
    unscare_mouse();

    // Keys do nothing here. Between passes the processor is given back for a millisecond:
    // the button still answers at once to the eye, and the latch keeps every press and
    // release made meanwhile.
    for (;;) {
        if (each_pass != nullptr)
            each_pass();
        if (ok_button->dirty) {
            scare_mouse();
            ok_button->draw_if_dirty();
            present_picture();
            unscare_mouse();
        }
        // An ending signal closes the panel as Ok does; the frame loop then quits.
        if (ok_button->update() || end_signal_received())
            break;
        rest(MODAL_PASS_REST_MS);
    }

    // The button lies inside the panel and goes with it.
    scare_mouse();
    blit(saved, game_picture(), 0, 0, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT);
    present_picture();
    unscare_mouse();
    close_about(panel, saved);
    ok_button.reset();
}
