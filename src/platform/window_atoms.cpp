#include "window_atoms.h"

#include <allegro.h>
#include <xalleg.h>

namespace {

// The library's own, which the game's runs after the look-up.
int (*library_creator)() = nullptr;

enum { WM_PROTOCOLS_ATOM, WM_DELETE_WINDOW_ATOM, NET_WM_ICON_ATOM, ATOM_COUNT };
const char* const ATOM_NAMES[ATOM_COUNT] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_ICON"};
Atom atoms[ATOM_COUNT] = {};

// Runs where the library's would, with the library's lock held and the display open.
int create_window() {
    if (_xwin.display != nullptr &&
        !XInternAtoms(_xwin.display, const_cast<char**>(ATOM_NAMES), ATOM_COUNT, False, atoms))
        for (Atom& atom : atoms)
            atom = None;
    return library_creator();
}

} // namespace

void install_window_atoms() {
    if (library_creator == nullptr) {
        library_creator = _xwin_window_creator;
        _xwin_window_creator = create_window;
    }
}

Atom net_wm_icon_atom() {
    return atoms[NET_WM_ICON_ATOM];
}
