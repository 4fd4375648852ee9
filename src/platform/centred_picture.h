// The picture in the middle of a window larger than itself. The library draws into a window
// of the picture's size at the top-left corner of the window the window manager manages, and
// asks for that one to keep the picture's size; a window manager may make it larger all the
// same (fullscreen, which KWin grants to any window, or a maximise it grants anyway). The
// picture then stays in the middle, the margins around it show the colour of the picture's
// background, and the pointer is read where the picture is: the margins take no clicks, and a
// position over the picture is the same picture position as ever. A window manager that grants
// fullscreen but keeps to the window's largest size (openbox) would leave the window in a
// corner of the screen: while it holds the window fullscreen, the window asks for no largest
// size, and gets the screen's.
#pragma once

// Once the windowed screen shows the picture: from now on the library's input thread follows
// the size of the managed window, centring the picture in it, with the margins in the colour
// that the screen's pixel (background_x, background_y) shows, a place where the picture shows
// its background. Each call looks at the window and that pixel again. Nothing for a screen
// that is not windowed.
void keep_picture_centred(int background_x, int background_y);
