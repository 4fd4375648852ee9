#include "start_up.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unistd.h>

#include <allegro.h>

#include "frame/graphics_mode.h"
#include "platform/composing_keyboard.h"
#include "platform/deep_screen.h"
#include "platform/end_signals.h"
#include "platform/key_places.h"
#include "platform/library_settings.h"
#include "platform/quiet_window.h"
#include "platform/unwarped_pointer.h"
#include "platform/watched_mode.h"
#include "platform/window_atoms.h"
#include "platform/window_hints.h"
#include "platform/window_properties.h"
#include "records/guess_free_records.h"
#include "records/hall_of_fame_file.h"
#include "records/preferences.h"
#include "records/unsaved_records.h"
#include "services/datafile.h"
#include "services/display_loss.h"
#include "services/game_picture.h"
#include "services/game_pointer.h"
#include "services/input_latch.h"
#include "services/input_wait.h"
#include "services/out_of_memory.h"
#include "state/timers.h"
#include "ui/main_menu.h"
#include "ui/menu_keys.h"
#include "view/colour.h"
#include "view/legacy_text.h"
#include "window_icon_xpm.h" // drawn at build time by tools/make_data.cpp

namespace {

static_assert(WINDOW_WATCH_TIMES.limit == std::chrono::seconds(10), "the message names the limit");

const ArgbIcon WINDOW_ICON(std::begin(WINDOW_ICON_ARGB), std::end(WINDOW_ICON_ARGB));

// An ending signal before the first frame ends the game here, with status 0: nothing has
// changed yet, so nothing is saved. The library's exit handler puts the display back.
void end_start_up_if_asked() {
    if (end_signal_received())
        std::exit(0);
}

// A wait for the window that the watchdog released and that still did not end: leave at once
// (a window of the windowed mode leaves nothing of the display's to restore).
void leave_stuck_window_wait(WindowWatch why) {
    if (why != WindowWatch::ENDED) {
        std::fprintf(stderr, "%s\n", WINDOW_NOT_SHOWN_TEXT);
        std::fflush(stderr);
    }
    _exit(why == WindowWatch::ENDED ? 0 : 1);
}

// A service of the library that would not start: out of memory, or another reason. Returns
// false for the caller to pass on.
bool library_service_failed(const char* what) {
    // The library leaves errno as its last system call did; only running out of memory is
    // named from it.
    if (errno == ENOMEM)
        out_of_memory();
    show_start_up_message("KALEVRIN couldn't start the game library's %s.", what);
    allegro_exit();
    return false;
}

// The window of a larger scale in 32-bit colour where the display's own pixels are of that kind
// (platform/deep_screen): the memory picture stays 16-bit, and only its present writes to the
// screen. The window of scale 1, which the game draws on itself, is 16-bit as ever.
bool deep_window = false;

int set_gfx_mode_of_depth(int card, int w, int h, int v_w, int v_h) {
    set_color_depth(deep_window && w > GAME_SCREEN_WIDTH ? 32 : GAME_COLOUR_DEPTH);
    const int result = set_gfx_mode_watched(card, w, h, v_w, v_h);
    set_color_depth(GAME_COLOUR_DEPTH);
    return result;
}

} // namespace

void prepare_library_start() {
    guard_start_up_memory();
    watch_display_connection();
    set_uformat(U_ASCII);
    pin_library_settings();
    note_ignored_signals();
    hold_end_signals(); // until the library's handlers have been replaced
    set_window_class(WINDOW_CLASS_NAME, WINDOW_CLASS);
    install_window_atoms();
    install_hints_icon(WINDOW_ICON_XPM, WINDOW_ICON);
}

bool start_library() {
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
    install_end_signal_handlers();  // in place of the library's, which end without saving
    set_window_title(WINDOW_TITLE); // before the window is shown, never under another name
    mark_window_process();
    // The game cannot be played without any of the three: the timer paces it and runs its
    // logic, the name entry needs the keyboard. Each may fail for want of memory (the timer's
    // thread, the keyboard's input method).
    errno = 0;
    if (install_composing_keyboard(install_keyboard) < 0) // dead keys compose under every locale
        return library_service_failed("keyboard");
    // The mode's key is G's wherever a layout types no Latin letter there.
    g_place_scancode = library_scancode_of_key_named("AC05");
    errno = 0;
    if (install_timer() < 0)
        return library_service_failed("timer");
    errno = 0;
    if (install_mouse() < 0)
        return library_service_failed("mouse");
    keep_pointer_unwarped(); // before the screen opens: set_gfx_mode sets the position
    // Before the screen opens, so that a press made while the window comes up counts too; the
    // library's calls of the mouse callback on this thread inside set_gfx_mode take the
    // latch's writer lock, as the input thread's do.
    install_input_latch();
    start_input_waits(); // a press, a release or the retrace ends a wait from now on
    return true;
}

bool open_screen(int requested_scale) {
    set_color_depth(GAME_COLOUR_DEPTH);
    // The picture at a larger scale is made before the window, so that a scale that memory
    // cannot hold gets the window of scale 1.
    int scale = choose_picture_scale(requested_scale, get_desktop_resolution);
    if (scale > 1 && !enlarge_picture(scale))
        scale = 1;
    end_start_up_if_asked();
    set_window_wait_last_resort(leave_stuck_window_wait);
    deep_window = scale > 1 && display_takes_library_32_bit_pixels();
    errno = 0;
    if (open_game_screen(set_gfx_mode_of_depth, scale) != 0) {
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
    if (!match_screen_layout() && screen_colour_depth() == 32)
        out_of_memory();       // before the datafile's pictures load; without it nothing shows
    show_whole_picture_next(); // the window was opened quietly: it shows nothing yet
    set_window_icon(WINDOW_ICON);
    show_game_pointer();
    errno = 0;
    if (install_int_ex(timer_tick, TICK_TIMER_PERIOD) < 0 ||
        install_int_ex(timer_second, SECOND_TIMER_PERIOD) < 0)
        return library_service_failed("timer");
    set_text_mode(BACKGROUND_COLOUR);
    return true;
}

bool load_game_datafile() {
    std::string damage;
    int read_error = 0;
    datafile = load_checked_datafile(DATAFILE_NAME, damage, &read_error);
    if (datafile == nullptr) {
        show_library_screen(); // black behind the message, not what the window was opened over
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
    return true;
}

bool set_up_game() {
    load_hall_of_fame(hall_of_fame);
    load_guess_free_records(); // the mode, and its own halls of fame
    if (!build_menu()) {
        show_library_screen();
        show_start_up_message("Not enough memory for the buttons.");
        allegro_exit();
        return false;
    }
    load_preferences();
    mark_selected_difficulty();
    // From here on a lost display keeps the settings, and a record its file does not hold yet;
    // before, they are the files' anyway. It saves them as the game's thread last published
    // them, whichever thread sees the loss.
    publish_preferences();
    save_on_display_loss([] {
        save_published_preferences();
        save_published_records();
    });

    set_text_mode(BACKGROUND_COLOUR);
    end_start_up_if_asked();
    return true;
}
