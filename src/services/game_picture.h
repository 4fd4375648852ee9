// The game's 800 x 600 picture, which everything is drawn to, and how it reaches the screen.
// At scale 1 the picture is the library's `screen` itself, and the game draws there as it
// always has. At a scale k > 1 the screen is 800 k x 600 k and the picture is a bitmap in
// memory; the present step then shows what changed in it on the screen, each pixel as a
// k x k block. (A screen whose 16-bit layout is not the game's gets the memory picture at
// scale 1 too: see match_screen_layout.) Drawing code only ever names the picture, never the
// scale.
#pragma once

struct BITMAP;

// Where the game draws: `screen` at scale 1 (whatever `screen` is at the time of the call),
// the memory picture at a larger scale.
BITMAP* game_picture();

// 1, or the k of enlarge_picture while the memory picture lasts.
int picture_scale();

// Makes the memory picture for scale `scale` (2 .. 8), black like a screen just opened, and
// the strip the present step scales into. Call before the screen of 800 k x 600 k opens (the
// colour depth set); false, and scale 1 still, when memory runs short.
bool enlarge_picture(int scale);

// The memory picture at `scale` (1 .. 8); with `swap_red_blue` the present step swaps the red
// and blue of every pixel on its way to the screen. False, and the picture the screen, when
// memory runs short.
bool make_memory_picture(int scale, bool swap_red_blue);

// Once the screen is open, before the datafile is loaded. The game's colours are 5-6-5 with
// red in the high bits; on a screen where the library lays 16-bit pixels out with blue there
// (it does so on an X server of depth 30), the picture is kept in memory in the game's
// layout, even at scale 1, and the present step swaps red and blue on the way to the screen;
// the library is then told the game's layout, so that the datafile's pictures load in it.
// False when memory runs short: the colours then come out with red and blue swapped.
// A 32-bit screen under the memory picture (platform/deep_screen) gets the game's layout for
// the picture, and the present step writes each pixel as the library would show it from a
// 16-bit screen, read off the library; false when memory runs short, and then the picture
// cannot be shown at all.
bool match_screen_layout();

// The screen's colour depth: 16, or 32 for a larger window on a display of 8-8-8 pixels.
int screen_colour_depth();

// Back to the screen: the memory picture goes, and the game draws on `screen` again at
// scale 1.
void drop_enlarged_picture();

// The window shows nothing known yet (it was opened quietly, platform/quiet_window): the next
// present puts the whole picture on the screen, not only what differs from the screen's copy.
void show_whole_picture_next();

// At a larger scale: puts on the screen the rows of the picture that were drawn on since the
// last call, as far as they differ from what the screen shows, each pixel as a k x k block.
// Hides the pointer and acquires the screen itself, and does nothing when nothing was drawn;
// call it with the picture not acquired, after a stretch of drawing. Nothing at scale 1.
void present_picture();
