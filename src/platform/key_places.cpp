#include "key_places.h"

#include <cstring>

#include <allegro.h>
#include <xalleg.h>

#include <X11/XKBlib.h>

namespace {

// A connection of our own: the names of the keys are the server's, the same for every
// client, and the library's connection stays the library's.
class OwnConnection {
  public:
    explicit OwnConnection(const char* name) : display_(XOpenDisplay(name)) {}
    ~OwnConnection() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    Display* get() const { return display_; }

  private:
    Display* display_;
};

// The key code the server names `name`, or 0.
int key_code_named(Display* display, const char* name) {
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keyboard == nullptr)
        return 0;
    int found = 0;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != nullptr &&
        keyboard->names->keys != nullptr) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && found == 0;
             ++code)
            if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0)
                found = code;
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

} // namespace

int library_scancode_of_key_named(const char* name) {
    if (_xwin.display == nullptr)
        return 0;
    OwnConnection own(DisplayString(_xwin.display));
    if (own.get() == nullptr)
        return 0;
    const int code = key_code_named(own.get(), name);
    if (code <= 0 || code >= 256)
        return 0;
    const int scancode = _xwin.keycode_to_scancode[code];
    return scancode > 0 ? scancode : 0;
}
