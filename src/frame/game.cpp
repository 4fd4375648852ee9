#include "game.h"

#include <cstdio>
#include <cstdlib>

#include <allegro.h>

#include "board/board.h"
#include "board/board_geometry.h"
#include "board/cell_change_queue.h"
#include "board/rules.h"
#include "frame/game_screen.h"
#include "frame/logic_ticks.h"
#include "frame/start_up.h"
#include "platform/centred_picture.h"
#include "platform/display_input.h"
#include "platform/startup_stamp.h"
#include "records/preferences.h"
#include "records/unsaved_records.h"
#include "screens/about_screen.h"
#include "screens/hall_of_fame_screen.h"
#include "services/datafile.h"
#include "services/game_picture.h"
#include "services/input_latch.h"
#include "services/input_wait.h"
#include "state/command_line.h"
#include "state/language.h"
#include "state/settings.h"
#include "state/timers.h"
#include "ui/hex_button.h"
#include "ui/main_menu.h"
#include "view/board_view.h"
#include "view/status_display.h"

namespace {

// A place of the game screen that only the background ever covers.
constexpr int MARGIN_COLOUR_X = 5, MARGIN_COLOUR_Y = 300;

// The mouse as the logic ticks see it: every press and release counts, one per tick.
ButtonLatch tick_mouse{LATCH_ALL_BUTTONS};

// Start-up, phase by phase (frame/start_up.h); false after a failure has been shown.
bool start_up(int requested_scale) {
    prepare_library_start();
    return start_library() && open_screen(requested_scale) && load_game_datafile() && set_up_game();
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
// Either wait ends as soon as the player presses or releases a button or key: since `mark`
// (taken as the last frame's polls began), or behind a change that those polls took, where
// another may wait. The frame then takes it at once (its polls and the rules, below).
void pace_frame(uint64_t mark, bool more_may_wait) {
    if (vsync_enabled) {
        flush_display(); // as the library's vsync does: the frame is on the server
        if (more_may_wait)
            return;
        const int retrace = retrace_count;
        wait_for_input(
            mark, [retrace] { return retrace_count != retrace; }, std::chrono::seconds(1));
        return;
    }
    send_drawing(); // the frame goes to the server now, not at the library's next flush
    if (more_may_wait)
        return;
    spin_for_input(mark, [] { return pending_ticks.load() > 0; });
}

void run_frames() {
    uint64_t mark = latched_changes();
    bool more_may_wait = false;
    for (;;) {
        draw_frame();
        stamp_first_frame();
        pace_frame(mark, more_may_wait);
        mark = latched_changes(); // the polls below see everything recorded until now
        const uint64_t taken = changes_taken();
        if (about_button().update())
            show_about_screen();
        check_hall_of_fame();
        poll_menu();
        publish_preferences(); // the menu changes the settings
        run_logic_ticks(tick_mouse);
        more_may_wait = changes_taken() != taken;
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
    // A window made larger than the picture shows it in the middle, the margins in the
    // background's colour as the screen shows it at a place only the background covers.
    keep_picture_centred(MARGIN_COLOUR_X * picture_scale(), MARGIN_COLOUR_Y * picture_scale());
    reset_status();
    reset_pointer_state();
    tick_mouse.skip(); // clicks on the board before this one are not for it
    reset_hall_of_fame_state();
    new_game_requested = false;
    quit_requested = false;
    publish_preferences(); // the new board bounds the side and mines, the panel the language
}

[[noreturn]] void shut_down() {
    save_preferences();
    save_unsaved_records(); // a record whose save failed (a full disk) is tried once more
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
