// Which rows of a memory bitmap the library draws on. Every drawing call reaches each row it
// writes through the bitmap's write_bank, except where the library takes a short cut past it
// on plain memory bitmaps (draw_sprite does); a bitmap marked as a system bitmap gets no short
// cut. One bitmap at a time is watched.
#pragma once

struct BITMAP;

// From now on `note` hears of every row of `bitmap` (a memory bitmap) that the library draws
// on, before it is drawn on; the drawing itself is the library's as ever.
void note_drawn_rows(BITMAP* bitmap, void (*note)(int row));

// The bitmap back as the library made it: call before it is destroyed.
void stop_noting_drawn_rows(BITMAP* bitmap);
