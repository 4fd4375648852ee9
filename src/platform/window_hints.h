// The picture in the window's WM_HINTS. The library draws it from an XPM, with a round trip to
// the X server for each of its colours. On a TrueColor visual each colour's pixel follows from
// the visual's masks alone (hints_picture), so the picture is drawn from the icon's pixels with
// no round trip.
#pragma once

#include "desktop/hints_picture.h"

// Takes over the library's setting of the window's defaults (title, class and hints), which it
// does when allegro_init creates the window and again whenever a screen is closed: on a
// TrueColor visual the hints get `icon` as a picture, on any other the library draws `xpm`
// (the same picture as an XPM). Both must last for the whole run. Call before allegro_init.
void install_hints_icon(const char* const* xpm, ArgbIcon icon);
