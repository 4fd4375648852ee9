#include "window_identity.h"

#include <X11/Xatom.h>
#include <allegro.h>
#include <climits>
#include <unistd.h>
#include <xalleg.h>

#include "frame/hints_icon.h"
#include "frame/window_atoms.h"
#include "window_icon_xpm.h" // drawn at build time by tools/make_data.cpp

void prepare_window_identity() {
    xwin_set_window_name(WINDOW_CLASS_NAME, WINDOW_CLASS);
    install_window_atoms();
    install_hints_icon();
}

void title_window() {
    set_window_title(WINDOW_TITLE);
}

// The managed window takes the properties: the library opens it with allegro_init and
// maps it in set_gfx_mode. Xlib is safe to call here: see complete_window_identity.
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

// Xlib is safe to call here: the library has it locking itself (XInitThreads, which the game
// pins on). The atom was looked up with the library's own; the property leaves with the
// library's next flush, which its input thread makes every few milliseconds.
void complete_window_identity() {
    const Window window = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
    if (_xwin.display != nullptr && window != None) {
        Atom icon = net_wm_icon_atom();
        if (icon == None)
            icon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
        XChangeProperty(_xwin.display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(WINDOW_ICON_ARGB),
                        static_cast<int>(sizeof WINDOW_ICON_ARGB / sizeof WINDOW_ICON_ARGB[0]));
    }
}
