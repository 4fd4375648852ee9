/*
 * Runs a graphical program inside a private X server and checks what it draws and how it reacts to
 * input. XSession forks Xvfb, connects to it, can add a window manager, picks the program's window
 * by owner, size and background, and then reads pixels and sends input through XTest. GameProcess
 * makes a temporary folder, starts the program there and keeps its output and exit status. The
 * server comes first, then the game with that server's display name, then find_game_window,
 * because grabs and pointer moves relative to the window refuse to work while window_ is 0. Xlib
 * errors land in the shared last_x_error, which is cleared before a request and read after its
 * reply.
 */
#include "x_session.h"

// Before Xlib, whose macros (None, Bool, Status) would clash with its names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The pause between two looks in reap_within, wait_until and point_at, so a change is noticed up
// to about 10 ms late.
constexpr auto POLL_INTERVAL = 10ms;
// How long stop_process lets SIGTERM work before it sends SIGKILL. XSession::stop ends two
// processes one after the other, so it can take about twice this when both linger.
constexpr auto STOP_TIMEOUT = 10s;

// Xlib's default error handler ends the process; ours records the error and goes on, since
// windows of the game may vanish between two requests.
int last_x_error = 0;
// Xlib calls this while it reads from the server, so the error of a request without a reply
// arrives only with a later reply or an XSync. Code that checks last_x_error must have made such a
// round trip first. Xlib ignores the returned value.
int record_x_error(Display*, XErrorEvent* event) {
    last_x_error = event->error_code;
    return 0;
}

// XKeysymToString gives null for a keysym without a name, and a std::string must not be built from
// null, so the decimal number takes its place.
std::string key_name(unsigned long keysym) {
    const char* name = XKeysymToString(keysym);
    return name != nullptr ? name : "keysym " + std::to_string(keysym);
}

// Reads errno at the moment of the call. As an argument of fail() the text is finished before
// fail() runs, so whatever fail() does to errno no longer matters.
std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Waits for `pid` to end within `timeout`; true and its wait status when it did.
bool reap_within(pid_t pid, std::chrono::milliseconds timeout, int& wait_status) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs. Polling this way gives the
        // wait a limit, which waitpid itself does not offer.
        const pid_t result = waitpid(pid, &wait_status, WNOHANG);
        if (result == pid)
            return true;
        // An error such as ECHILD, for a process that is no child or is already reaped, ends the
        // wait at once. The caller sees the same false as for a timeout.
        if (result < 0 && errno != EINTR)
            return false;
        // Checked after waitpid, so even a timeout of zero looks once.
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// The raw wait status is encoded and has to go through the macros: on Linux a child that calls
// exit(3) yields 768, and WEXITSTATUS turns that into 3. When neither branch applies the status
// keeps its defaults.
ExitStatus to_exit_status(int wait_status) {
    ExitStatus status;
    if (WIFEXITED(wait_status)) {
        status.exited = true;
        status.code = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        status.signalled = true;
        status.signal = WTERMSIG(wait_status);
    }
    return status;
}

// The file's bytes, as many as can be read. A file of /proc whose process ends between the open
// and the read fails the read with ESRCH, which happens often while other tests start and end
// processes beside this one: that is the end of the file here, where a std::ifstream throws.
std::string read_whole_file(const std::string& path) {
    std::string bytes;
    // A file that cannot be opened gives the same empty string as an empty file. Callers that
    // parse /proc rely on this: they find no closing parenthesis and treat the process as gone.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    // Files of /proc report a size of 0, so the length cannot be asked for beforehand; reading
    // goes on until read returns 0 or fails with something other than EINTR.
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return bytes;
}

// Arguments and environment as the char* arrays that execve wants, built before fork.
struct CStrings {
    // Owns the text. The entries of `pointers` point into these strings, so changing the strings
    // after get() can leave them dangling.
    std::vector<std::string> strings;
    std::vector<char*> pointers;
    // To be called once the strings are complete, with the object kept alive until execve has run.
    // The list is rebuilt from scratch, so a second call does not append to the first.
    char** get() {
        pointers.clear();
        for (std::string& s : strings)
            pointers.push_back(s.data());
        // execve takes no count; it finds the end of the array by this null.
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

// The process that owns `window`, as the server knows it (X-Resource extension); 0 when
// unknown.
pid_t window_owner(Display* display, Window window) {
    // Asks the server about the connection behind the window instead of reading a property such as
    // _NET_WM_PID, which a client sets itself and may leave out.
    XResClientIdSpec client{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    last_x_error = 0;
    if (XResQueryClientIds(display, 1, &client, &count, &values) != Success || last_x_error != 0)
        return 0;
    pid_t owner = 0;
    for (long i = 0; i < count && owner == 0; ++i) {
        const pid_t pid = XResGetClientPid(&values[i]); // -1 for a value that is no pid
        if (pid > 0)
            owner = pid;
    }
    XResClientIdsDestroy(count, values);
    return owner;
}

// The viewable windows of `width` x `height` under `parent`, at any depth, that `owner` made.
void find_windows_below(Display* display, Window parent, pid_t owner, int width, int height,
                        std::vector<Window>& found) {
    Window root_return = 0;
    Window parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    last_x_error = 0;
    // A window listed a moment ago may be gone by now. The query then fails and its subtree is
    // skipped, while the search goes on with its siblings.
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        last_x_error = 0;
        // The checks go from cheap to dear: window_owner needs another round trip to the server,
        // so it is asked only about viewable windows of exactly the right size.
        if (XGetWindowAttributes(display, children[i], &attributes) && last_x_error == 0 &&
            attributes.width == width && attributes.height == height &&
            attributes.map_state == IsViewable && window_owner(display, children[i]) == owner)
            found.push_back(children[i]);
        // The search goes deeper whether or not the window matched, because a window manager puts
        // a client's window inside a frame of its own, and then it is no longer a child of the
        // root. A match is listed before matches below it.
        find_windows_below(display, children[i], owner, width, height, found);
    }
    if (children)
        XFree(children);
}

// Scales a colour component under `mask` to `bits` bits, to the nearest level: the library's
// widening of 5-6-5 for a deeper screen is not always the exact one (green is sometimes a step
// off), and rounding still finds the level it came from.
uint16_t component(unsigned long pixel, unsigned long mask, int bits) {
    // A mask of 0 has no lowest set bit, so the loop below would keep shifting past the width of
    // the type.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // The largest value the component can hold, given that the mask's bits are contiguous: 0xFF00
    // becomes 255 after a shift of 8.
    const unsigned long max = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    // Adding half of max before the division rounds to the nearest level. Going from 8 bits to 6,
    // a green of 133, 134 or 135 gives 33 each time, so a widening that is one step off still
    // comes back to the level it started from.
    return static_cast<uint16_t>((value * ((1u << bits) - 1) + max / 2) / max);
}

// Reads every `step`-th pixel of every `step`-th row of `image`, from its top-left one.
Picture picture_from_image(XImage* image, int left, int top, int width, int height,
                           const std::unordered_map<unsigned long, uint16_t>& colours,
                           int step = 1) {
    Picture picture;
    // The offsets are only stored with the picture. They do not address the image, whose pixel (0,
    // 0) is the first one read.
    picture.left = left;
    picture.top = top;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    // Two-byte pixels with the low byte first can be taken straight from the image's memory, which
    // saves an XGetPixel call for each one. Other layouts go through XGetPixel, which takes care
    // of byte order and pixel size.
    const bool raw16 = image->bits_per_pixel == 16 && image->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so the start of a row comes from bytes_per_line and not from the
        // width.
        const auto* row = reinterpret_cast<const unsigned char*>(
            image->data + static_cast<ptrdiff_t>(y) * step * image->bytes_per_line);
        for (int x = 0; x < width; ++x) {
            uint16_t value;
            if (raw16) {
                // The low byte comes first: bytes 0xD4 and 0x43 make 0x43D4. With a step of 2,
                // pixel 3 starts at byte 12.
                value = static_cast<uint16_t>(row[2 * x * step] | row[2 * x * step + 1] << 8);
            } else {
                const unsigned long p = XGetPixel(image, x * step, y * step);
                const auto known = colours.find(p);
                if (image->depth == 16) {
                    value = static_cast<uint16_t>(p);
                } else if (known != colours.end()) { // back through the library's conversion
                    value = known->second;
                } else { // a deeper screen: convert to 5-6-5
                    // With the usual 8-bit masks, pixel 0x4279A5 has red 66, green 121 and blue
                    // 165. These scale to 8, 30 and 20, which pack into 0x43D4.
                    value = static_cast<uint16_t>(component(p, image->red_mask, 5) << 11 |
                                                  component(p, image->green_mask, 6) << 5 |
                                                  component(p, image->blue_mask, 5));
                }
            }
            picture.pixels[static_cast<size_t>(y) * width + x] = value;
        }
    }
    return picture;
}

// The library's default mouse arrow: '#' black, 'o' white, ' ' transparent.
constexpr const char* CURSOR_ARROW[] = {
    "##        ", //
    "#o#       ", //
    "#oo#      ", //
    "#ooo#     ", //
    "#oooo#    ", //
    "#ooooo#   ", //
    "#oooooo#  ", //
    "#ooooooo# ", //
    "#oooooooo#", //
    "#ooooo### ", //
    "#oo#oo#   ", //
    "#o# #oo#  ", //
    " #  #oo#  ", //
    "     #oo# ", //
    "     #oo# ", //
    "      ##  ", //
};
constexpr auto CURSOR_LOOK_TIME = 250ms; // how long a move may take to show, before a retry

// Places of the game screen that nothing but the background covers, whatever the board, the
// settings and the language. They lie far enough apart that the game's cursor, wherever the
// pointer stands when the game starts (the game may even draw it at (0, 0) until it learns
// where the pointer is), hides at most one of them.
constexpr uint16_t GAME_BACKGROUND = 0x43D4;
// The closest two places are 145 pixels apart, far more than the 16 rows of the arrow.
// find_game_window accepts a window once seven of these eight match.
const std::vector<ExpectedPixel> START_SCREEN_BACKGROUND = {
    {5, 5, GAME_BACKGROUND, "top left"},       {5, 150, GAME_BACKGROUND, "left edge"},
    {5, 300, GAME_BACKGROUND, "left edge"},    {5, 450, GAME_BACKGROUND, "left edge"},
    {5, 595, GAME_BACKGROUND, "bottom left"},  {795, 5, GAME_BACKGROUND, "top right"},
    {795, 300, GAME_BACKGROUND, "right edge"}, {795, 595, GAME_BACKGROUND, "bottom right"},
};
// How many of them the cursor may hide.
constexpr size_t CURSOR_COVERS_AT_MOST = 1;

// How long a game must go without CPU time to count as not answering. A running game spends
// some in every second: it polls, and the library's threads wake every few milliseconds.
constexpr auto SILENCE_TIME = 2s;
// After this gdb is killed by thread_stacks, which still reads whatever gdb had written by then.
constexpr auto GDB_TIMEOUT = 30s;

// XGetWMProtocols fails for a window without the WM_PROTOCOLS property. That is an ordinary case
// here, since find_closable_window asks about frames and inner windows too.
bool has_delete_protocol(Display* display, Window window, Atom delete_window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == delete_window;
    XFree(protocols);
    return found;
}

// Ends a child of ours (SIGTERM, then SIGKILL if it lingers) and reaps it; `pid` becomes -1.
void stop_process(pid_t& pid) {
    // kill() gives 0 and -1 special meanings: the caller's own process group, and every process it
    // may signal. The check keeps such a value away from it and makes a second call do nothing,
    // because pid is -1 by then.
    if (pid <= 0)
        return;
    int wait_status;
    kill(pid, SIGTERM);
    kill(pid, SIGCONT); // a process held stopped takes the signal only once it goes on
    if (!reap_within(pid, STOP_TIMEOUT, wait_status)) {
        // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit.
        kill(pid, SIGKILL);
        waitpid(pid, &wait_status, 0);
    }
    pid = -1;
}

// The first window below `parent`, depth first, that takes WM_DELETE_WINDOW.
Window find_closable_window(Display* display, Window parent, Atom delete_window) {
    Window root_return = 0;
    Window parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return 0;
    // A child is asked first and searched only when it does not take the protocol itself, so a
    // window higher up wins over one inside it. The loop ends at the first match.
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = has_delete_protocol(display, children[i], delete_window)
                    ? children[i]
                    : find_closable_window(display, children[i], delete_window);
    if (children)
        XFree(children);
    return found;
}

} // namespace

// The condition runs at least once, even with a zero or negative timeout, and may run many times.
// Callers use that: their lambdas store the latest result in a captured variable or a member.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline) {
            // One last look after the deadline. On a busy machine this thread may have been held
            // up since the previous look, and the condition may have come true meanwhile.
            const bool met = condition();
            if (!met)
                step("a wait gave up after " + std::to_string(timeout.count()) + " ms");
            return met;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// Compares the picture with the arrow as the game draws it. The arrow points with its pixel (1,
// 1), so for a pointer at (100, 50) the sprite covers x from 99 to 108 and y from 49 to 64.
bool shows_cursor(const Picture& picture, int x, int y) {
    int compared = 0;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 10; ++column) {
            const char c = CURSOR_ARROW[row][column];
            const int px = x - 1 + column, py = y - 1 + row;
            // Transparent places may show anything, and near an edge part of the arrow lies
            // outside the picture. Both are left out of the comparison.
            if (c == ' ' || !picture.contains(px, py))
                continue;
            if (picture.at(px, py) != (c == '#' ? 0x0000 : 0xFFFF))
                return false;
            ++compared;
        }
    }
    // When no pixel could be compared, for instance with an arrow wholly outside the picture,
    // there is no evidence of a cursor, so the answer is no.
    return compared > 0;
}

// The top byte of a pixel is its alpha, so a cursor is blank when it is fully transparent whatever
// its colours. An image without pixels counts as blank too.
bool CursorImage::blank() const {
    return std::none_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Checks size, then hot spot, then pixels, and stops at the first difference, described in `why`
// unless that is null. The size has to come first because the pixel loop computes its indexes from
// the expected width and height.
bool is_game_arrow(const CursorImage& cursor, int scale, std::string* why) {
    const auto differs = [why](const std::string& what) {
        if (why != nullptr)
            *why = what;
        return false;
    };
    // The library's sprite is 16 x 16, the arrow in its first 10 columns.
    const int width = 16 * scale, height = 16 * scale;
    if (cursor.width != width || cursor.height != height)
        return differs("the cursor is " + std::to_string(cursor.width) + " x " +
                       std::to_string(cursor.height) + ", not " + std::to_string(width) + " x " +
                       std::to_string(height));
    // The unscaled arrow points with (1, 1), so at a larger scale both coordinates of the hot spot
    // equal the scale.
    if (cursor.hot_x != scale || cursor.hot_y != scale)
        return differs("the cursor points with (" + std::to_string(cursor.hot_x) + ", " +
                       std::to_string(cursor.hot_y) + "), not (" + std::to_string(scale) + ", " +
                       std::to_string(scale) + ")");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The division maps a block of scale x scale pixels onto one character. At scale 2,
            // pixel (5, 2) belongs to column 2 of row 1, which is '#'. The sprite's columns from
            // 10 on are expected to be transparent.
            const char c = x / scale < 10 ? CURSOR_ARROW[y / scale][x / scale] : ' ';
            // Black and white are expected fully opaque, hence the 0xFF in the top byte.
            const uint32_t expected = c == ' ' ? 0 : c == '#' ? 0xFF000000 : 0xFFFFFFFF;
            const uint32_t seen = cursor.argb[static_cast<size_t>(y * width + x)];
            // Fully transparent pixels may keep any colour.
            if (seen != expected && !(expected == 0 && (seen >> 24) == 0)) {
                char text[96];
                std::snprintf(text, sizeof text, "cursor pixel (%d, %d) is 0x%08X, not 0x%08X", x,
                              y, seen, expected);
                return differs(text);
            }
        }
    return true;
}

std::string hex16(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// Describes the places where the picture differs from what is expected; an empty list means a
// match. A place outside the picture counts as a difference, so a picture that lacks it cannot
// pass.
std::vector<std::string> mismatches(const Picture& picture,
                                    const std::vector<ExpectedPixel>& expected, size_t limit) {
    std::vector<std::string> found;
    size_t total = 0;
    for (const ExpectedPixel& e : expected) {
        char position[32];
        std::snprintf(position, sizeof position, "(%d, %d) ", e.x, e.y);
        const std::string where = position;
        if (!picture.contains(e.x, e.y)) {
            if (total++ < limit)
                found.push_back(where + e.what + ": not read");
            continue;
        }
        const uint16_t seen = picture.at(e.x, e.y);
        // `total` goes up for a wrong pixel only, because && stops before it when the colour is
        // right. It also counts the differences beyond the limit, which get no line of their own.
        if (seen != e.colour && total++ < limit)
            found.push_back(where + e.what + ": " + hex16(seen) + ", expected " + hex16(e.colour));
    }
    // With a limit of 3 and five differences the list holds three lines and then "... 5 pixels
    // differ in all", so it can be one longer than the limit.
    if (total > found.size())
        found.push_back("... " + std::to_string(total) + " pixels differ in all");
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// --- XSession ---------------------------------------------------------------------------

XSession::~XSession() {
    stop();
}

// Records the message and returns false, so callers can write `return fail(...)`. Once
// find_game_window has set game_pid_, the report on that process is added, which takes about two
// seconds for a live game and longer when gdb has to look at it.
bool XSession::fail(const std::string& message) {
    error_ = message;
    if (game_pid_ > 0) {
        const std::string problem = unanswering_game_report(game_pid_);
        if (!problem.empty())
            error_ += "\n" + problem;
    }
    return false;
}

// Returns true once the server answers and has the XTest extension. When a step after the fork
// fails, stop() ends the server before fail() records the message, so the session does not stay
// half started.
bool XSession::start(std::chrono::milliseconds timeout) {
    if (server_pid_ > 0)
        return fail("already started");

    char log_template[] = "/tmp/kalevrin-xvfb-XXXXXX.log";
    // The 4 is the length of the ".log" suffix, which mkstemps leaves alone while it replaces the
    // six X's before it.
    const int log_fd = mkstemps(log_template, 4);
    if (log_fd < 0)
        return fail(errno_text("mkstemps"));
    // Kept from here on so that stop() can delete the file.
    log_path_ = log_template;

    // Both ends close on exec, so other programs this process starts do not hold the pipe open.
    // The server's child clears the flag for the one end it needs.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        close(log_fd);
        return fail(errno_text("pipe2"));
    }
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);

    CStrings arguments;
    // With -displayfd the server picks a free display number itself, so sessions can run side by
    // side. With -noreset it keeps its state when the last client disconnects.
    arguments.strings = {"Xvfb",
                         "-displayfd",
                         std::to_string(fds[1]),
                         "-screen",
                         "0",
                         std::to_string(screen_width_) + "x" + std::to_string(screen_height_) +
                             "x" + std::to_string(depth_),
                         "-nolisten",
                         "tcp",
                         "-noreset"};
    char** argv = arguments.get();

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on. The server goes when the test goes,
        // even when the test is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        fcntl(fds[1], F_SETFD, 0); // the display number is written here
        if (null_fd >= 0)
            dup2(null_fd, 0);
        dup2(log_fd, 1);
        dup2(log_fd, 2);
        execvp("Xvfb", argv);
        // _exit skips the exit handlers and stdio buffers copied from the test, which would
        // otherwise run and be written a second time.
        _exit(127);
    }
    // As long as this process held the write end, a server that ended early would cause no end of
    // file on the pipe, and the loop below would wait out the whole timeout.
    close(fds[1]);
    close(log_fd);
    if (null_fd >= 0)
        close(null_fd);
    if (pid < 0) {
        close(fds[0]);
        return fail(errno_text("fork"));
    }
    server_pid_ = pid;

    // The server writes its display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + timeout;
    bool complete = false;
    while (!complete) {
        // Worked out anew on each pass, so interrupted polls and partial reads do not stretch the
        // total wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the server ended without a display number
        // The number may arrive in pieces: "9" and then "9\n" add up to "99". Anything after the
        // newline is ignored.
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n')
                complete = true;
            else if (!complete)
                number += buffer[i];
        }
    }
    close(fds[0]);
    if (!complete || number.empty()) {
        // Has to be read before stop(), which deletes the log.
        const std::string log = read_whole_file(log_path_);
        stop();
        return fail("Xvfb gave no display number; its output:\n" + log);
    }
    display_name_ = ":" + number;

    // The handler applies to the whole process, so several sessions share it and last_x_error. It
    // is in place before the connection opens, so no request of this session meets the default
    // handler.
    XSetErrorHandler(record_x_error);
    display_ = XOpenDisplay(display_name_.c_str());
    if (!display_) {
        stop();
        return fail("cannot connect to " + display_name_);
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        stop();
        return fail("the server has no XTest extension");
    }
    step("X server " + display_name_ + " at depth " + std::to_string(depth_));
    return true;
}

// Starts openbox and returns without waiting for it to be ready, which start_window_manager does.
// Success here means that the fork worked; a program that cannot be run shows later as a window
// manager that never appears.
bool XSession::launch_window_manager() {
    if (!display_)
        return fail("not connected");
    if (window_manager_pid_ > 0)
        return fail("a window manager is already started");
    const std::string display_variable = "DISPLAY=" + display_name_;
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (null_fd >= 0) {
            dup2(null_fd, 0);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        // openbox gets just these two variables, so the settings of whoever runs the tests do not
        // reach it. execvpe searches the PATH of the calling process; the one given here is what
        // openbox itself sees.
        char* const argv[] = {const_cast<char*>("openbox"), nullptr};
        char* const envp[] = {const_cast<char*>(display_variable.c_str()),
                              const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        execvpe("openbox", argv, envp);
        _exit(127);
    }
    if (null_fd >= 0)
        close(null_fd);
    if (pid < 0)
        return fail(errno_text("fork"));
    window_manager_pid_ = pid;
    return true;
}

// Waits in two stages, first for the announcement on the root window and then for a window to be
// framed. Each has the full timeout, so the call can take up to twice as long.
bool XSession::start_window_manager(std::chrono::milliseconds timeout) {
    if (!launch_window_manager())
        return false;
    // False creates the atom when it does not exist yet, so this works even before openbox has
    // mentioned it.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managing = wait_until(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // For a missing property the call still succeeds, but with type None and a count of 0.
            // The type and count checks are what tell that the property is there.
            const bool found =
                XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                type == XA_WINDOW && count == 1;
            if (data)
                XFree(data);
            return found;
        },
        timeout);
    if (!managing)
        return fail("openbox never took the root window");
    // It announces itself before it takes over the mapping of windows, and a window mapped
    // in between is never framed: map one of ours, again and again, until it is framed.
    const Window root = DefaultRootWindow(display_);
    const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
    // Set in the past so that the first pass maps the probe at once.
    auto last_map = Clock::now() - 1s;
    const bool framing = wait_until(
        [&] {
            // The condition is looked at every 10 ms or so, but a new mapping is tried just four
            // times a second, which leaves openbox time to react to the last one. Unmapping first
            // is needed because mapping a mapped window has no effect.
            if (Clock::now() - last_map >= 250ms) {
                XUnmapWindow(display_, probe);
                XMapWindow(display_, probe);
                XFlush(display_);
                last_map = Clock::now();
            }
            Window root_return = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, probe, &root_return, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            // A window manager frames a window by giving it a new parent, so a parent other than
            // the root is the sign waited for.
            return parent != root;
        },
        timeout);
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    if (!framing) {
        // openbox got as far as announcing itself, so this tells one that has ended since from one
        // that still runs but frames nothing.
        int wait_status = 0;
        const bool ended = waitpid(window_manager_pid_, &wait_status, WNOHANG) > 0;
        return fail(ended ? "openbox ended: " + describe(to_exit_status(wait_status))
                          : "openbox never framed a window");
    }
    return true;
}

// Simulates a crash of the server under a running game. The window manager's process and the log
// file are left for stop().
bool XSession::kill_server() {
    if (server_pid_ <= 0)
        return fail("no server to kill");
    window_ = 0;
    // Closed before the kill: once Xlib finds its connection broken, its I/O error handler ends
    // the whole process by default.
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    kill(server_pid_, SIGKILL);
    int wait_status = 0;
    waitpid(server_pid_, &wait_status, 0);
    server_pid_ = -1;
    return true;
}

void XSession::set_colour_conversion(const std::vector<unsigned long>& shown_as) {
    // The input maps a 5-6-5 colour, the index, to the pixel the screen shows for it; the table
    // stores the reverse. Where two colours share a pixel, try_emplace keeps the lower one: if
    // colours 3 and 4 both show as pixel 7, then 7 reads back as 3.
    colours_.clear();
    for (size_t c = 0; c < shown_as.size(); ++c)
        colours_.try_emplace(shown_as[c], static_cast<uint16_t>(c));
}

// Like find_game_window but without the look at the background, so it suits a window that shows
// something else. It leaves game_pid_ as it is, so a later failure gives no report on this
// process.
bool XSession::find_window_of(pid_t pid, std::chrono::milliseconds timeout) {
    if (!display_)
        return fail("not connected");
    window_ = 0;
    int event_base, error_base;
    // Without the extension window_owner could name no owner, and the search would run into a
    // misleading timeout.
    if (!XResQueryExtension(display_, &event_base, &error_base))
        return fail("the server has no X-Resource extension to tell whose window is whose");
    const bool found = wait_until(
        [&] {
            std::vector<Window> candidates;
            find_windows_below(display_, DefaultRootWindow(display_), pid, WINDOW_WIDTH * scale_,
                               WINDOW_HEIGHT * scale_, candidates);
            // With several matches the first in depth-first order is taken.
            window_ = candidates.empty() ? 0 : candidates.front();
            return window_ != 0;
        },
        timeout);
    if (!found)
        return fail("no viewable " + std::to_string(WINDOW_WIDTH * scale_) + " x " +
                    std::to_string(WINDOW_HEIGHT * scale_) + " window of process " +
                    std::to_string(pid));
    return true;
}

// The window at its full scaled size, row by row, as the screen's own pixel values without any
// conversion. Empty when there is no window or it cannot be read.
std::vector<unsigned long> XSession::grab_raw() {
    if (!display_ || window_ == 0)
        return {};
    last_x_error = 0;
    const int width = WINDOW_WIDTH * scale_, height = WINDOW_HEIGHT * scale_;
    // The server refuses this with an error when the window is not viewable or lies partly off the
    // screen. record_x_error takes the error and the call returns null.
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// Ends things in the order in which they depend on each other: the window manager, this
// connection, the server, and then the log that the server writes. What has been dealt with is
// marked as such, so the destructor may call this again after an explicit stop.
void XSession::stop() {
    stop_process(window_manager_pid_);
    window_ = 0;
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    stop_process(server_pid_);
    if (!log_path_.empty()) {
        unlink(log_path_.c_str());
        log_path_.clear();
    }
}

bool XSession::find_game_window(pid_t game_pid, std::chrono::milliseconds timeout) {
    if (!display_)
        return fail("not connected");
    window_ = 0;
    // From here on fail() also reports whether this process is still answering.
    game_pid_ = game_pid;
    int event_base, error_base;
    if (!XResQueryExtension(display_, &event_base, &error_base))
        return fail("the server has no X-Resource extension to tell whose window is whose");
    // Holds the reason the latest look failed, so a timeout says whether there was no window, an
    // unreadable one or one with the wrong contents.
    std::string seen = "no viewable " + std::to_string(WINDOW_WIDTH * scale_) + " x " +
                       std::to_string(WINDOW_HEIGHT * scale_) + " window of the game";
    const bool found = wait_until(
        [&] {
            // Looked for anew every time: a window that is not the game's, or not yet
            // showing the game screen, is never kept.
            std::vector<Window> candidates;
            find_windows_below(display_, DefaultRootWindow(display_), game_pid,
                               WINDOW_WIDTH * scale_, WINDOW_HEIGHT * scale_, candidates);
            for (const Window candidate : candidates) {
                // grab() reads from window_, so the candidate goes there before the check. It
                // stays only if the check passes; otherwise window_ is 0 again at the end of the
                // look.
                window_ = candidate;
                const Picture picture = grab();
                if (!picture.empty() &&
                    mismatches(picture, START_SCREEN_BACKGROUND).size() <= CURSOR_COVERS_AT_MOST)
                    return true;
                seen = picture.empty() ? "the game's window cannot be read"
                                       : "the game's window does not show the background yet:\n" +
                                             joined(mismatches(picture, START_SCREEN_BACKGROUND));
            }
            window_ = 0;
            return false;
        },
        timeout);
    if (!found)
        return fail("the game's window never showed its screen: " + seen);
    step("the game's window shows its screen");
    return true;
}

// A destroyed window makes the request fail, which counts as not viewable. IsViewable also needs
// the windows above it to be mapped, so a window inside an unmapped frame is not viewable.
bool XSession::game_window_viewable() {
    if (!display_ || window_ == 0)
        return false;
    XWindowAttributes attributes;
    last_x_error = 0;
    const Status ok = XGetWindowAttributes(display_, window_, &attributes);
    return ok && last_x_error == 0 && attributes.map_state == IsViewable;
}

// Where the window's top-left pixel lies on the screen. It is asked of the server for each move
// and not remembered, because a window manager may place the window in a frame or move it.
bool XSession::window_origin(int& root_x, int& root_y) {
    if (!display_ || window_ == 0)
        return false;
    Window child;
    last_x_error = 0;
    const Bool ok = XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0,
                                          &root_x, &root_y, &child);
    return ok && last_x_error == 0;
}

// Takes a rectangle in game pixels, whatever the scale. One that reaches beyond the window is
// refused with an empty picture and not clipped, so a caller never gets fewer pixels than it asked
// for.
Picture XSession::grab(int x, int y, int width, int height) {
    if (!display_ || window_ == 0 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > WINDOW_WIDTH || y + height > WINDOW_HEIGHT)
        return {};
    last_x_error = 0;
    // At scale 2 a width of 800 needs an image 1599 pixels wide, because the first pixel of the
    // last block is number 1598.
    const int k = scale_;
    // At a larger scale only the top-left pixel of each block is read: the last block's
    // first pixel is as far as the image needs to go.
    XImage* image =
        XGetImage(display_, window_, x * k, y * k, static_cast<unsigned>((width - 1) * k + 1),
                  static_cast<unsigned>((height - 1) * k + 1), AllPlanes, ZPixmap);
    if (!image)
        return {};
    Picture picture = picture_from_image(image, x, y, width, height, colours_, k);
    XDestroyImage(image);
    return picture;
}

// The whole window at its scaled size with 8 bits per component, made from the screen's masks
// alone and not from the table of set_colour_conversion. On a 5-6-5 screen, pixel 0x43D4 becomes
// 0x4279A5.
RgbPicture XSession::grab_rgb() {
    const std::vector<unsigned long> raw = grab_raw();
    XWindowAttributes attributes;
    if (raw.empty() || !XGetWindowAttributes(display_, window_, &attributes))
        return {};
    const Visual* visual = attributes.visual;
    RgbPicture picture;
    picture.width = WINDOW_WIDTH * scale_;
    picture.height = WINDOW_HEIGHT * scale_;
    picture.pixels.reserve(raw.size());
    for (const unsigned long p : raw)
        picture.pixels.push_back(static_cast<uint32_t>(component(p, visual->red_mask, 8)) << 16 |
                                 component(p, visual->green_mask, 8) << 8 |
                                 component(p, visual->blue_mask, 8));
    return picture;
}

std::optional<uint16_t> XSession::pixel(int x, int y) {
    const Picture picture = grab(x, y, 1, 1);
    if (picture.empty())
        return std::nullopt;
    return picture.pixels[0];
}

// Returns the differences of the last look, so an empty list means success. That says as much as
// the result of wait_until, which is therefore not used.
std::vector<std::string> XSession::wait_for_pixels(const std::vector<ExpectedPixel>& expected,
                                                   std::chrono::milliseconds timeout) {
    std::vector<std::string> wrong;
    wait_until(
        [&] {
            wrong = mismatches(grab(), expected);
            return wrong.empty();
        },
        timeout);
    return wrong;
}

// Works in screen pixels without the scale and reads the root window, so frames and other windows
// in the rectangle appear in the picture. A rectangle that leaves the screen gives an empty
// picture.
Picture XSession::grab_screen(int x, int y, int width, int height) {
    if (!display_ || width <= 0 || height <= 0)
        return {};
    last_x_error = 0;
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    Picture picture = picture_from_image(image, x, y, width, height, colours_);
    XDestroyImage(image);
    return picture;
}

// Goes to the top-left pixel of the block for game pixel (x, y): with the window at (100, 50) and
// scale 2, the point (10, 20) is (120, 90) on the screen. On return the server has handled the
// move, but the game may not have; point_at waits for that.
bool XSession::move_pointer(int x, int y) {
    int root_x, root_y;
    if (!window_origin(root_x, root_y))
        return false;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x + x * scale_,
                         root_y + y * scale_, CurrentTime);
    XSync(display_, False);
    return true;
}

// The origin is asked once and the moves go out together with a single sync at the end, so the
// points follow each other without a pause.
bool XSession::move_pointer_through(const std::vector<std::pair<int, int>>& points) {
    int root_x, root_y;
    if (!window_origin(root_x, root_y))
        return false;
    for (const auto& [x, y] : points)
        XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x + x * scale_,
                             root_y + y * scale_, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XSession::move_pointer_by(int dx, int dy) {
    if (!display_)
        return false;
    // The server leaves a step of up to its threshold (4 pixels unless set otherwise) as it
    // is; a longer one it may speed up.
    constexpr int STEP = 2;
    // Both axes advance together until each has used up its distance: (5, -3) is sent as (2, -2),
    // (2, -1) and (1, 0).
    while (dx != 0 || dy != 0) {
        const int sx = std::clamp(dx, -STEP, STEP), sy = std::clamp(dy, -STEP, STEP);
        XTestFakeRelativeMotionEvent(display_, sx, sy, CurrentTime);
        dx -= sx;
        dy -= sy;
    }
    XSync(display_, False);
    return true;
}

std::optional<std::pair<int, int>> XSession::pointer_on_screen() {
    if (!display_)
        return std::nullopt;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x,
                       &y, &buttons))
        return std::nullopt;
    return std::pair{root_x, root_y};
}

bool XSession::move_pointer_on_screen(int root_x, int root_y) {
    if (!display_)
        return false;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XSync(display_, False);
    return true;
}

// The reverse of move_pointer: where the pointer stands in game pixels, or nothing when it is
// outside the window. At scale 2 the window's columns 20 and 21 both give 10.
std::optional<std::pair<int, int>> XSession::pointer_position() {
    if (!display_ || window_ == 0)
        return std::nullopt;
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    last_x_error = 0;
    if (!XQueryPointer(display_, window_, &root, &child, &root_x, &root_y, &x, &y, &buttons) ||
        last_x_error != 0)
        return std::nullopt;
    const int k = scale_;
    // Tested before the division, which rounds towards zero: -1 / 2 is 0, so a pointer just left
    // of the window would pass for one at its edge.
    if (x < 0 || y < 0 || x >= WINDOW_WIDTH * k || y >= WINDOW_HEIGHT * k)
        return std::nullopt;
    return std::pair{x / k, y / k};
}

std::optional<CursorImage> XSession::cursor_image() {
    if (!display_)
        return std::nullopt;
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (image == nullptr)
        return std::nullopt;
    CursorImage cursor;
    cursor.width = image->width;
    cursor.height = image->height;
    cursor.hot_x = image->xhot;
    cursor.hot_y = image->yhot;
    // Xlib hands each 32-bit pixel over in an unsigned long.
    for (size_t i = 0; i < static_cast<size_t>(image->width) * image->height; ++i)
        cursor.argb.push_back(static_cast<uint32_t>(image->pixels[i]));
    XFree(image);
    return cursor;
}

// The pointer can show in two ways. Either the server's cursor has something visible, and then its
// position is enough, or that cursor is blank and the arrow must be found in the game's own
// picture.
bool XSession::shows_pointer_at(int x, int y) {
    if (pointer_position() != std::pair{x, y})
        return false;
    const std::optional<CursorImage> cursor = cursor_image();
    if (!cursor)
        return false;
    return !cursor->blank() || shows_cursor(grab(), x, y);
}

// Replaces the RESOURCE_MANAGER property on the root window, the one xrdb sets. Xlib clients
// usually read it when they connect, so it should be set before the game starts.
bool XSession::set_resources(const std::string& resources) {
    if (!display_)
        return false;
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display_, False);
    return true;
}

// Moves the pointer, looks for a short while whether the game shows it there, and otherwise nudges
// it aside and tries again until the timeout. The nudge goes left, except at x = 0, where left
// would leave the window.
bool XSession::point_at(int x, int y, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const int away_x = x > 0 ? x - 1 : x + 1; // a nudge for a move the game did not take in
    for (;;) {
        if (!move_pointer(x, y))
            return fail("cannot move the pointer: no game window");
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Near the deadline the remaining time is the shorter of the two. It may even be negative,
        // and wait_until still looks once then.
        const std::chrono::milliseconds look =
            std::min<std::chrono::milliseconds>(CURSOR_LOOK_TIME, left);
        if (wait_until([&] { return shows_pointer_at(x, y); }, look)) {
            step("the game's pointer shows at (" + std::to_string(x) + ", " + std::to_string(y) +
                 ")");
            return true;
        }
        if (Clock::now() >= deadline)
            return fail("the game's pointer never showed at (" + std::to_string(x) + ", " +
                        std::to_string(y) + ")");
        // A move to where the pointer already stands causes no motion event, so trying again needs
        // this step to one side first.
        move_pointer(away_x, y);
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// The press is sent once the game shows the pointer at the spot, so it cannot arrive before the
// game has taken in the move. click_at just pauses in between.
bool XSession::click_on(int x, int y, int button) {
    if (!point_at(x, y))
        return false;
    click(button);
    return true;
}

void XSession::fake_button(int button, bool down) {
    if (!display_)
        return;
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(display_, False);
    step(std::string(down ? "pressed" : "released") + " button " + std::to_string(button));
    // Keeps the press and the release of a click apart, so that a game which polls the button's
    // state has time to see it down.
    std::this_thread::sleep_for(HOLD_TIME);
}

void XSession::press_button(int button) {
    fake_button(button, true);
}

void XSession::release_button(int button) {
    fake_button(button, false);
}

void XSession::click(int button) {
    press_button(button);
    release_button(button);
}

bool XSession::click_at(int x, int y, int button) {
    if (!move_pointer(x, y))
        return false;
    std::this_thread::sleep_for(HOLD_TIME); // a person's pause between moving and clicking
    click(button);
    return true;
}

// Sends the key that carries the keysym, without Shift or AltGr. For a keysym on a higher level
// this types the symbol on the key's first level; type_keysym adds the modifiers. False when no
// key has the keysym.
bool XSession::fake_key(unsigned long keysym, bool down) {
    if (!display_)
        return false;
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
    step(std::string(down ? "pressed " : "released ") + key_name(keysym));
    std::this_thread::sleep_for(HOLD_TIME);
    return true;
}

bool XSession::press_key(unsigned long keysym) {
    return fake_key(keysym, true);
}

bool XSession::release_key(unsigned long keysym) {
    return fake_key(keysym, false);
}

bool XSession::tap_key(unsigned long keysym) {
    return press_key(keysym) && release_key(keysym);
}

// Both events go out together with no pause between them, which tests a game that looks at the
// state of the button and could miss so short a click.
void XSession::click_instantly(int button) {
    if (!display_)
        return;
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display_, False);
    step("clicked button " + std::to_string(button) + " instantly");
}

// The keyboard's counterpart of click_instantly. Like fake_key it adds no modifiers.
bool XSession::tap_key_instantly(unsigned long keysym) {
    if (!display_)
        return false;
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
    step("tapped " + key_name(keysym) + " instantly");
    return true;
}

// Finds the key and the level that give the keysym, then presses the modifiers, taps the key and
// releases the modifiers. False, with nothing sent, when the current layout cannot type it.
bool XSession::type_keysym(unsigned long keysym, bool instantly) {
    if (!display_)
        return false;
    // The server's mapping as it is now, not Xlib's copy of it.
    int first = 0, last = 0, per_key = 0;
    XDisplayKeycodes(display_, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_key);
    if (map == nullptr)
        return false;
    // The levels of the first group, in the core mapping's places: 1 and 2 (Shift), then 3
    // (AltGr) and 4 (Shift and AltGr); a keysym is typed on the first level that has it.
    const struct {
        int index;
        bool shift;
        bool level3;
    } levels[] = {{0, false, false}, {1, true, false}, {4, false, true}, {5, true, true}};
    // Keycodes start at 8, so 0 can stand for "not found". It also ends the search: the levels are
    // tried in order, so the way with the fewest modifiers wins. On a US layout 'A' is not on the
    // first level and is found on the second, with Shift.
    int code = 0;
    bool shifted = false, level3 = false;
    for (const auto& level : levels)
        for (int k = first; k <= last && code == 0 && level.index < per_key; ++k)
            if (map[(k - first) * per_key + level.index] == keysym) {
                code = k;
                shifted = level.shift;
                level3 = level.level3;
            }
    const auto key_with = [&](KeySym sym) {
        for (int k = first; k <= last; ++k)
            if (map[(k - first) * per_key] == sym)
                return k;
        return 0;
    };
    const int shift_code = key_with(XK_Shift_L);
    const int level3_code = key_with(XK_ISO_Level3_Shift);
    // Comes after the last use of key_with, which reads the map.
    XFree(map);
    // A modifier that is needed but has no key makes the call fail here, before any event, so no
    // wrong symbol is typed and no key stays down.
    if (code == 0 || (shifted && shift_code == 0) || (level3 && level3_code == 0))
        return false;
    const auto send = [&](int key, bool down) {
        XTestFakeKeyEvent(display_, static_cast<unsigned>(key), down ? True : False, CurrentTime);
        XSync(display_, False);
        if (!instantly)
            std::this_thread::sleep_for(HOLD_TIME);
    };
    // The modifiers go down before the key and come up after it in reverse order, so that the
    // key's own events carry them.
    if (shifted)
        send(shift_code, true);
    if (level3)
        send(level3_code, true);
    send(code, true);
    send(code, false);
    if (level3)
        send(level3_code, false);
    if (shifted)
        send(shift_code, false);
    step("typed " + key_name(keysym) + " (key " + std::to_string(code) +
         (shifted ? ", with Shift" : "") + (level3 ? ", with AltGr" : "") +
         (instantly ? ", instantly" : "") + ")");
    return true;
}

// Runs setxkbmap against this session's server and waits for it to finish. On return the server
// has the new layout, and type_keysym, which reads the mapping anew, works with it at once.
bool XSession::set_keyboard_layout(const std::string& layout) {
    if (display_name_.empty())
        return fail("no server to give a keyboard layout");
    std::vector<std::string> words = {"setxkbmap", "-display", display_name_, layout};
    std::vector<char*> argv;
    // The pointers lead into `words`, which must stay unchanged until the program has been
    // spawned.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "setxkbmap", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number and need not set errno, so errno_text would not fit
    // here.
    if (spawned != 0)
        return fail("cannot run setxkbmap (x11-xkb-utils): " + std::string(std::strerror(spawned)));
    int wait_status = 0;
    if (!reap_within(pid, DEFAULT_TIMEOUT, wait_status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &wait_status, 0);
        return fail("setxkbmap " + layout + " did not finish");
    }
    if (!WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0)
        return fail("setxkbmap " + layout + " failed");
    step("keyboard layout " + layout);
    return true;
}

// Asks politely, as a window manager does when its close button is clicked. The window is looked
// for from the root and not taken from window_, so this also works before the game's window has
// been recognised.
bool XSession::request_close() {
    if (!display_)
        return fail("not connected");
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    const Window window =
        find_closable_window(display_, DefaultRootWindow(display_), delete_window);
    if (window == 0)
        return fail("no window takes WM_DELETE_WINDOW");
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    last_x_error = 0;
    // With an empty event mask the event goes to the client that created the window, whatever it
    // has selected.
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    // A window that vanished in the meantime causes an error without a reply. This round trip
    // brings it in before last_x_error is read.
    XSync(display_, False);
    if (!sent || last_x_error != 0)
        return fail("cannot send WM_DELETE_WINDOW");
    return true;
}

// --- processes --------------------------------------------------------------------------

std::string describe(const ExitStatus& status) {
    if (status.exited)
        return "exited with status " + std::to_string(status.code);
    if (status.signalled)
        return std::string("killed by signal ") + std::to_string(status.signal) + " (" +
               strsignal(status.signal) + ")";
    return "ended in an unknown way";
}

// Takes one pass over /proc to learn who is whose child, then walks down from the ancestor, which
// is not in the result itself. It is a snapshot: a process whose parent has ended belongs to
// another parent and is no longer found.
std::vector<ProcessInfo> descendant_processes(pid_t ancestor) {
    std::multimap<pid_t, pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc)
        return {};
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Skips the entries that are no processes: "self" converts to 0, and a name that starts
        // with digits but goes on with something else leaves text at `end`.
        if (pid <= 0 || *end != '\0')
            continue;
        const std::string stat = read_whole_file("/proc/" + std::string(entry->d_name) + "/stat");
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long parent = 0;
        if (rest >> state >> parent)
            children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(pid));
    }
    closedir(proc);

    std::vector<ProcessInfo> found;
    // Processes whose children are still to be looked up. A process is added to the result before
    // its own children are, so parents come first.
    std::vector<pid_t> todo{ancestor};
    while (!todo.empty()) {
        const pid_t parent = todo.back();
        todo.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            ProcessInfo info;
            info.pid = it->second;
            info.parent = parent;
            const std::string cmdline =
                read_whole_file("/proc/" + std::to_string(info.pid) + "/cmdline");
            // The arguments are separated by null bytes: "gdb\0-p\0" gives "gdb" and "-p", and an
            // empty argument is kept as an empty string. A zombie has an empty command line and so
            // no arguments.
            size_t start = 0;
            while (start < cmdline.size()) {
                size_t end = cmdline.find('\0', start);
                if (end == std::string::npos)
                    end = cmdline.size();
                info.arguments.push_back(cmdline.substr(start, end - start));
                start = end + 1;
            }
            found.push_back(info);
            todo.push_back(info.pid);
        }
    }
    return found;
}

// CPU time in user and kernel mode of the whole process, over its threads, in clock ticks. The
// unit does not matter to unanswering_game_report, which just compares two readings.
std::optional<long long> cpu_time_ticks(pid_t pid) {
    const std::string stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ppid ... utime stime ...": utime and stime are the 14th and 15th
    // fields, the 12th and 13th after the name, which may hold spaces and parentheses.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(stat.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; fields.size() < 13 && rest >> field;)
        fields.push_back(field);
    if (fields.size() < 13 || fields[0] == "Z" || fields[0] == "X")
        return std::nullopt; // gone, or a zombie waiting to be reaped
    // fields[0] is the state, field 3 of the line, so a field's index is its number less 3: 14 and
    // 15 become 11 and 12.
    return std::stoll(fields[11]) + std::stoll(fields[12]);
}

namespace {

// Falls back to the usual system folders when PATH is not set. An empty entry, which a shell reads
// as the current folder, is skipped.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The function of one frame of a gdb backtrace line ("#3  0x... in name (args) ..." or
// "#4  name (args) ...").
std::string frame_function(const std::string& line) {
    // "#3  0x00007f12 in poll (fds=...)" and "#3  poll (fds=...)" both give "poll". Cutting at the
    // parenthesis turns a C++ name printed as "Foo::bar(int)" into "Foo::bar".
    std::istringstream words(line);
    std::string number, word;
    words >> number >> word;
    if (word.rfind("0x", 0) == 0)
        words >> word >> word; // the address, then "in"
    const size_t paren = word.find('(');
    return paren == std::string::npos ? word : word.substr(0, paren);
}

// Attaches gdb to `pid` for a backtrace of every thread; one line per thread, innermost
// call first. Empty when gdb cannot be run or says nothing.
std::string thread_stacks(pid_t pid) {
    // A file and not a pipe: gdb can write any amount without blocking while this process just
    // waits for it to end.
    char out_template[] = "/tmp/kalevrin-gdb-XXXXXX";
    const int out_fd = mkstemp(out_template);
    if (out_fd < 0)
        return "";
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    const std::string pid_text = std::to_string(pid);
    const pid_t gdb = fork();
    if (gdb == 0) {
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(null_fd, 2);
        // -nx leaves out start-up files that could change the output. -batch makes gdb quit after
        // the commands, and on quitting it detaches, so the process goes on. The backtraces stop
        // at 16 frames.
        execlp("gdb", "gdb", "-nx", "-batch", "-p", pid_text.c_str(), "-ex", "set pagination off",
               "-ex", "thread apply all bt 16", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out_fd);
    if (null_fd >= 0)
        close(null_fd);
    int wait_status = 0;
    if (gdb > 0 && !reap_within(gdb, GDB_TIMEOUT, wait_status)) {
        kill(gdb, SIGKILL);
        waitpid(gdb, &wait_status, 0);
    }
    std::istringstream lines(read_whole_file(out_template));
    unlink(out_template);

    std::string stacks, current;
    for (std::string line; std::getline(lines, line);) {
        // A heading such as "Thread 2 (Thread 0x7f...)" starts a new entry, cut at the space after
        // the number. Frames before the first heading, such as the one gdb prints on attaching,
        // belong to no entry and are dropped.
        if (line.rfind("Thread ", 0) == 0) {
            if (!current.empty())
                stacks += current + "\n";
            current = "  " + line.substr(0, line.find(' ', 7)) + ":";
        } else if (line.rfind("#", 0) == 0 && !current.empty()) {
            // The entry grows into a line like "Thread 2: poll < wait < run", with the innermost
            // call first.
            current += (current.back() == ':' ? " " : " < ") + frame_function(line);
        }
    }
    if (!current.empty())
        stacks += current + "\n";
    return stacks;
}

} // namespace

// Compares the CPU time before and after a pause. An empty text means that the process did some
// work; otherwise the text says that it has ended or where its threads wait. For a live process
// the call takes at least the length of the pause.
std::string unanswering_game_report(pid_t pid) {
    const std::string game = "the game (pid " + std::to_string(pid) + ")";
    const std::optional<long long> before = cpu_time_ticks(pid);
    if (!before)
        return game + " has ended";
    std::this_thread::sleep_for(SILENCE_TIME);
    const std::optional<long long> after = cpu_time_ticks(pid);
    if (!after)
        return game + " has ended";
    if (*after > *before)
        return "";
    std::string report = game + " is not answering: it spent no CPU time in " +
                         std::to_string(SILENCE_TIME.count()) + " s, every thread is waiting";
    if (!on_path("gdb"))
        return report + " (no gdb on the PATH to tell where)";
    const std::string stacks = thread_stacks(pid);
    if (stacks.empty())
        return report + " (gdb could not tell where)";
    return report + "; its threads wait in (innermost call first):\n" + stacks;
}

// Tells whether the folder lies on a tmpfs. A folder that does not exist or cannot be examined
// gives false.
bool on_memory_file_system(const std::string& folder) {
    struct statfs about {};
    return statfs(folder.c_str(), &about) == 0 && about.f_type == TMPFS_MAGIC;
}

GameProcess::GameProcess() : GameProcess("/tmp") {}

GameProcess::GameProcess(const std::string& parent) {
    // mkdtemp writes the final name into this string, so it has to be a modifiable copy.
    std::string base_template = parent + "/kalevrin-e2e-XXXXXX";
    if (!mkdtemp(base_template.data())) {
        fail(errno_text("mkdtemp"));
        return;
    }
    // Set only once the folder exists. While it is empty the destructor removes nothing, and
    // start() refuses because work_dir_ is empty too.
    base_dir_ = base_template;
    // The game runs one level below, so the output files that start() puts in base_dir_ do not
    // appear among the files it sees.
    work_dir_ = base_dir_ + "/work";
    if (mkdir(work_dir_.c_str(), 0700) != 0)
        fail(errno_text("mkdir"));
}

GameProcess::~GameProcess() {
    // The report has to come before kill_now, as it needs a live process. It is made only for a
    // test that has already failed, since it costs a pause of seconds.
    if (::testing::Test::HasFailure() && running()) {
        const std::string problem = unanswering_game_report(pid_);
        if (!problem.empty())
            ADD_FAILURE() << problem;
    }
    kill_now();
    if (!base_dir_.empty()) {
        // Errors are dropped, since a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(base_dir_, ignored);
    }
}

bool GameProcess::fail(const std::string& message) {
    error_ = message;
    return false;
}

bool GameProcess::copy_datafile() {
    std::error_code ec;
    std::filesystem::copy_file(LORVENK_DAT_PATH, work_dir_ + "/lorvenk.dat",
                               std::filesystem::copy_options::overwrite_existing, ec);
    // The message joins LORVENK_DAT_PATH to the text beside it at compile time, so the macro has
    // to be a string literal.
    if (ec)
        return fail("copying " LORVENK_DAT_PATH ": " + ec.message());
    return true;
}

bool GameProcess::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(work_dir_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because data still in the buffer is written only now, and a full
    // disk would show no earlier.
    out.close();
    if (!out)
        return fail("cannot write " + name);
    return true;
}

bool GameProcess::file_exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(work_dir_ + "/" + name, ec);
}

// An empty file gives an empty vector, and a file that cannot be opened gives no value, so the two
// can be told apart.
std::optional<std::vector<uint8_t>> GameProcess::read_file(const std::string& name) const {
    std::ifstream in(work_dir_ + "/" + name, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

bool GameProcess::start(const std::string& display) {
    return start(display, LaunchOptions{});
}

// Prepares files, arguments and environment, forks, and sets up limits, user and signals in the
// child before execve. True means that the fork worked: a step that fails in the child ends it
// with status 127, which wait_exit then shows.
bool GameProcess::start(const std::string& display, const LaunchOptions& options) {
    if (pid_ > 0)
        return fail("already started");
    if (work_dir_.empty())
        return fail("no working directory: " + error_);

    // Files rather than pipes, so the game cannot block on output that nobody reads, and the text
    // can be read at any time.
    const int out_fd =
        open((base_dir_ + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err_fd =
        open((base_dir_ + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out_fd < 0 || err_fd < 0 || null_fd < 0) {
        for (int fd : {out_fd, err_fd, null_fd})
            if (fd >= 0)
                close(fd);
        return fail(errno_text("open"));
    }

    CStrings arguments;
    // The first argument is also the path given to execve, which does not search the PATH, so a
    // bare program name is not looked up there.
    arguments.strings = {options.program.empty() ? std::string(KALEVRIN_EXE) : options.program};
    arguments.strings.insert(arguments.strings.end(), options.arguments.begin(),
                             options.arguments.end());
    CStrings environment;
    if (!display.empty())
        environment.strings.push_back("DISPLAY=" + display);
    // A given environment replaces HOME and PATH below, but DISPLAY is still set from the other
    // parameter.
    if (options.environment) {
        environment.strings.insert(environment.strings.end(), options.environment->begin(),
                                   options.environment->end());
    } else {
        // Keeps the game away from the settings in the real home folder.
        environment.strings.push_back("HOME=" + work_dir_);
        environment.strings.push_back("PATH=" + path_);
    }
    char** argv = arguments.get();
    char** envp = environment.get();
    const char* directory = work_dir_.c_str();
    const bool switch_user = options.user.has_value();
    const bool ignore_interrupt = options.ignore_interrupt;
    const uid_t user = options.user.value_or(0);
    const std::vector<std::pair<int, rlim_t>>& limits = options.limits;
    const std::vector<std::pair<int, rlim_t>>& soft_limits = options.soft_limits;
    // Writing past the file size limit raises SIGXFSZ, which ends a process by default. With the
    // signal ignored the write fails with EFBIG instead, and the game's own handling of the error
    // can be tested.
    const bool ignore_file_size_signal = std::any_of(
        soft_limits.begin(), soft_limits.end(),
        [](const std::pair<int, rlim_t>& limit) { return limit.first == RLIMIT_FSIZE; });

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on. Its own process group, so that
        // whatever it starts can be ended with it; and it goes when the test goes.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(directory) != 0)
            _exit(127);
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        // The group gets the same number as the user.
        if (switch_user && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(127);
        for (const auto& [resource, limit] : limits) {
            // Sets the soft and the hard limit alike, so an unprivileged game cannot raise it
            // again.
            const rlimit both{limit, limit};
            if (setrlimit(resource, &both) != 0)
                _exit(127);
        }
        for (const auto& [resource, limit] : soft_limits) {
            // The hard limit is read first and kept, so set_soft_limit can raise the soft one
            // again while the game runs.
            rlimit current{};
            if (getrlimit(resource, &current) != 0)
                _exit(127);
            current.rlim_cur = limit;
            if (setrlimit(resource, &current) != 0)
                _exit(127);
        }
        if (ignore_file_size_signal)
            signal(SIGXFSZ, SIG_IGN); // kept across execve
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // Under a descriptor limit the game starts as from a shell, with only these three:
        // whatever the test runner left open would count against the limit.
        if (!limits.empty())
            close_range(3, ~0U, 0);
        // The default is set explicitly, since an ignored signal is inherited: tests run as a
        // background job of a shell script may have SIGINT ignored and would pass that on.
        if (ignore_interrupt)
            signal(SIGINT, SIG_IGN); // kept across execve
        else
            signal(SIGINT, SIG_DFL);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    close(out_fd);
    close(err_fd);
    close(null_fd);
    if (pid < 0)
        return fail(errno_text("fork"));
    setpgid(pid, pid); // also here, so that it holds before either side goes on
    // Kept after the game has ended, so an object starts one game and a further start() is
    // refused.
    pid_ = pid;
    step("the game started, pid " + std::to_string(pid));
    return true;
}

// Changes a limit of the game while it runs. The hard limit is read first and written back as it
// was, because prlimit sets both at once.
bool GameProcess::set_soft_limit(int resource, rlim_t limit) {
    rlimit current{};
    if (pid_ <= 0 ||
        prlimit(pid_, static_cast<__rlimit_resource>(resource), nullptr, &current) != 0)
        return fail(errno_text("prlimit"));
    current.rlim_cur = limit;
    if (prlimit(pid_, static_cast<__rlimit_resource>(resource), &current, nullptr) != 0)
        return fail(errno_text("prlimit"));
    step("the game's limit " + std::to_string(resource) + " set to " + std::to_string(limit));
    return true;
}

// Also collects the exit status if the game has just ended. The kernel hands that out once, so it
// is kept in exit_status_, which wait_exit and kill_now look at before they wait themselves.
bool GameProcess::running() {
    if (pid_ <= 0 || exit_status_)
        return false;
    int wait_status;
    if (waitpid(pid_, &wait_status, WNOHANG) == pid_) {
        exit_status_ = to_exit_status(wait_status);
        return false;
    }
    return true;
}

// No value when the game was not started or is still running after the timeout; it is left running
// then. Once the status is known, further calls return it at once.
std::optional<ExitStatus> GameProcess::wait_exit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0)
        return std::nullopt;
    if (!exit_status_) {
        int wait_status;
        if (reap_within(pid_, timeout, wait_status)) {
            exit_status_ = to_exit_status(wait_status);
            step("the game " + describe(*exit_status_));
        }
    }
    return exit_status_;
}

bool GameProcess::freeze() {
    if (pid_ <= 0 || exit_status_)
        return fail("no game to stop");
    // kill returns before the threads have stopped, so the loop below waits until they have.
    if (kill(pid_, SIGSTOP) != 0)
        return fail(errno_text("kill SIGSTOP"));
    // Stopped once every thread shows the state T (stopped) or t (traced).
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    // Looks at the threads one by one, because the process's own stat file shows the state of the
    // main thread alone.
    const bool stopped = wait_until([&] {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            const std::string stat = read_whole_file(task.path().string() + "/stat");
            const size_t end_of_name = stat.rfind(')');
            if (end_of_name == std::string::npos || end_of_name + 2 >= stat.size())
                return false;
            // The state follows the closing parenthesis and a space: in "7 (game) T 1" it is the
            // T.
            const char state = stat[end_of_name + 2];
            if (state != 'T' && state != 't')
                return false;
        }
        // If the folder cannot be read, the loop has nothing to go through. Without this check a
        // process that has vanished would pass for a stopped one.
        return !error;
    });
    if (!stopped)
        return fail("the game did not stop on SIGSTOP");
    step("the game is stopped");
    return true;
}

// Undoes freeze(). It does not wait until the threads run again.
bool GameProcess::thaw() {
    if (pid_ <= 0 || exit_status_)
        return fail("no game to continue");
    if (kill(pid_, SIGCONT) != 0)
        return fail(errno_text("kill SIGCONT"));
    step("the game continues");
    return true;
}

void GameProcess::kill_now() {
    if (pid_ <= 0 || exit_status_)
        return;
    // Listed before the kill: once the game is dead its children belong to another parent and
    // could not be traced back to it.
    const std::vector<ProcessInfo> started = descendants();
    kill(-pid_, SIGKILL); // the game's process group
    // Reaches the processes that have left the game's group, for instance by starting a session of
    // their own.
    for (const ProcessInfo& process : started)
        kill(process.pid, SIGKILL);
    int wait_status;
    if (waitpid(pid_, &wait_status, 0) == pid_)
        exit_status_ = to_exit_status(wait_status);
}

// What has been written so far, so this can be called while the game runs. Text that the game
// still holds in its own buffers is not there yet.
std::string GameProcess::stderr_text() const {
    return read_whole_file(base_dir_ + "/stderr.txt");
}

std::string GameProcess::stdout_text() const {
    return read_whole_file(base_dir_ + "/stdout.txt");
}

std::vector<ProcessInfo> GameProcess::descendants() const {
    if (pid_ <= 0)
        return {};
    return descendant_processes(pid_);
}

// Holds the key down until the game has ended or the timeout is over. No value can mean two
// things: the key could not be sent, or the game did not end in time.
std::optional<ExitStatus> quit_with_escape(XSession& x, GameProcess& game,
                                           std::chrono::milliseconds timeout) {
    if (!x.press_key(XK_Escape))
        return std::nullopt;
    const std::optional<ExitStatus> status = game.wait_exit(timeout);
    // The key is released even after a timeout, so that it is not still down for whatever uses the
    // same server next.
    x.release_key(XK_Escape);
    return status;
}

} // namespace e2e
