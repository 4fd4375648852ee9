// The mouse pointer over the game's picture: the library's own arrow at the picture's scale
// (each of its pixels a k x k block, its tip where it points), so that it looks on a scaled
// picture as it does at scale 1. It is the window's X cursor wherever the server shows colour
// cursors, and otherwise drawn into the picture by the library over a blank X cursor. Either
// way the X pointer stays where the player puts it: the game never moves it.
#pragma once

// Once the screen is open, after enlarge_picture or at scale 1: shows the pointer where the X
// pointer stands. False when the larger arrow could not be made; the library's own is shown
// then.
bool show_game_pointer();
