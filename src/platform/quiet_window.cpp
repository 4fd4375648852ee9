#include "quiet_window.h"

#include <allegro.h>
#include <xalleg.h>

// The library's redraw of a rectangle of the window from its screen, under its X lock:
// exported by the library, declared in its internal header xwin.h, which it does not install.
extern "C" void _xwin_redraw_window(int x, int y, int w, int h);

namespace {

// In the place of the library's redrawer: the window is left as it is.
void leave_window(int, int, int, int) {}

// Every exposure of the library's two windows queued so far, taken off the queue.
void forget_exposures() {
    XEvent event;
    for (const Window window : {_xwin.window, _xwin.wm_window})
        if (window != None)
            while (XCheckTypedWindowEvent(_xwin.display, window, Expose, &event)) {
            }
}

} // namespace

int open_window_quietly(const std::function<int()>& open) {
    if (_xwin.display == nullptr || _xwin.window == None)
        return open();
    // The library reads its redrawer under its X lock (the input thread for an exposure,
    // drawing for the screen's updates), so it is changed under the lock too.
    XLOCK();
    XSetWindowBackgroundPixmap(_xwin.display, _xwin.window, None);
    if (_xwin.wm_window != None)
        XSetWindowBackgroundPixmap(_xwin.display, _xwin.wm_window, None);
    void (*const redrawer)(int, int, int, int) = _xwin_window_redrawer;
    _xwin_window_redrawer = leave_window;
    XUNLOCK();
    const int result = open();
    XLOCK();
    if (result == 0)
        forget_exposures(); // they reached the queue with the map, before the library returned
    _xwin_window_redrawer = redrawer;
    XUNLOCK();
    return result;
}

void show_library_screen() {
    if (_xwin.display != nullptr && screen != nullptr)
        _xwin_redraw_window(0, 0, SCREEN_W, SCREEN_H);
}
