#include "unwarped_pointer.h"

#include <allegro.h>
#include <xalleg.h>

namespace {

// The library's X mouse driver with the three hooks that move the X pointer or enter the
// warped mode replaced. It lives as long as the program: the library keeps pointing at it.
MOUSE_DRIVER unwarped_driver;

// What the driver's enable_hardware_cursor does, without its move of the X pointer to where
// the library's pointer is: the hardware cursor on where the server shows colour cursors, and
// the warped mode (which the library keeps out while it is on) left.
void enable_x_cursor(int mode) {
    XLOCK();
    _xwin.hw_cursor_ok = mode != 0 && _xwin.support_argb_cursor ? 1 : 0;
    if (_xwin.hw_cursor_ok)
        _xwin.mouse_warped = 0;
    XUNLOCK();
}

bool driver_replaced() {
    return mouse_driver == &unwarped_driver;
}

} // namespace

void keep_pointer_unwarped() {
    if (mouse_driver == nullptr || mouse_driver->id != MOUSE_XWINDOWS || driver_replaced())
        return;
    unwarped_driver = *mouse_driver;
    // Without a position hook, position_mouse only records the position; without mickeys
    // nothing asks for the warped mode.
    unwarped_driver.position = nullptr;
    unwarped_driver.get_mickeys = nullptr;
    unwarped_driver.enable_hardware_cursor = enable_x_cursor;
    mouse_driver = &unwarped_driver;
}

void take_x_pointer_position() {
    if (!driver_replaced() || _xwin.display == nullptr || _xwin.window == None)
        return;
    // Under the library's lock, so that its input thread takes no move meanwhile; the pointer
    // is not shown yet, so position_mouse touches nothing that waits for another thread.
    XLOCK();
    Window root = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(_xwin.display, _xwin.window, &root, &child, &root_x, &root_y, &x, &y,
                      &buttons) &&
        x >= 0 && y >= 0 && x < _xwin.window_width && y < _xwin.window_height)
        position_mouse(x, y);
    XUNLOCK();
}

bool show_pointer_as_x_cursor() {
    if (!driver_replaced())
        return false;
    enable_hardware_cursor();
    return _xwin.hw_cursor_ok != 0;
}
