// The mouse pointer over the game's picture: the library's own arrow, drawn on the screen by
// the library, at the picture's scale (each of its pixels a k x k block, its tip where it
// points), so that it looks on a scaled picture as it does at scale 1.
#pragma once

// Once the screen is open, after enlarge_picture or at scale 1: shows the pointer on the
// screen (at scale 1 exactly show_mouse(screen)). False when the larger arrow could not be
// made; the library's own is shown then.
bool show_game_pointer();
