// The about screen: a modal 400 x 300 panel over the middle of the game screen with the
// game's title, version, credits and date, closed by its "Ok" button. The screen under it is
// restored exactly, and the time spent on it does not reach the board as a burst of ticks.
#pragma once

constexpr int ABOUT_LINE_COUNT = 9;

// Shows the panel until "Ok" is clicked. If it cannot be opened, returns at once as if it had
// been closed. `each_pass`, when given, runs at the start of every pass of the polling loop.
void show_about_screen(void (*each_pass)() = nullptr);

// Line `index` (0 .. 8, top to bottom) of the panel in the current language, and its top.
const char* about_text(int index);
int about_line_top(int index);
