#include "centred_picture.h"

#include <algorithm>

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>

namespace {

// The events of the pointer: the library's drawing window takes them itself, with positions
// in the picture. The managed window around it stops asking for them, so that a margin, which
// only that one covers, passes nothing on in its own positions, which the library would take
// for the picture's.
constexpr long POINTER_EVENTS =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// Touched under the library's lock only.
Atom net_wm_state = None, net_wm_state_fullscreen = None;
bool fullscreen = false;
int background_x = 0, background_y = 0;
int placed_x = 0, placed_y = 0;
unsigned long margin_pixel = 0;
bool margin_coloured = false;

// The screen is the library's windowed one, and its windows exist: the library is not
// shutting down.
bool windowed_screen_up() {
    return screen != nullptr && gfx_driver != nullptr && gfx_driver->windowed &&
           _xwin.display != nullptr && _xwin.window != None && _xwin.wm_window != None;
}

// The managed window is `width` x `height`: the picture goes to its middle (to its top-left
// corner along a side where it is not larger), the margins in the background's colour as the
// screen shows it now. Under the library's lock.
void place_picture(int width, int height) {
    bool repaint = false;
    if (_xwin.ximage != nullptr && background_x >= 0 && background_y >= 0 &&
        background_x < _xwin.ximage->width && background_y < _xwin.ximage->height) {
        const unsigned long pixel = XGetPixel(_xwin.ximage, background_x, background_y);
        if (!margin_coloured || pixel != margin_pixel) {
            XSetWindowBackground(_xwin.display, _xwin.wm_window, pixel);
            margin_pixel = pixel;
            margin_coloured = repaint = true;
        }
    }
    const int x = std::max(0, (width - _xwin.window_width) / 2);
    const int y = std::max(0, (height - _xwin.window_height) / 2);
    if (x != placed_x || y != placed_y) {
        XMoveWindow(_xwin.display, _xwin.window, x, y);
        placed_x = x;
        placed_y = y;
        repaint = true;
    }
    if (repaint)
        XClearWindow(_xwin.display, _xwin.wm_window); // the margins; the picture stays
}

// Whether the window manager holds the window fullscreen (_NET_WM_STATE_FULLSCREEN).
bool held_fullscreen() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(_xwin.display, _xwin.wm_window, net_wm_state, 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_ATOM && format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        found = std::find(states, states + count, net_wm_state_fullscreen) != states + count;
    }
    if (data != nullptr)
        XFree(data);
    return found;
}

// The window asks for the picture's size, no more and no less, as the library asked; held
// fullscreen, it asks for no largest size, so that a window manager that keeps to a window's
// sizes (openbox does) makes it as large as the screen instead of leaving the picture in a
// corner of it.
void ask_for_size(bool any_larger) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr)
        return;
    hints->flags = PMinSize | PBaseSize | (any_larger ? 0 : PMaxSize);
    hints->min_width = hints->max_width = hints->base_width = _xwin.window_width;
    hints->min_height = hints->max_height = hints->base_height = _xwin.window_height;
    XSetWMNormalHints(_xwin.display, _xwin.wm_window, hints);
    XFree(hints);
}

// The library's input handler, after a look at the managed window's size and state. The
// library reads neither kind of event; they are taken out of its queue here.
void follow_window_size() {
    if (windowed_screen_up()) {
        XEvent event;
        bool state_changed = false;
        while (XCheckTypedWindowEvent(_xwin.display, _xwin.wm_window, PropertyNotify, &event))
            state_changed = state_changed || event.xproperty.atom == net_wm_state;
        if (state_changed && held_fullscreen() != fullscreen) {
            fullscreen = !fullscreen;
            ask_for_size(fullscreen);
        }
        bool resized = false;
        int width = 0, height = 0;
        while (XCheckTypedWindowEvent(_xwin.display, _xwin.wm_window, ConfigureNotify, &event)) {
            resized = true;
            width = event.xconfigure.width;
            height = event.xconfigure.height;
        }
        if (resized)
            place_picture(width, height);
    }
    _xwin_private_handle_input();
}

} // namespace

void keep_picture_centred(int x, int y) {
    if (!windowed_screen_up())
        return;
    XLOCK();
    background_x = x;
    background_y = y;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(_xwin.display, _xwin.wm_window, &attributes) != 0) {
        if (_xwin_input_handler == nullptr) {
            XSelectInput(_xwin.display, _xwin.wm_window,
                         (attributes.your_event_mask & ~POINTER_EVENTS) | PropertyChangeMask);
            net_wm_state = XInternAtom(_xwin.display, "_NET_WM_STATE", False);
            net_wm_state_fullscreen = XInternAtom(_xwin.display, "_NET_WM_STATE_FULLSCREEN", False);
            _xwin_input_handler = follow_window_size;
        }
        if (_xwin_input_handler == follow_window_size)
            place_picture(attributes.width, attributes.height);
    }
    XUNLOCK();
}
