// The desktop icons: the flagged covered cell, drawn smoothly at any size, as PNGs; and the
// window icon, as a header for the game.
#pragma once

// Writes icon_<size>.png; `size_text` is the size in pixels as given on the command line.
void write_icon(const char* size_text);

// Writes window_icon_xpm.h: the icon of `size_text` pixels as an XPM for the library and as
// the 0xAARRGGBB values of the window's _NET_WM_ICON.
void write_xpm_icon(const char* size_text);
