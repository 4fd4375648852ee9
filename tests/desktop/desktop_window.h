// Shared by the desktop tests: the window tree as a window manager leaves it, the library's
// colours on a depth-24 server, a stand-in for a window manager that holds map requests, the
// game's screen seen from outside, and a program that keeps the disk busy.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "x_session.h"

struct _XDisplay;

namespace desktop {

// The window's parent; 0 when it cannot be asked.
unsigned long parent_of(_XDisplay* display, unsigned long window);
// The game's top-level window, which the window manager manages: the ancestor of the 800 x
// 600 picture (or the picture itself) just below the root or below the window manager's frame.
unsigned long client_of(_XDisplay* display, unsigned long window);
// Whether the window manager has framed the top-level `client` (its parent is not the root,
// the parent's is) and keeps its WM_STATE.
bool is_managed(_XDisplay* display, unsigned long client);
// A 32-bit CARDINAL property, each item as 32 bits; empty when there is none.
std::vector<unsigned long> cardinal_property(_XDisplay* display, unsigned long window,
                                             const char* name);
// A text property of one string (WM_CLIENT_MACHINE, ...); empty when there is none.
std::string text_property(_XDisplay* display, unsigned long window, const char* name);
// A top-level window of WM_CLASS `window_class` that asks for exactly 800 x 600 (the size
// hints the library sets just before it maps the window), mapped or not; 0 when there is none.
unsigned long window_asking_for_game_size(_XDisplay* display, const char* window_class);

// For each 5-6-5 colour, the pixel that a depth-24 server shows for it in the library's
// window; empty until read.
extern std::vector<unsigned long> colours_at_depth_24;
// Reads colours_at_depth_24, once per test program, off a window of the library on `x`'s
// display that shows every colour (the colour probe), at picture scale 1 whatever `x`'s
// scale; no two colours may look the same. Fails the test (fatally) when it cannot.
void read_colour_conversion(e2e::XSession& x);

// A stand-in for a window manager that takes the root's redirection, so that every map
// request of a top-level window comes to it, and that maps a window itself only from its
// `honour_from`-th request on (0: never, a window manager that frames nothing). One that maps
// windows also gives them the size they ask for; one that never does leaves them as they are.
class MapRequestHolder {
  public:
    explicit MapRequestHolder(int honour_from = 0) : honour_from_(honour_from) {}
    ~MapRequestHolder();
    MapRequestHolder(const MapRequestHolder&) = delete;
    MapRequestHolder& operator=(const MapRequestHolder&) = delete;

    // Connects to the display and takes the redirection; false when another client has it.
    bool start(const std::string& display_name);
    // Takes the requests that came meanwhile, mapping those it honours; returns how many
    // came so far.
    int poll();

  private:
    int honour_from_;
    int requests_ = 0;
    _XDisplay* display_ = nullptr;
};

// The frame-rate line, the one part of the start screen that depends on timing, and the
// corner where the game draws its cursor for the parked pointer, in picture positions.
bool timing_dependent(int x, int y);

// Whether `window` (a full-window grab) shows the hall-of-fame panel: its face at two places
// that the rows and the buttons leave free.
bool hall_panel_shown(const e2e::Picture& window);

// Whether the game's first frame is whole on `x`'s window: its last line, the vsync line, is
// drawn (in English, as a fresh game speaks). The window shows the start screen's background
// as soon as the game has painted it, before the frame's status lines.
bool first_frame_drawn(e2e::XSession& x);

// Whether the window shows a board no larger than Easy's: the corner below the left of a
// Medium board, where the Medium board has cells, shows only the background.
bool shows_small_board(e2e::XSession& x);

// A shell loop that writes to the disk of `folder` without a pause (dd, synced to the disk),
// in its own process group, until it is stopped by its pid.
class DiskWriter {
  public:
    DiskWriter() = default;
    ~DiskWriter() { stop(); }
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    bool start(const std::string& folder);
    void stop();
    // Whether the loop has written a whole pass, so that the disk is as busy as it gets.
    bool writing() const;

  private:
    pid_t pid_ = -1;
    std::string folder_;
};

} // namespace desktop
