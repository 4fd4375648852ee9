#include "display_input.h"

#include <allegro.h>
#include <xalleg.h>

namespace {

// Looks at every queued event and takes none: whether a press or release is among them.
Bool note_press_or_release(Display*, XEvent* event, XPointer found) {
    switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
    case KeyPress:
    case KeyRelease:
        *reinterpret_cast<bool*>(found) = true;
        break;
    default:
        break;
    }
    return False;
}

} // namespace

bool take_display_input() {
    Display* display = _xwin.display;
    if (display == nullptr)
        return false;
    // Xlib locks the connection itself (the library has it initialise its threads). This reads
    // what the server has sent into the queue without waiting, and leaves the queue as it is.
    bool found = false;
    XEvent unused;
    XCheckIfEvent(display, &unused, note_press_or_release, reinterpret_cast<XPointer>(&found));
    if (!found)
        return false;
    _xwin_handle_input(); // the library's handling of the queued events, under its X lock
    return true;
}

void flush_display() {
    if (_xwin.display != nullptr)
        XSync(_xwin.display, False);
}

void send_drawing() {
    if (_xwin.display != nullptr)
        XFlush(_xwin.display);
}
