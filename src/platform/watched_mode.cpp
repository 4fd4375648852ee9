#include "watched_mode.h"

#include <string>
#include <unistd.h>

#include <allegro.h>
#include <xalleg.h>

#include "platform/end_signals.h"
#include "platform/quiet_window.h"

namespace {

WindowWatch last_watch = WindowWatch::SHOWN;

// The watchdog's own connection to the display, opened the first time it is needed: in the
// normal case the window is up before the watchdog ever looks.
class OwnConnection {
  public:
    OwnConnection(const char* display_name, Window window)
        : display_name_(display_name), window_(window) {}
    ~OwnConnection() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    // Another map request, which a window manager that lost the first one takes.
    void map_again() {
        if (!open())
            return;
        XMapWindow(display_, window_);
        XFlush(display_);
    }

    // A MapNotify for the window, sent to the window itself: the library's connection, which
    // waits for just that, is the one client that listens to the window's structure, and its
    // wait ends with it.
    void release() {
        if (!open())
            return;
        XEvent event{};
        event.xmap.type = MapNotify;
        event.xmap.event = window_;
        event.xmap.window = window_;
        event.xmap.override_redirect = False;
        XSendEvent(display_, window_, False, StructureNotifyMask, &event);
        XFlush(display_);
    }

  private:
    bool open() {
        if (display_ == nullptr && !failed_) {
            display_ = XOpenDisplay(display_name_.c_str());
            failed_ = display_ == nullptr;
        }
        return display_ != nullptr;
    }

    std::string display_name_;
    Window window_;
    Display* display_ = nullptr;
    bool failed_ = false;
};

// A released wait that did not end: the library is stuck somewhere else. A window of the
// windowed mode leaves nothing of the display's to restore, so leaving at once is safe.
void leave_at_once(WindowWatch why) {
    _exit(why == WindowWatch::ENDED ? 0 : 1);
}

void (*last_resort)(WindowWatch) = leave_at_once;

// The window's map state, asked on the library's connection once its wait has ended.
bool window_shown(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(_xwin.display, window, &attributes) != 0 &&
           attributes.map_state != IsUnmapped;
}

} // namespace

int set_gfx_mode_watched(int card, int w, int h, int v_w, int v_h) {
    last_watch = WindowWatch::SHOWN;
    // The window and the display are the library's from allegro_init on, and stay so.
    const Window window = _xwin.wm_window;
    if (card != GFX_AUTODETECT_WINDOWED || _xwin.display == nullptr || window == None)
        return set_gfx_mode(card, w, h, v_w, v_h);

    OwnConnection own(DisplayString(_xwin.display), window);
    const WindowWatchActions actions{[&own] { own.map_again(); }, [&own] { own.release(); },
                                     end_signal_received, last_resort};
    const int result = watch_window_opening(
        [&] { return open_window_quietly([&] { return set_gfx_mode(card, w, h, v_w, v_h); }); },
        actions, WINDOW_WATCH_TIMES, last_watch);
    // The window manager may have mapped it just as the watchdog gave up.
    if (result == 0 && last_watch == WindowWatch::NOT_SHOWN && window_shown(window))
        last_watch = WindowWatch::SHOWN;
    return result;
}

void set_window_wait_last_resort(void (*ending)(WindowWatch why)) {
    last_resort = ending != nullptr ? ending : leave_at_once;
}

WindowWatch last_window_watch() {
    return last_watch;
}
