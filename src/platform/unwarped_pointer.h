// The X pointer left where the player puts it. The library's X mouse driver has a "warped
// mouse" mode, which it enters whenever its pointer position is set (set_gfx_mode does so,
// putting it in the middle of the screen) and for as long as mickeys are read: in that mode it
// takes moves as relative ones and moves the X pointer back to the window's middle as it goes,
// and when the mode times out (a quarter of a second after a position was set, two seconds
// after mickeys were last read) it moves the X pointer to where the library's pointer is; all
// only while the pointer is over the window. With the blank X
// cursor the library puts on its window, Xwayland takes such moves for a game that wants
// relative motion and locks the pointer to the window, and an absolute pointer (a virtual
// machine's tablet, a remote desktop) then stays stuck there.
//
// Here the library's mouse driver is replaced by a copy that never enters that mode and
// never moves the X pointer: setting the position only tells the library where its pointer
// is, there are no mickeys, and the X cursor is shown without the move the library makes
// when it turns its hardware cursor on. The pointer then follows the X pointer exactly, by
// absolute positions, and is shown as the window's X cursor (the library's hardware cursor,
// made from the mouse sprite) wherever the server can show a colour cursor.
#pragma once

// After install_mouse, before the screen is opened (set_gfx_mode sets the position). Nothing
// when the mouse driver is not the library's X driver.
void keep_pointer_unwarped();

// Once the screen is open, before the pointer is shown: the library's pointer goes where the
// X pointer stands when that is over the window, so that a click made there before any move
// lands where it was made (the library otherwise believes it in the middle until the first
// move).
void take_x_pointer_position();

// Before show_mouse: lets the library show its pointer as the window's X cursor, made from the
// mouse sprite. False when the server shows no colour cursors; the library then draws the
// pointer into the picture, over a blank X cursor, as it always has.
bool show_pointer_as_x_cursor();
