/*
 * Answers questions about the game's window from outside, through plain Xlib queries and grabs of
 * its pixels, and runs two helpers: a client that holds the root's redirection and a shell loop
 * that loads the disk. The queries take one look and return, so a caller that expects a change
 * asks again until it comes. Xlib's error handler is one per process and takes no user data, so
 * the handlers report through file-level variables and are swapped in just around the requests
 * they watch. Both helpers need a successful start() first; after that poll() must be called
 * repeatedly, since requests are answered nowhere else.
 */
#include "desktop_window.h"

#include "game_screen.h"

// Before Xlib, whose macros (None, Bool, Status) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "colour_probe.h"

namespace desktop {

namespace {

// Xlib's default error handler ends the process; a window may vanish between two requests.
int taken_error = 0;
int take_error(Display*, XErrorEvent* event) {
    taken_error = event->error_code;
    return 0;
}

// A window manager's first request fails when another client has the redirection.
bool redirect_refused = false;
int note_redirect_refused(Display*, XErrorEvent* event) {
    redirect_refused = event->error_code == BadAccess;
    return 0;
}

// The corner of the window below the left of a Medium board (side 10), where its lowest
// rows have cells and smaller boards leave the background.
constexpr int MEDIUM_CORNER_X = 300, MEDIUM_CORNER_Y = 440, MEDIUM_CORNER_SIZE = 40;
constexpr int BACKGROUND_X = 5, BACKGROUND_Y = 300; // never drawn over

// What each pass of the disk writer's loop writes.
constexpr int WRITE_MEGABYTES = 64;

} // namespace

// Asked about the root itself, this also gives 0, as the root has no parent. The list of children
// is not wanted, but XQueryTree allocates it and the caller has to free it.
Window parent_of(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

Window client_of(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    Window client = window;
    // Climbs until the next step up would reach the frame or the root. With root > frame > client
    // > picture, the picture's parent is the client, whose own parent is the frame, so it climbs
    // once; the client's parent lies just below the root, so it stops there. The limit of 8 bounds
    // the walk.
    for (int depth = 0; depth < 8; ++depth) {
        const Window parent = parent_of(display, client);
        if (parent == 0 || parent == root || parent_of(display, parent) == root)
            break;
        client = parent;
    }
    return client;
}

bool is_managed(Display* display, Window client) {
    const Window root = DefaultRootWindow(display);
    const Window frame = parent_of(display, client);
    if (frame == 0 || frame == root || parent_of(display, frame) != root)
        return false;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, with type None, so the type and the count have to
    // be checked as well.
    const bool found = XGetWindowProperty(display, client, state, 0, 2, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data) == Success &&
                       type != None && count > 0;
    if (data)
        XFree(data);
    return found;
}

std::vector<unsigned long> cardinal_property(Display* display, Window window, const char* name) {
    const Atom atom = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length is in 32-bit units, so up to 4 MiB are read and a longer property would be cut
    // there. A property of another type or format leaves the result empty.
    if (XGetWindowProperty(display, window, atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        // Xlib hands 32-bit items over as longs, sign-extended: keep the 32 bits.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.push_back(longs[i] & 0xFFFFFFFFul);
    }
    if (data)
        XFree(data);
    return values;
}

std::string text_property(Display* display, Window window, const char* name) {
    XTextProperty text{};
    std::string value;
    if (XGetTextProperty(display, window, &text, XInternAtom(display, name, False)) &&
        text.value != nullptr) {
        char** list = nullptr;
        int count = 0;
        // A property that splits into several strings gives an empty result, not its first string.
        if (XTextPropertyToStringList(&text, &list, &count) && count == 1)
            value = list[0];
        if (list)
            XFreeStringList(list);
        XFree(text.value);
    }
    return value;
}

// Only the root's direct children are looked at, so a client already moved into a frame is not
// among them. The first match ends the search.
Window window_asking_for_game_size(Display* display, const char* window_class) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XErrorHandler previous = XSetErrorHandler(take_error);
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            XClassHint hint{};
            if (!XGetClassHint(display, children[i], &hint))
                continue;
            // Compared before the hint's strings are freed below; `ours` keeps the answer.
            const bool ours = hint.res_class && std::string(hint.res_class) == window_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
            XSizeHints size{};
            long supplied = 0;
            // The minimum size means something only when PMinSize is set.
            if (ours && XGetWMNormalHints(display, children[i], &size, &supplied) &&
                (size.flags & PMinSize) && size.min_width == e2e::WINDOW_WIDTH &&
                size.min_height == e2e::WINDOW_HEIGHT)
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    // Errors of requests already sent must arrive while take_error is still in place.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

std::vector<unsigned long> colours_at_depth_24;

void read_colour_conversion(e2e::XSession& x) {
    if (!colours_at_depth_24.empty())
        return;
    e2e::GameProcess probe;
    e2e::LaunchOptions options;
    options.program = COLOUR_PROBE_EXE;
    ASSERT_TRUE(probe.start(x.display_name(), options)) << probe.error();
    // Waiting for the probe's end too saves the whole timeout when it fails early; the check of
    // running() below then tells the two outcomes apart.
    ASSERT_TRUE(e2e::wait_until([&] { return probe.file_exists("ready") || !probe.running(); }))
        << "the colour probe never drew its colours\n"
        << e2e::unanswering_game_report(probe.pid()) << probe.stderr_text();
    ASSERT_TRUE(probe.running()) << "the colour probe ended: " << probe.stderr_text();
    const int scale = x.picture_scale();
    x.set_picture_scale(1);
    ASSERT_TRUE(x.find_window_of(probe.pid())) << x.error();
    // Read until two looks agree: the server may still be taking the picture in.
    std::vector<unsigned long> window = x.grab_raw(), last;
    ASSERT_TRUE(e2e::wait_until([&] {
        last = window;
        window = x.grab_raw();
        return window == last;
    }));
    x.set_picture_scale(scale);
    // Two empty or short grabs would agree as well, so agreement alone does not prove a whole
    // picture.
    ASSERT_EQ(window.size(), 800u * 600u);
    std::vector<unsigned long> shown(COLOUR_PROBE_COLOURS);
    // The colours lie row by row from COLOUR_PROBE_TOP: colour COLOUR_PROBE_WIDTH is the first
    // pixel of the second row. The same width serves as the grab's stride, so the probe's rows
    // must span the window.
    for (int c = 0; c < COLOUR_PROBE_COLOURS; ++c)
        shown[c] = window[static_cast<size_t>(COLOUR_PROBE_TOP + c / COLOUR_PROBE_WIDTH) *
                              COLOUR_PROBE_WIDTH +
                          c % COLOUR_PROBE_WIDTH];
    // Sorted in a copy, because `shown` must stay indexed by colour. Equal pixels become
    // neighbours, and std::unique returns the end only when there are none.
    std::vector<unsigned long> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end())
        << "two 16-bit colours look the same at depth 24";
    // Set last, so a failed read leaves the table empty and the next call tries again.
    colours_at_depth_24 = shown;
}

// The first area stops at row 589: row 590 begins the vsync line that first_frame_drawn looks for.
// The second is the last 2 x 2 pixels of the picture.
bool timing_dependent(int x, int y) {
    return (x >= 720 && y >= 580 && y < 590) || (x >= 798 && y >= 598);
}

// Closing the connection also gives up the redirection, so another client can take it.
MapRequestHolder::~MapRequestHolder() {
    if (display_)
        XCloseDisplay(display_);
}

bool MapRequestHolder::start(const std::string& display_name) {
    display_ = XOpenDisplay(display_name.c_str());
    if (!display_)
        return false;
    redirect_refused = false;
    XErrorHandler previous = XSetErrorHandler(note_redirect_refused);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
    // XSelectInput is only buffered; the round trip brings any refusal in before the handler is
    // put back and the flag is read.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return !redirect_refused;
}

int MapRequestHolder::poll() {
    if (!display_)
        return requests_;
    // Never blocks: XNextEvent is called only when an event is waiting.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ConfigureRequest && honour_from_ > 0) {
            // One that maps windows lets them have the size they ask for, too.
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            // The mask drops the sibling and stacking bits, for which `changes` holds no values.
            XConfigureWindow(display_, request.window,
                             static_cast<unsigned int>(request.value_mask) &
                                 (CWX | CWY | CWWidth | CWHeight | CWBorderWidth),
                             &changes);
            XFlush(display_);
        }
        if (event.type != MapRequest)
            continue;
        ++requests_;
        // Requests are counted over all windows together: with honour_from 3, the first two stay
        // unmapped and the third and later ones are mapped. The holder's own XMapWindow is not
        // redirected back to it.
        if (honour_from_ > 0 && requests_ >= honour_from_) {
            XMapWindow(display_, event.xmaprequest.window);
            XFlush(display_);
        }
    }
    return requests_;
}

// The two places mirror each other about the picture's centre (400, 300), so a panel drawn only in
// part is less likely to pass.
bool hall_panel_shown(const e2e::Picture& window) {
    constexpr uint16_t PANEL_FACE = 0x0252;
    constexpr int PROBE_1_X = 160, PROBE_1_Y = 160, PROBE_2_X = 640, PROBE_2_Y = 440;
    return !window.empty() && window.at(PROBE_1_X, PROBE_1_Y) == PANEL_FACE &&
           window.at(PROBE_2_X, PROBE_2_Y) == PANEL_FACE;
}

bool first_frame_drawn(e2e::XSession& x) {
    constexpr int VSYNC_X = 720, VSYNC_Y = 590, VSYNC_WIDTH = 54, TEXT_FONT = 1;
    return e2e::shows(x.grab(),
                      e2e::text_pixels("vsync on ", VSYNC_X, VSYNC_Y, TEXT_FONT, VSYNC_WIDTH));
}

// The background is read off the window itself, and a failed read of either part gives false. A
// window of one plain colour passes too, so ask only once the game has drawn its screen.
bool shows_small_board(e2e::XSession& x) {
    const std::optional<uint16_t> background = x.pixel(BACKGROUND_X, BACKGROUND_Y);
    const e2e::Picture corner =
        x.grab(MEDIUM_CORNER_X, MEDIUM_CORNER_Y, MEDIUM_CORNER_SIZE, MEDIUM_CORNER_SIZE);
    return background && !corner.empty() &&
           std::all_of(corner.pixels.begin(), corner.pixels.end(),
                       [&](uint16_t p) { return p == *background; });
}

bool DiskWriter::start(const std::string& folder) {
    std::string pattern = folder + "/kalevrin-disk-writer-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    // Kept before the fork, so that stop() removes the folder even when the fork fails.
    folder_ = pattern;
    // Each pass truncates and rewrites the same file, so the load never takes more than 64 MiB of
    // space.
    const std::string script = "while :; do dd if=/dev/zero of='" + folder_ +
                               "/load' bs=1M count=" + std::to_string(WRITE_MEGABYTES) +
                               " conv=fsync status=none; done";
    const pid_t pid = fork();
    if (pid == 0) {
        // Parent and child both set the group, so it exists whichever runs first and stop() can
        // signal it.
        setpgid(0, 0);
        // Ends the shell if the test dies without calling stop(). A dd already running does not
        // inherit this, but no further pass follows it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and buffers copied from the
        // test.
        _exit(127);
    }
    if (pid < 0)
        return false;
    setpgid(pid, pid);
    pid_ = pid;
    return true;
}

// A whole pass is 64 << 20 = 67108864 bytes. The next pass truncates the file, so the answer can
// turn false again.
bool DiskWriter::writing() const {
    struct stat status {};
    return pid_ > 0 && stat((folder_ + "/load").c_str(), &status) == 0 &&
           status.st_size >= off_t{WRITE_MEGABYTES} << 20;
}

void DiskWriter::stop() {
    // The guard matters: with pid_ at -1, kill would be sent to process 1. Clearing both members
    // lets the destructor call this again after an explicit stop.
    if (pid_ > 0) {
        kill(-pid_, SIGKILL); // the shell and its dd
        int wait_status = 0;
        waitpid(pid_, &wait_status, 0);
        pid_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, as the destructor
        // comes through here.
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

} // namespace desktop
