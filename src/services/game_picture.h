// The game's 800 x 600 picture, which everything is drawn to, and how it reaches the screen.
// At scale 1 the picture is the library's `screen` itself, and the game draws there as it
// always has. At a scale k > 1 the screen is 800 k x 600 k and the picture is a bitmap in
// memory; the present step then shows what changed in it on the screen, each pixel as a
// k x k block. Drawing code only ever names the picture, never the scale.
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

// Back to scale 1: the memory picture goes, and the game draws on `screen` again.
void drop_enlarged_picture();

// At a larger scale: puts on the screen the rows of the picture that were drawn on since the
// last call, as far as they differ from what the screen shows, each pixel as a k x k block.
// Hides the pointer and acquires the screen itself, and does nothing when nothing was drawn;
// call it with the picture not acquired, after a stretch of drawing. Nothing at scale 1.
void present_picture();
