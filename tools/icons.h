// The desktop icons: the flagged covered cell, drawn smoothly at any size, as PNGs.
#pragma once

// Writes icon_<size>.png; `size_text` is the size in pixels as given on the command line.
void write_icon(const char* size_text);
