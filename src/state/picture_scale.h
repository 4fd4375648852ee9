// The whole-number scale of the game's 800 x 600 picture on the desktop: every pixel of the
// picture is shown as a k x k block, so that it grows without blurring.
#pragma once

constexpr int PICTURE_WIDTH = 800;
constexpr int PICTURE_HEIGHT = 600;

// Room kept free below the window's height for a panel and the window's title bar.
constexpr int DESKTOP_RESERVED_HEIGHT = 96;

constexpr int SMALLEST_SCALE = 1;
constexpr int LARGEST_SCALE = 8; // the most the command line takes

// The largest k with 800 k <= width and 600 k <= height - 96, at most 8; 1 when not even
// k = 1 fits (or the size is unknown: zero or negative).
int scale_for_desktop(int width, int height);
