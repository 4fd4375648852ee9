// End-to-end test harness: a private X server, the game as a child process, its window read
// back pixel by pixel and driven with synthetic mouse and key events.
//
// A test typically does:
//
//     XSession x;                       // its own Xvfb, 1024 x 768, depth 16
//     ASSERT_TRUE(x.start()) << x.error();
//     GameProcess game;                 // a fresh working directory, nothing in it
//     ASSERT_TRUE(game.copy_datafile());
//     ASSERT_TRUE(game.start(x.display_name())) << game.error();
//     ASSERT_TRUE(x.find_game_window(game.pid())) << x.error();
//     x.park_pointer();                 // the drawn cursor now covers only 798..799 x 598..599
//     EXPECT_TRUE(wait_until([&] { return x.pixel(5, 300) == 0x43D4; }));
//     x.click_at(400, 300, 1);          // window-relative positions throughout
//
// Everything is stopped by the destructors (declare the XSession before the GameProcess so
// that the game goes first). Nothing here throws: failures are reported by return values,
// and error() tells what went wrong. All positions are relative to the game's 800 x 600
// window, whose pixels come back as the game's own 5-6-5 values on the depth-16 server.
// XSession x(24) runs a depth-24 server instead, where grab_rgb reads the colours the player
// sees; grab still gives 5-6-5 values there, each component rounded to the nearest level.
#pragma once

#include <sys/resource.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "test_log.h"

struct _XDisplay;
struct DATAFILE;

namespace e2e {

using namespace std::chrono_literals;

// Long enough for a loaded machine; a passing test never waits this long.
constexpr std::chrono::milliseconds DEFAULT_TIMEOUT = 30s;

// How long a button or key is held, about as long as a person holds one. The game sees every
// press however short, even one made while it does not run at all, so nothing depends on it.
constexpr std::chrono::milliseconds HOLD_TIME = 60ms;

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;

// Polls `condition` every few milliseconds until it holds (true) or `timeout` passes
// (false). The condition is always evaluated at least once, and once more at the end.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

// A rectangle of 16-bit pixels, row by row.
struct Picture {
    int left = 0; // window position of pixel (0, 0)
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

    bool empty() const { return pixels.empty(); }
    // Pixel at window position (x, y), which must lie inside the rectangle.
    uint16_t at(int x, int y) const { return pixels[(y - top) * width + (x - left)]; }
    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// A rectangle of 24-bit colours (0xRRGGBB), row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// Formats a pixel value as 0xABCD for failure messages.
std::string hex16(uint16_t value);

// A window pixel and the colour it should have; `what` names it in failure messages.
struct ExpectedPixel {
    int x;
    int y;
    uint16_t colour;
    std::string what;
};

// One line for each of the first `limit` expected pixels that `picture` does not show (or
// does not hold), and a last line with the total when there are more. Empty when all match.
std::vector<std::string> mismatches(const Picture& picture,
                                    const std::vector<ExpectedPixel>& expected, size_t limit = 12);
// The lines, each indented and ended, for a failure message.
std::string joined(const std::vector<std::string>& lines);

// A cursor as the server shows it: ARGB pixels, row by row, and the pixel that points.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hot_x = 0;
    int hot_y = 0;
    std::vector<uint32_t> argb;
    // No pixel of it can be seen (the library's cursor for a window that draws its own).
    bool blank() const;
};

// Whether `cursor` is the game's arrow at picture scale `scale`: the library's 16 x 16 sprite
// of a black and white arrow, each of its pixels a scale x scale block, pointing with the
// block one down and right of the arrow's tip.
// `why` says what differs when it is not.
bool is_game_arrow(const CursorImage& cursor, int scale, std::string* why = nullptr);

// A private Xvfb (1024 x 768, depth 16 unless told otherwise, display number of its own
// choosing) and an Xlib connection to it; the game's window is found in its window tree and
// read and driven through it.
class XSession {
  public:
    explicit XSession(int depth = 16) : depth_(depth) {}
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and connects to it, at the depth given to the constructor unless
    // set_depth says otherwise first.
    bool start(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    void set_depth(int depth) { depth_ = depth; }
    // The screen's size, 1024 x 768 unless set before start.
    void set_screen_size(int width, int height) {
        screen_width_ = width;
        screen_height_ = height;
    }
    // The game's picture at a whole-number scale: its window is 800 k x 600 k, and every call
    // below that reads or points at window positions (grab, pixel, move_pointer, click_at,
    // point_at ...) still takes the picture's 800 x 600 positions, reading the top-left pixel
    // of each k x k block and pointing at it. grab_raw reads the whole window pixel by pixel.
    // Set before the game's window is looked for; 1 unless set.
    void set_picture_scale(int scale) { scale_ = scale; }
    int picture_scale() const { return scale_; }
    // Starts openbox on the server and waits until it manages the root window (its
    // _NET_SUPPORTING_WM_CHECK window is there) and frames a window mapped to try it; it is
    // stopped, by its pid, with the server.
    bool start_window_manager(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // Starts openbox on the server and returns at once, while it is still starting: for a
    // game that opens its window meanwhile. It is stopped, by its pid, with the server.
    bool launch_window_manager();
    pid_t window_manager_pid() const { return window_manager_pid_; }
    // Kills the server at once (SIGKILL), as a crash would, after closing the connection to
    // it; everything that needs the connection fails from then on.
    bool kill_server();
    // ":N", for the DISPLAY of a client.
    const std::string& display_name() const { return display_name_; }
    _XDisplay* display() const { return display_; }
    pid_t server_pid() const { return server_pid_; }
    const std::string& error() const { return error_; }

    // Waits until a viewable 800 x 600 window that the process `game_pid` made (the server
    // tells, through its X-Resource extension), at any depth of the tree, shows the game's
    // background where nothing else is ever drawn; the tree is searched again on every look
    // until then, so another client's window or a game still starting up is never taken.
    // Remembers the window for everything below, and the game for failure messages: when a
    // call fails and the game does not answer, error() says so.
    bool find_game_window(pid_t game_pid, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    bool has_game_window() const { return window_ != 0; }
    unsigned long game_window() const { return window_; }
    // The game window's pixels as the server holds them (XGetPixel, no conversion), row by
    // row, all 800 k x 600 k of them; empty when the window cannot be read.
    std::vector<unsigned long> grab_raw();
    // On a deeper server: `shown_as[c]` is the pixel the server shows for the 5-6-5 colour c,
    // as the library converts it; from then on pixels read back are mapped through it to
    // the game's own 5-6-5 values. Without it they are scaled, which can be a step off.
    void set_colour_conversion(const std::vector<unsigned long>& shown_as);
    // Remembers the first viewable 800 x 600 window that process `pid` made, whatever it
    // shows; waits for one up to `timeout`.
    bool find_window_of(pid_t pid, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // Whether the remembered window still exists and is viewable.
    bool game_window_viewable();
    // Window position of the game window's top-left pixel on the screen.
    bool window_origin(int& root_x, int& root_y);

    // Reads a window rectangle; empty when the window is gone or the rectangle is not inside.
    Picture grab(int x = 0, int y = 0, int width = WINDOW_WIDTH, int height = WINDOW_HEIGHT);
    // Reads the whole window as 24-bit colours; on a depth-16 server each component is
    // scaled to the nearest 8-bit level. Empty when the window cannot be read.
    RgbPicture grab_rgb();
    // One pixel of the window, or nothing when it cannot be read.
    std::optional<uint16_t> pixel(int x, int y);
    // Waits until the window shows every expected pixel; returns the mismatches of the last
    // look (empty on success): EXPECT_TRUE(m.empty()) << joined(m).
    std::vector<std::string> wait_for_pixels(const std::vector<ExpectedPixel>& expected,
                                             std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // Reads a rectangle of the whole screen (root window coordinates).
    Picture grab_screen(int x, int y, int width, int height);

    // Input. Pointer positions are window-relative; buttons are 1 left, 2 middle, 3 right.
    // Each call is flushed to the server before it returns; a click or tap holds the button
    // or key for HOLD_TIME, and so does the wait after the release.
    bool move_pointer(int x, int y);
    // Moves the pointer through every point in turn, as fast as the server takes them.
    bool move_pointer_through(const std::vector<std::pair<int, int>>& points);
    // Puts the pointer on the window's bottom-right pixel. Where the game draws its cursor into
    // the picture (a server without colour cursors), one pixel up and left of the pointer, it
    // then covers only the 2 x 2 pixels at 798..799, 598..599. Call before reading pixels to
    // compare.
    bool park_pointer() { return move_pointer(WINDOW_WIDTH - 1, WINDOW_HEIGHT - 1); }
    // point_at moves the pointer and waits until the game's pointer shows at (x, y)
    // (shows_pointer_at); false when it never does. The game's X cursor shows there as soon as
    // the server has taken the move, and the game takes every move in the order the server sent
    // it, before any press or key sent after it: a click sent then lands at (x, y). A cursor the
    // game draws into the picture shows only once the game has taken the move in; while it
    // does not, the pointer is moved off and back again. click_on points first, then clicks;
    // park_pointer_seen parks and waits likewise.
    bool point_at(int x, int y, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    bool click_on(int x, int y, int button = 1);
    bool park_pointer_seen() { return point_at(WINDOW_WIDTH - 1, WINDOW_HEIGHT - 1); }
    void press_button(int button);
    void release_button(int button);
    void click(int button = 1);
    bool click_at(int x, int y, int button = 1);
    // Keys by X keysym (XK_Escape, XK_F2, XK_a, ...): false when the keysym has no key.
    // The key is pressed as it is; for a shifted character hold XK_Shift_L around the tap.
    // A key that the game must see held across its polls: press_key, wait for the effect
    // with wait_until, then release_key.
    bool press_key(unsigned long keysym);
    bool release_key(unsigned long keysym);
    bool tap_key(unsigned long keysym);

    // The pointer moved by (dx, dy) screen pixels from where it stands, as a relative device
    // (a mouse) moves it, in steps small enough that the server's acceleration leaves them as
    // they are. Flushed like the rest.
    bool move_pointer_by(int dx, int dy);
    // Where the pointer stands, in window positions of the picture (window pixels divided by
    // the scale), as the server has it; nothing when it is not over the game's window.
    std::optional<std::pair<int, int>> pointer_position();
    // Where the pointer stands on the screen (root window positions).
    std::optional<std::pair<int, int>> pointer_on_screen();
    // Puts the pointer at a place of the screen (root window positions), with or without a game
    // window.
    bool move_pointer_on_screen(int root_x, int root_y);
    // The cursor the server shows at the pointer now (XFixes); nothing when it cannot be read.
    std::optional<CursorImage> cursor_image();
    // Whether the game's pointer shows at window position (x, y): its X cursor, not blank, with
    // the pointer there; or, under a blank X cursor, the arrow the game draws into the picture.
    bool shows_pointer_at(int x, int y);
    // Sets the server's resource database (the RESOURCE_MANAGER property that xrdb sets), which
    // a client reads when it connects: "Xcursor.core: true" makes the X cursor library show
    // no colour cursors. Call before the game starts.
    bool set_resources(const std::string& resources);

    // A press and release sent at once, with no hold at all (as remote-desktop and automation
    // tools send them).
    void click_instantly(int button = 1);
    bool tap_key_instantly(unsigned long keysym);
    // Taps the key that types `keysym` on the server's keyboard layout, with Shift held around
    // it when the keysym is on the key's shifted level, AltGr (ISO_Level3_Shift) on its third
    // and both on its fourth; the first of those levels that has it is used. False when no key
    // types it. Looked up afresh each time, so it follows set_keyboard_layout.
    bool type_keysym(unsigned long keysym, bool instantly = false);
    // Gives the server another keyboard layout ("pt", "de", "fr") with setxkbmap. A client reads
    // the layout as it starts: set it before the game starts.
    bool set_keyboard_layout(const std::string& layout);

    // What a window manager sends when the close button of the window's frame is clicked: a
    // WM_DELETE_WINDOW message to the first window, depth first from the root, whose
    // WM_PROTOCOLS include it (the game's top-level window, which may be the parent of the
    // 800 x 600 one). False when no window takes it.
    bool request_close();

  private:
    bool fail(const std::string& message);
    void stop();
    // Presses (down) or releases a mouse button and holds for HOLD_TIME.
    void fake_button(int button, bool down);
    // Presses (down) or releases a key and holds for HOLD_TIME.
    bool fake_key(unsigned long keysym, bool down);

    int depth_ = 16;
    int screen_width_ = 1024;
    int screen_height_ = 768;
    int scale_ = 1;
    pid_t server_pid_ = -1;
    pid_t window_manager_pid_ = -1;
    std::string display_name_;
    std::string log_path_;
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    pid_t game_pid_ = 0;
    std::unordered_map<unsigned long, uint16_t> colours_; // server pixel -> 5-6-5
    std::string error_;
};

// Whether `picture` shows the game's mouse cursor for the pointer at window position (x, y):
// the library's 10 x 16 arrow, black and white, its tip one pixel up and left of the
// pointer. Only the arrow's pixels inside the picture are compared.
bool shows_cursor(const Picture& picture, int x, int y);

// CPU time that the process `pid` has spent so far, all its threads together, in clock ticks
// (sysconf(_SC_CLK_TCK) a second); nothing when it has ended or cannot be read.
std::optional<long long> cpu_time_ticks(pid_t pid);

// Empty while the game `pid` answers. Otherwise one paragraph for a failure message: that the
// game has ended, or that it spent no CPU time for two seconds and so no longer answers,
// followed (when gdb is on the PATH) by the calls that each of its threads waits in.
std::string unanswering_game_report(pid_t pid);

// How a child process ended.
struct ExitStatus {
    bool exited = false; // ended by exit() or a return from main
    int code = -1;       // its status, when exited
    bool signalled = false;
    int signal = 0; // the signal that ended it, when signalled
};
std::string describe(const ExitStatus& status);

// A process found under /proc.
struct ProcessInfo {
    pid_t pid = 0;
    pid_t parent = 0;
    std::vector<std::string> arguments; // argv[0] included
};
// The processes whose parent, grandparent, ... is `ancestor`.
std::vector<ProcessInfo> descendant_processes(pid_t ancestor);

// What GameProcess::start runs, when it is not the built game with the usual environment:
// another program (the installed launcher), another environment, another user.
struct LaunchOptions {
    std::string program;                // empty: the built game
    std::vector<std::string> arguments; // after argv[0]
    // "NAME=value" entries in place of HOME and PATH; DISPLAY is still set from the display.
    std::optional<std::vector<std::string>> environment;
    // A user id (and the group of the same number) to run as, dropping every other group; it
    // needs root. Nothing: the test's own.
    std::optional<uid_t> user;
    // Resource limits (RLIMIT_AS, RLIMIT_NOFILE, ...) set, soft and hard, before the game runs.
    std::vector<std::pair<int, rlim_t>> limits;
    // Soft limits only, the hard ones left, so that GameProcess::set_soft_limit can lift them
    // while the game runs. A file-size limit (RLIMIT_FSIZE) here makes a write past it fail
    // as on a full disk (with EFBIG), instead of ending the game with SIGXFSZ.
    std::vector<std::pair<int, rlim_t>> soft_limits;
    // Starts the game with SIGINT ignored, as a shell starts a background job.
    bool ignore_interrupt = false;
};

// A folder on a memory file system (tmpfs), for GameProcess.
constexpr const char* MEMORY_FOLDER = "/dev/shm";
// Whether `folder` lies on a memory file system.
bool on_memory_file_system(const std::string& folder);

// The game as a child process, in a fresh working directory of its own. The directory is
// empty until the test puts files there (copy_datafile, write_file). The game's environment
// holds only DISPLAY (unless empty), HOME (the working directory, so that no ~/.allegrorc
// reaches it) and PATH (/usr/bin:/bin unless set_path); its standard output and error go to files
// beside, not inside, the working directory.
class GameProcess {
  public:
    GameProcess();
    // The same, with the game's folders made in `parent` instead of /tmp: a test that times
    // how soon the game ends puts them on a memory file system (MEMORY_FOLDER), so that the
    // game's save is not held up by another program writing to the disk.
    explicit GameProcess(const std::string& parent);
    // Kills the game and everything it started, if still running, and removes the files.
    // When the test has failed by then and the game no longer answers, adds a failure that
    // says so, with where its threads wait.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    const std::string& directory() const { return work_dir_; }
    const std::string& error() const { return error_; }

    // Copies the built lorvenk.dat into the working directory.
    bool copy_datafile();
    bool write_file(const std::string& name, const std::vector<uint8_t>& bytes);
    bool file_exists(const std::string& name) const;
    std::optional<std::vector<uint8_t>> read_file(const std::string& name) const;

    // The PATH the game starts with, /usr/bin:/bin unless set before start. A PATH without
    // xmessage makes the library print its messages (on standard output) instead of a box.
    void set_path(const std::string& path) { path_ = path; }

    // Starts the game with DISPLAY=display (no DISPLAY at all when empty).
    bool start(const std::string& display);
    // The same, running what `options` say.
    bool start(const std::string& display, const LaunchOptions& options);
    pid_t pid() const { return pid_; }
    // True while the game has not been seen to end.
    bool running();
    // Waits for the game to end; nothing when it is still running after `timeout`.
    std::optional<ExitStatus> wait_exit(std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // The end status, once the game has ended.
    const std::optional<ExitStatus>& exit_status() const { return exit_status_; }
    // Kills the game and its descendants at once (SIGKILL) and reaps it.
    void kill_now();
    // Sets a soft resource limit of the running game (prlimit), its hard one left.
    bool set_soft_limit(int resource, rlim_t limit);
    // Stops the game (SIGSTOP) and waits until every thread of it has stopped, as a busy
    // machine would stall it; thaw (SIGCONT) lets it go on.
    bool freeze();
    bool thaw();

    std::string stderr_text() const;
    std::string stdout_text() const;
    // The processes the game started (children and their children), found under /proc.
    std::vector<ProcessInfo> descendants() const;

  private:
    bool fail(const std::string& message);

    std::string base_dir_; // holds work/, stdout.txt and stderr.txt
    std::string work_dir_;
    std::string path_ = "/usr/bin:/bin";
    pid_t pid_ = -1;
    std::optional<ExitStatus> exit_status_;
    std::string error_;
};

// The built datafile loaded in this process without a display, with 16-bit pictures in the
// screen's 5-6-5 layout (red in the high bits), for reference pictures. Loaded once; nullptr
// when it cannot be loaded.
DATAFILE* reference_datafile();

// Holds Escape until `game` has ended, then lets it go, and returns how it ended; nothing when
// the key could not be pressed or the game still runs after `timeout`.
std::optional<ExitStatus> quit_with_escape(XSession& x, GameProcess& game,
                                           std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

} // namespace e2e
