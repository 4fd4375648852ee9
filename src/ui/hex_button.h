// The hexagonal push button: a flat-top hexagon with a raised and a sunken face, polled once
// per pass of its owner's loop. A click is a press and a release of the left mouse button,
// both over the button.
#pragma once

#include <cstdint>

#include "services/input_latch.h"

struct BITMAP;

constexpr int32_t BUTTON_IDLE = 0;            // nothing in progress
constexpr int32_t BUTTON_PRESSED = 1;         // pressed here and the pointer is on it: sunken
constexpr int32_t BUTTON_PRESS_ELSEWHERE = 2; // pressed off it: ignore the mouse until release
constexpr int32_t BUTTON_DRAGGED_OFF = 3;     // pressed here, pointer moved off: raised

// Every button of the game is made with this shape code; a button made with any other is never
// pressed (the pointer is never inside it).
constexpr int32_t BUTTON_SHAPE_HEXAGON = 2;

// How long a loop that does nothing but wait for its buttons or keys (a modal panel, the
// menu's wait for held keys) gives the processor back between two passes, in milliseconds.
// The input latch records every press and release meanwhile, so none is missed; a loop that
// spun instead would keep a whole core busy for as long as a panel stays open.
constexpr unsigned int MODAL_PASS_REST_MS = 1;

class HexButton {
  public:
    // Creates the two faces, both entirely transparent until they are rendered.
    HexButton(int32_t x, int32_t y, int32_t radius, int32_t shape);
    ~HexButton();
    HexButton(const HexButton&) = delete;
    HexButton& operator=(const HexButton&) = delete;

    // False when a face bitmap could not be created. Such a button never draws anything.
    bool ok() const { return face_up != nullptr && face_down != nullptr; }

    // Draws both faces from scratch: the raised and the sunken hexagon with the caption in a
    // darker shade of the base colour, one pixel lower and to the right when pressed. Leaves
    // the text background transparent; touches neither `state` nor `dirty`.
    void render_faces(int red, int green, int blue, int thickness, const char* caption);

    // Copies the face that matches `state` to the game's picture if `dirty` is set, then
    // clears it.
    // The caller hides the mouse pointer around it.
    void draw_if_dirty();

    // Samples the mouse (in picture positions) and advances the state; true once per click,
    // on the release. Every press and release of the left button since the previous update
    // counts, one per update, however short it was.
    bool update();

    // The sensitive area: whether the picture point (mx, my) is on the button.
    bool contains(int mx, int my) const;

    int32_t state;
    BITMAP* face_up;   // owned; shown whenever `state` is not BUTTON_PRESSED
    BITMAP* face_down; // owned; shown while `state` is BUTTON_PRESSED
    int32_t x;         // top-left corner of the faces on the picture
    int32_t y;
    int32_t radius; // side length of the hexagon, half its width
    int32_t size;   // 2 * radius + 1: width and height of both faces
    int32_t shape;
    bool dirty;                           // the face on the screen is out of date
    ButtonLatch mouse{LATCH_LEFT_BUTTON}; // the left button as this button's updates see it
};
