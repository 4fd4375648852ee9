// The status lines: the seven-segment clock, the count of cells left to open, in the mode of
// boards that need no guessing a line under it that says so (or that this board may need a
// guess), the frame rate and the vsync state. Each is redrawn only when its value changed.
#pragma once

#include <cstdint>

constexpr int CLOCK_TEXT_SIZE = 8; // seven characters and the terminator

// Writes the clock text of `ticks`, minutes ' seconds " hundredths: 0'00"00 .. 9'59"98.
void format_clock(char (&text)[CLOCK_TEXT_SIZE], int32_t ticks);

// Cells still to open: the board's cells less its mines less the uncovered clear cells.
int32_t cells_left();

// Forgets what was drawn, so that the first frame of a game draws every line; shown_time = 0.
void reset_status();

// The clock bookkeeping, then every line whose value changed, on the screen.
void draw_status();

// The vsync line, "vsync on " or "vsync off", in the text mode set: drawn with the frame rate,
// and by the menu with the side panel.
void draw_vsync_line();
