// The game on a desktop: a depth-24 server, as desktops run, with a real window manager
// (openbox). The game's window must be an ordinary managed window that names itself, leaves
// the keyboard, the pointer and the video mode to everyone else, and saves its settings
// however it is ended.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/xf86vmode.h>
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop_window.h"
#include "game_screen.h"
#include "robot_player.h"
#include "window_icon_xpm.h"
#include "x_session.h"

namespace {

using namespace e2e;
using namespace desktop;
using namespace std::chrono_literals;

constexpr int DESKTOP_DEPTH = 24;
// How soon a signal must end the game.
constexpr auto SIGNAL_DEADLINE = 500ms;

// Middles of the buttons and places the tests use, in window positions.
constexpr int HEROES_X = 54, HEROES_Y = 69;
constexpr uint16_t PANEL_COLOUR = 0x0252; // both panels' background
constexpr int ABOUT_PROBE_X = 210, ABOUT_PROBE_Y = 160;
constexpr int HALL_PROBE_X = 160, HALL_PROBE_Y = 160;

// The preferences file: difficulty, then side, 4 little-endian bytes each.
constexpr int32_t EASY = 1, EASY_SIDE = 5, EASY_MINES = 10;
// The hall-of-fame file: three records of 204 bytes (order, then ten rows of a 16-byte name and
// a 32-bit value); Easy's is the first.
constexpr size_t EASY_FIRST_NAME = 4;
constexpr size_t EASY_FIRST_VALUE = 20;
// The panel's second probe.
constexpr int HALL_PROBE_2_X = 640, HALL_PROBE_2_Y = 440;
// Plenty for an Easy game or several on a loaded machine.
constexpr auto ROBOT_TIME_BOUND = std::chrono::minutes(4);

std::string startup_wm_class() {
    std::ifstream entry(DESKTOP_ENTRY_PATH);
    std::string line;
    const std::string key = "StartupWMClass=";
    while (std::getline(entry, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "";
}

int32_t int_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

bool has_property(Display* display, Window window, const char* name) {
    const Atom atom = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, atom, 0, 1, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data) == Success &&
                       type != None;
    if (data)
        XFree(data);
    return found;
}

// What the display's video mode is: the XF86VidMode mode line where the server has the
// extension (Xvfb has not), and the screen's size in any case.
std::string video_mode(Display* display) {
    std::string mode = std::to_string(DisplayWidth(display, DefaultScreen(display))) + "x" +
                       std::to_string(DisplayHeight(display, DefaultScreen(display)));
    int event_base = 0, error_base = 0;
    if (XF86VidModeQueryExtension(display, &event_base, &error_base)) {
        int dot_clock = 0;
        XF86VidModeModeLine line{};
        if (XF86VidModeGetModeLine(display, DefaultScreen(display), &dot_clock, &line)) {
            mode += " mode line " + std::to_string(dot_clock) + " " +
                    std::to_string(line.hdisplay) + " " + std::to_string(line.hsyncstart) + " " +
                    std::to_string(line.hsyncend) + " " + std::to_string(line.htotal) + " " +
                    std::to_string(line.vdisplay) + " " + std::to_string(line.vsyncstart) + " " +
                    std::to_string(line.vsyncend) + " " + std::to_string(line.vtotal);
            if (line.privsize > 0 && line.c_private)
                XFree(line.c_private);
        }
    }
    return mode;
}

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(on_memory_file_system(MEMORY_FOLDER)) << MEMORY_FOLDER << " is not a tmpfs";
        x_.set_depth(DESKTOP_DEPTH);
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(x_.start_window_manager()) << x_.error();
        ASSERT_NO_FATAL_FAILURE(read_colour_conversion(x_));
        x_.set_colour_conversion(colours_at_depth_24);
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
    }

    void start_game(const LaunchOptions& options = {}) {
        ASSERT_TRUE(game_.start(x_.display_name(), options)) << game_.error();
        ASSERT_TRUE(x_.find_game_window(game_.pid()))
            << x_.error() << "\ngame running: " << game_.running() << "\n"
            << (game_.exit_status() ? describe(*game_.exit_status()) : "") << "\n"
            << game_.stderr_text();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    void wait_for_pixel(int x, int y, uint16_t colour, const std::string& what) {
        ASSERT_TRUE(wait_until([&] { return x_.pixel(x, y) == colour; }))
            << what << ": " << hex16(x_.pixel(x, y).value_or(0));
    }

    // Clicks Easy and waits until the board has been redrawn (the preferences then differ
    // from the defaults, Medium and side 10).
    void change_to_easy() {
        ASSERT_TRUE(x_.click_on(EASY_X, EASY_Y)) << x_.error();
        ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    }

    void expect_easy_saved(const std::string& what) {
        const std::optional<std::vector<uint8_t>> prefs = game_.read_file("prefere.lvk");
        ASSERT_TRUE(prefs && prefs->size() >= 8) << what << ": no preferences saved";
        EXPECT_EQ(int_at(*prefs, 0), EASY) << what << ": difficulty";
        EXPECT_EQ(int_at(*prefs, 4), EASY_SIDE) << what << ": board side";
    }

    XSession x_;
    // On a memory file system: the endings are timed, and the time must be the game's, not
    // that of a disk busy with another program's writes. The crash tests check that the saves
    // reach the disk.
    GameProcess game_{MEMORY_FOLDER};
};

TEST_F(Desktop, AManagedWindowWithItsTitleClassAndIconThatGrabsNothing) {
    Display* display = x_.display();
    const std::string mode_before = video_mode(display);
    ASSERT_NO_FATAL_FAILURE(start_game());
    const Window window = client_of(display, x_.game_window());

    // Managed: the window manager has framed it (its parent is not the root, the frame's is)
    // and keeps its WM_STATE.
    const Window root = DefaultRootWindow(display);
    const Window frame = parent_of(display, window);
    EXPECT_NE(frame, root) << "the window was not framed by the window manager";
    EXPECT_EQ(parent_of(display, frame), root) << "the frame is not a top-level window";
    EXPECT_TRUE(has_property(display, window, "WM_STATE")) << "not managed";
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_FALSE(attributes.override_redirect);
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);

    // A fixed size: the smallest and the largest the window asks for are both 800 x 600.
    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &size, &supplied));
    EXPECT_TRUE((size.flags & PMinSize) && (size.flags & PMaxSize));
    EXPECT_EQ(size.min_width, 800);
    EXPECT_EQ(size.min_height, 600);
    EXPECT_EQ(size.max_width, 800);
    EXPECT_EQ(size.max_height, 600);

    char* title = nullptr;
    ASSERT_TRUE(XFetchName(display, window, &title) && title);
    EXPECT_STREQ(title, "KALEVRIN");
    XFree(title);

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(display, window, &hint));
    const std::string wm_class = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_FALSE(startup_wm_class().empty()) << "the desktop entry has no StartupWMClass";
    EXPECT_EQ(wm_class, startup_wm_class());

    const std::vector<unsigned long> icon = cardinal_property(display, window, "_NET_WM_ICON");
    const std::vector<unsigned long> drawn(std::begin(WINDOW_ICON_ARGB),
                                           std::end(WINDOW_ICON_ARGB));
    ASSERT_GE(icon.size(), 2u) << "no _NET_WM_ICON";
    RecordProperty("icon_size", std::to_string(icon[0]) + "x" + std::to_string(icon[1]));
    EXPECT_EQ(icon, drawn) << "_NET_WM_ICON is not the generator's icon";

    // Another client can take the keyboard and the pointer while the game runs.
    EXPECT_EQ(XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XUngrabKeyboard(display, CurrentTime);
    EXPECT_EQ(XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);

    EXPECT_EQ(video_mode(display), mode_before) << "while the game runs";
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(video_mode(display), mode_before) << "after the game";
}

TEST_F(Desktop, FirstFrameIsTheDepth16FrameUnderTheLibrarysConversion) {
    ASSERT_NO_FATAL_FAILURE(start_game());
    ASSERT_TRUE(wait_until([&] { return first_frame_drawn(x_); })) << "no whole first frame";
    const std::vector<unsigned long> deep = x_.grab_raw();

    XSession x16;
    ASSERT_TRUE(x16.start()) << x16.error();
    GameProcess game16;
    ASSERT_TRUE(game16.copy_datafile()) << game16.error();
    ASSERT_TRUE(game16.start(x16.display_name())) << game16.error();
    ASSERT_TRUE(x16.find_game_window(game16.pid())) << x16.error();
    ASSERT_TRUE(x16.park_pointer_seen()) << x16.error();
    ASSERT_TRUE(wait_until([&] { return first_frame_drawn(x16); })) << "no whole first frame";
    const std::vector<unsigned long> shallow = x16.grab_raw();

    ASSERT_EQ(deep.size(), 800u * 600u);
    ASSERT_EQ(shallow.size(), 800u * 600u);
    std::vector<std::string> differences;
    size_t count = 0, compared = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (timing_dependent(x, y))
                continue;
            ++compared;
            const size_t i = static_cast<size_t>(y) * 800 + x;
            const unsigned long expected = colours_at_depth_24[shallow[i] & 0xFFFF];
            if (deep[i] == expected)
                continue;
            if (++count <= 10)
                differences.push_back("(" + std::to_string(x) + ", " + std::to_string(y) +
                                      "): 16-bit " + hex16(static_cast<uint16_t>(shallow[i])) +
                                      " should show as " + std::to_string(expected) + ", shows " +
                                      std::to_string(deep[i]));
        }
    RecordProperty("pixels_compared", static_cast<int>(compared));
    EXPECT_EQ(count, 0u) << "pixels that differ:\n" << joined(differences);
}

// How a test ends the game, and what is open at the time.
enum class Ending { CLOSE_BUTTON, TERM, HANG_UP, INTERRUPT };
enum class Screen { BOARD, ABOUT, HALL_OF_FAME };

int signal_of(Ending ending) {
    return ending == Ending::TERM ? SIGTERM : ending == Ending::HANG_UP ? SIGHUP : SIGINT;
}

struct EndingCase {
    Ending ending;
    Screen screen;
};

std::string name_of(const EndingCase& c) {
    const char* endings[] = {"CloseButton", "Sigterm", "Sighup", "Sigint"};
    const char* screens[] = {"OnTheBoard", "InTheAboutPanel", "InTheHallOfFame"};
    return std::string(endings[static_cast<int>(c.ending)]) + screens[static_cast<int>(c.screen)];
}

class DesktopEnding : public Desktop, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(DesktopEnding, EndsWithStatusZeroAndTheChangedSettingSaved) {
    const EndingCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start_game());
    ASSERT_NO_FATAL_FAILURE(change_to_easy());
    if (c.screen == Screen::ABOUT) {
        ASSERT_TRUE(x_.click_on(ABOUT_X, ABOUT_Y)) << x_.error();
        ASSERT_NO_FATAL_FAILURE(
            wait_for_pixel(ABOUT_PROBE_X, ABOUT_PROBE_Y, PANEL_COLOUR, "the about panel"));
    } else if (c.screen == Screen::HALL_OF_FAME) {
        ASSERT_TRUE(x_.click_on(HEROES_X, HEROES_Y)) << x_.error();
        ASSERT_NO_FATAL_FAILURE(
            wait_for_pixel(HALL_PROBE_X, HALL_PROBE_Y, PANEL_COLOUR, "the hall-of-fame panel"));
    }

    std::optional<ExitStatus> status;
    if (c.ending == Ending::CLOSE_BUTTON) {
        // What a task bar sends for its close button: _NET_CLOSE_WINDOW to the root, which the
        // window manager turns into WM_DELETE_WINDOW for the game.
        Display* display = x_.display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = client_of(display, x_.game_window());
        event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // from a pager or task bar
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display);
        status = game_.wait_exit();
    } else {
        const int signal_number = signal_of(c.ending);
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(game_.pid(), signal_number), 0);
        status = game_.wait_exit();
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_LE(took, SIGNAL_DEADLINE)
            << "ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
            << " ms";
    }
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status) << "\n"
                                                     << game_.stderr_text();
    expect_easy_saved(name_of(c));
}

INSTANTIATE_TEST_SUITE_P(Endings, DesktopEnding,
                         ::testing::Values(EndingCase{Ending::CLOSE_BUTTON, Screen::BOARD},
                                           EndingCase{Ending::TERM, Screen::BOARD},
                                           EndingCase{Ending::HANG_UP, Screen::BOARD},
                                           EndingCase{Ending::INTERRUPT, Screen::BOARD},
                                           EndingCase{Ending::TERM, Screen::ABOUT},
                                           EndingCase{Ending::HANG_UP, Screen::ABOUT},
                                           EndingCase{Ending::INTERRUPT, Screen::ABOUT},
                                           EndingCase{Ending::TERM, Screen::HALL_OF_FAME},
                                           EndingCase{Ending::HANG_UP, Screen::HALL_OF_FAME},
                                           EndingCase{Ending::INTERRUPT, Screen::HALL_OF_FAME}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                             return name_of(info.param);
                         });

// A signal in the name entry keeps the name as far as it was typed, as Enter would, and the
// won time with it.
class DesktopNameEntryEnding : public Desktop, public ::testing::WithParamInterface<Ending> {};

TEST_P(DesktopNameEntryEnding, KeepsTheNameTypedSoFarAndEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start_game());
    ASSERT_NO_FATAL_FAILURE(change_to_easy());
    RobotPlayer robot(x_, EASY_SIDE, EASY_MINES);
    ASSERT_TRUE(robot.play_until_won(hall_panel_shown, ROBOT_TIME_BOUND))
        << "no win seen in " << robot.games() << " games:\n"
        << robot.log();
    ASSERT_TRUE(x_.tap_key(XK_a) && x_.tap_key(XK_b));
    ASSERT_TRUE(wait_until([&] { return second_name_letter_shown(x_); }))
        << "the typed name never showed";

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(game_.pid(), signal_of(GetParam())), 0);
    const std::optional<ExitStatus> status = game_.wait_exit();
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_LE(took, SIGNAL_DEADLINE)
        << "ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
        << " ms";
    expect_easy_saved("in the name entry");
    const std::optional<std::vector<uint8_t>> hall = game_.read_file("melhores.lvk");
    ASSERT_TRUE(hall && hall->size() == 612u) << "no hall of fame saved";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*hall)[EASY_FIRST_NAME])), "ab");
    EXPECT_LT(int_at(*hall, EASY_FIRST_VALUE), 29999) << "the won time is not in the first row";
}

std::string signal_name(const ::testing::TestParamInfo<Ending>& info) {
    const std::string name = name_of(EndingCase{info.param, Screen::BOARD});
    return name.substr(0, name.find("OnTheBoard"));
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopNameEntryEnding,
                         ::testing::Values(Ending::TERM, Ending::HANG_UP, Ending::INTERRUPT),
                         signal_name);

TEST_F(Desktop, AnInterruptIgnoredAtStartChangesNothing) {
    LaunchOptions options;
    options.ignore_interrupt = true;
    ASSERT_NO_FATAL_FAILURE(start_game(options));
    ASSERT_NO_FATAL_FAILURE(change_to_easy());
    ASSERT_EQ(kill(game_.pid(), SIGINT), 0);
    EXPECT_FALSE(game_.wait_exit(1s))
        << "the ignored SIGINT ended the game: " << describe(*game_.exit_status());
    // It still plays, and Escape quits as ever.
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    expect_easy_saved("after Escape");
}

// A configuration file of the library that another game left: a full-screen driver that
// cannot even start for a normal user, a system driver this build does not have, odd mouse
// settings, and the Escape key (X key code 9) read as KEY_A (1).
constexpr char STRAY_CONFIGURATION[] = "[system]\n"
                                       "system = LNXC\n"
                                       "[graphics]\n"
                                       "gfx_card = DGA2\n"
                                       "gfx_cardw = DGA2\n"
                                       "[mouse]\n"
                                       "num_buttons = 1\n"
                                       "emulate_three = yes\n"
                                       "mouse = MS\n"
                                       "[xkeymap]\n"
                                       "keycode9 = 1\n";

class DesktopStrayConfiguration : public Desktop, public ::testing::WithParamInterface<bool> {};

TEST_P(DesktopStrayConfiguration, ChangesNothing) {
    const bool under_allegro_variable = GetParam();
    const std::vector<uint8_t> bytes(STRAY_CONFIGURATION,
                                     STRAY_CONFIGURATION + sizeof STRAY_CONFIGURATION - 1);
    LaunchOptions options;
    options.environment =
        std::vector<std::string>{"HOME=" + game_.directory(), "PATH=/usr/bin:/bin"};
    if (under_allegro_variable) {
        ASSERT_TRUE(game_.write_file("allegro.cfg", bytes));
        options.environment->push_back("ALLEGRO=" + game_.directory());
    } else {
        ASSERT_TRUE(game_.write_file(".allegrorc", bytes));
    }
    ASSERT_NO_FATAL_FAILURE(start_game(options));
    // Windowed: a managed window, not the full-screen driver's override-redirect one.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x_.display(), x_.game_window(), &attributes));
    EXPECT_FALSE(attributes.override_redirect);
    const Window client = client_of(x_.display(), x_.game_window());
    EXPECT_NE(parent_of(x_.display(), client), DefaultRootWindow(x_.display()))
        << "the window was not framed by the window manager";
    // It plays: a click on Easy is taken, and Heroes then opens the Easy table.
    ASSERT_NO_FATAL_FAILURE(change_to_easy());
    ASSERT_TRUE(x_.click_on(HEROES_X, HEROES_Y)) << x_.error();
    ASSERT_NO_FATAL_FAILURE(
        wait_for_pixel(HALL_PROBE_X, HALL_PROBE_Y, PANEL_COLOUR, "the hall-of-fame panel"));
    // The panel takes no keys; Ok closes it, and Escape is still Escape on the board.
    ASSERT_TRUE(x_.click_on(260, 411)) << x_.error();
    ASSERT_TRUE(x_.park_pointer_seen()) << x_.error();
    const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
    ASSERT_TRUE(status) << "Escape did not end the game";
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    expect_easy_saved("with a stray configuration");
}

INSTANTIATE_TEST_SUITE_P(Files, DesktopStrayConfiguration, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("AllegroCfgUnderAllegroVariable")
                                               : std::string("AllegrorcInHome");
                         });

} // namespace
