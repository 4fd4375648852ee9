// The connection to the X server lost: the server crashed, or a session ended and took the
// server down before it told its clients. Xlib's own handler prints and exits, after which the
// library's exit handler crashes on the dead connection.
#pragma once

// Puts `lost` in the place of Xlib's handler: it runs in whichever thread finds the
// connection gone (the library's input thread, most often), with the errno of the failed read
// or write, and must not return. Call before the library opens the display.
void on_display_connection_lost(void (*lost)(int reason));
