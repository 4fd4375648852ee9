// The library's X input taken in on the program's own thread. The library's input thread
// reads the X connection only every 10 ms, so a press could wait that long before its
// callbacks record it. A thread that waits for the player wakes when the server has sent
// something (platform/wakeup) and hands presses and releases straight to the library's own
// handling of its input, here: the library runs the same code as in its input thread, under the
// same lock (its X lock, which serialises the two), with the same callbacks.
#pragma once

// When what the server has sent to the library's connection holds a press or release of a
// mouse button or key, takes in everything sent so far the library's way (its callbacks run
// on this thread, before this returns) and returns true; otherwise leaves it all (the pointer's
// moves and the rest) to the library's input thread. Never with the screen acquired.
bool take_display_input();

// Sends every drawing request made so far and waits until the X server has done them, as the
// library does before it waits for a retrace.
void flush_display();

// Sends every drawing request made so far, without waiting for the server.
void send_drawing();
