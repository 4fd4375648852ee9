#include "game.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <allegro.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/rules.h"
#include "frame/game_screen.h"
#include "frame/graphics_mode.h"
#include "frame/library_settings.h"
#include "frame/startup_stamp.h"
#include "frame/watched_mode.h"
#include "frame/window_identity.h"
#include "records/hall_of_fame_file.h"
#include "records/hall_of_fame_table.h"
#include "records/preferences.h"
#include "screens/about_screen.h"
#include "screens/hall_of_fame_screen.h"
#include "services/datafile.h"
#include "services/display_loss.h"
#include "services/game_picture.h"
#include "services/game_pointer.h"
#include "services/input_latch.h"
#include "services/mouse_sample.h"
#include "services/out_of_memory.h"
#include "state/command_line.h"
#include "state/end_signals.h"
#include "state/language.h"
#include "state/settings.h"
#include "state/timers.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "view/board_view.h"
#include "view/colour.h"
#include "view/legacy_text.h"
#include "view/status_display.h"

namespace {

// An ending signal before the first frame ends the game here, with status 0: nothing has
// changed yet, so nothing is saved. The library's exit handler puts the display back.
void end_start_up_if_asked() {
    if (end_signal_received())
        std::exit(0);
}

// The mouse as the logic ticks see it: every press and release counts, one per tick.
ButtonLatch tick_mouse{LATCH_ALL_BUTTONS};

// Returns false after showing the failure; the caller then ends the program with status 1.
// `requested_scale` is the command line's --scale, 0 when it gave none.
bool start_up(int requested_scale) {
    guard_start_up_memory();
    watch_display_connection();
    set_uformat(U_ASCII);
    pin_library_settings();
    note_ignored_signals();
    hold_end_signals(); // until the library's handlers have been replaced
    prepare_window_identity();
    errno = 0;
    if (allegro_init() != 0) {
        if (errno == ENOMEM)
            out_of_memory();
        // Without a system driver every later call would crash: say why and stop here. With
        // no display at all the library has no words of its own for it.
        if (allegro_error[0] != '\0')
            std::fprintf(stderr,
                         "KALEVRIN couldn't start the game library (%s). Is there an X display?\n",
                         allegro_error);
        else
            std::fprintf(stderr,
                         "KALEVRIN couldn't start the game library. Is there an X display?\n");
        return false;
    }
    install_end_signal_handlers(); // in place of the library's, which end without saving
    title_window();
    mark_window_process();
    install_keyboard();
    install_timer();
    install_mouse();
    install_input_latch();

    set_color_depth(GAME_COLOUR_DEPTH);
    // The picture at a larger scale is made before the window, so that a scale that memory
    // cannot hold gets the window of scale 1.
    int scale = choose_picture_scale(requested_scale, get_desktop_resolution);
    if (scale > 1 && !enlarge_picture(scale))
        scale = 1;
    end_start_up_if_asked();
    errno = 0;
    if (open_game_screen(set_gfx_mode_watched, scale) != 0) {
        if (errno == ENOMEM)
            out_of_memory();
        show_start_up_message("GFX error: %s", allegro_error);
        allegro_exit();
        return false;
    }
    end_start_up_if_asked();
    if (last_window_watch() == WindowWatch::NOT_SHOWN) {
        std::fprintf(stderr, "%s\n", WINDOW_NOT_SHOWN_TEXT);
        allegro_exit();
        return false;
    }
    if (scale == 1)
        drop_enlarged_picture(); // the larger window could not be had
    match_screen_layout();       // before the datafile's pictures load
    complete_window_identity();
    show_game_pointer();

    install_int_ex(timer_tick, TICK_TIMER_PERIOD);
    install_int_ex(timer_second, SECOND_TIMER_PERIOD);
    set_text_mode(BACKGROUND_COLOUR);

    // The datafile is checked before the library reads it: a damaged one ends the game here,
    // with a word on what is wrong, before anything is drawn.
    std::string damage;
    int read_error = 0;
    datafile = load_checked_datafile(DATAFILE_NAME, damage, &read_error);
    if (datafile == nullptr) {
        if (read_error == ENOMEM)
            out_of_memory();
        if (!damage.empty())
            show_start_up_message("lorvenk.dat couldn't be loaded.\n%s", damage.c_str());
        else if (read_error != 0)
            show_start_up_message("lorvenk.dat couldn't be loaded.\n%s.",
                                  std::strerror(read_error));
        else
            show_start_up_message("lorvenk.dat couldn't be loaded.");
        allegro_exit();
        return false;
    }
    font = datafile_font(LV_FONT_TEXT_TXT);

    load_hall_of_fame(hall_of_fame);
    if (!build_menu()) {
        show_start_up_message("Not enough memory for the buttons.");
        allegro_exit();
        return false;
    }
    load_preferences();
    mark_selected_difficulty();
    // From here on a lost display keeps the settings; before, they are the file's anyway.
    save_on_display_loss([] { save_preferences(); });

    set_text_mode(BACKGROUND_COLOUR);
    end_start_up_if_asked();
    return true;
}

// Draws what changed since the last frame. The pointer is hidden before the screen is
// acquired and shown again after it is released: an acquired screen holds the display lock,
// and hiding or showing the pointer waits for the timer thread, which itself waits for that
// lock to draw the pointer. The other way round the game freezes as soon as the mouse moves.
void draw_frame() {
    BITMAP* picture = game_picture();
    scare_mouse();
    acquire_bitmap(picture);
    draw_status();
    draw_menu_buttons();
    redraw_changed_cells();
    release_bitmap(picture);
    present_picture();
    unscare_mouse();
}

// With vsync the frames follow the display; without it, each frame waits for a logic tick.
void pace_frame() {
    if (vsync_enabled) {
        vsync();
        return;
    }
    while (pending_ticks.load() <= 0) {
    }
}

// Runs every pending logic tick while the game lasts; ticks of a finished game are dropped.
void run_logic_ticks() {
    if (board.game_running == 0) {
        pending_ticks.store(0);
        return;
    }
    while (pending_ticks.load() > 0 && board.game_running == 1) {
        process_tick(sample_mouse(tick_mouse));
        pending_ticks.fetch_sub(1);
    }
}

void run_frames() {
    for (;;) {
        draw_frame();
        stamp_first_frame();
        pace_frame();
        if (about_button().update())
            show_about_screen();
        check_hall_of_fame();
        poll_menu();
        run_logic_ticks();
        frames_this_second.fetch_add(1);
        if (new_game_requested)
            return;
    }
}

void start_board() {
    // The font follows the language: Slovak has its own 8-bit set.
    font = datafile_font(language == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
    render_menu_captions();
    new_board();
    change_queue.clear(); // changes pushed on the old board never reach the new one
    place_board(board_side);
    draw_game_screen();
    reset_status();
    reset_pointer_state();
    tick_mouse.skip(); // clicks on the board before this one are not for it
    reset_hall_of_fame_state();
    new_game_requested = false;
    quit_requested = false;
}

[[noreturn]] void shut_down() {
    save_preferences();
    unload_datafile(datafile);
    datafile = nullptr;
    std::exit(0);
}

// The command line's --help, --version and mistakes end the run before anything starts.
bool answer_command_line(const CommandLine& command) {
    switch (command.action) {
    case COMMAND_HELP:
        std::fputs(help_text().c_str(), stdout);
        return true;
    case COMMAND_VERSION:
        std::fputs(version_text(KALEVRIN_VERSION).c_str(), stdout);
        return true;
    case COMMAND_ERROR:
        std::fputs(command.error.c_str(), stderr);
        std::fputs(usage_hint().c_str(), stderr);
        return true;
    default:
        return false;
    }
}

} // namespace

int run_game(int argc, char** argv) {
    const CommandLine command = parse_command_line(argc, argv);
    if (answer_command_line(command))
        return command_status(command);
    if (!start_up(command.scale))
        return 1;
    for (;;) {
        start_board();
        run_frames();
        if (quit_requested)
            shut_down();
    }
}
