// The library's windowed mode opened without the transfers to the window that the program's
// first picture makes useless. Opening a window, the library clears its new screen and sends all
// of it to the server, and answers the window's first exposure by sending all of it again,
// while the server has painted the window black as it mapped it: three passes over every pixel
// of the window before the program draws anything, each costing more the larger the window (at
// 2400 x 1800 on a depth-24 server, tens of milliseconds of new memory touched, colours changed
// and pixels copied). The program's first picture covers the whole window anyway.
#pragma once

#include <functional>

// Calls `open`, the library's set_gfx_mode of a window, with the window's background none (the
// server paints nothing as it maps it, and nothing when it is exposed later: the library's
// answer to an exposure paints it) and with the library's sending of its screen to the window
// left out until it has returned; the window's first exposures are then taken off the queue.
// What the window shows is then undefined until the program draws over all of it.
int open_window_quietly(const std::function<int()>& open);

// Sends the library's whole screen to the window: for a start that ends before the first picture
// was drawn, so that the window shows the screen (black) and not whatever was there.
void show_library_screen();
