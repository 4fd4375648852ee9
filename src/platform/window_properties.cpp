#include "window_properties.h"

#include <X11/Xatom.h>
#include <allegro.h>
#include <climits>
#include <unistd.h>
#include <xalleg.h>

#include "platform/window_atoms.h"

void set_window_class(const char* instance_name, const char* class_name) {
    xwin_set_window_name(instance_name, class_name);
}

// The managed window takes the properties: the library opens it with allegro_init and
// maps it in set_gfx_mode. Xlib is safe to call here: see set_window_icon.
void mark_window_process() {
    Display* display = _xwin.display;
    const Window window = _xwin.wm_window;
    if (display == nullptr || window == None)
        return;
    // A window manager trusts _NET_WM_PID only on the machine WM_CLIENT_MACHINE names.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    const long pid = getpid(); // format 32 goes through Xlib as longs
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(display);
}

// Xlib is safe to call here: the library has it locking itself (XInitThreads, which the
// pinned library settings keep on). The atom was looked up with the library's own; the
// property leaves with the library's next flush, which its input thread makes every few
// milliseconds.
void set_window_icon(ArgbIcon icon) {
    const Window window = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
    if (_xwin.display != nullptr && window != None) {
        Atom atom = net_wm_icon_atom();
        if (atom == None)
            atom = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
        XChangeProperty(_xwin.display, window, atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()),
                        static_cast<int>(icon.size()));
    }
}
