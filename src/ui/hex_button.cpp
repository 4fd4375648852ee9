/*
 * Turns mouse samples into clicks through a table-driven state machine and shows the result with
 * two faces drawn in advance. An owner's pass calls update, which tests one sample against the
 * hexagon and looks up the next state, and draw_if_dirty, which copies the matching face only
 * after a change. Both state and dirty are public, so an owner can also choose a face or force a
 * redraw.
 */
#include "hex_button.h"

#include <allegro.h>

#include "services/game_picture.h"
#include "services/mouse_sample.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"

namespace {

// The slanted edges of the sensitive area climb one row per two columns.
constexpr double SLOPE_HALF = 0.5;

// Caption shades: darker than the face, and darker still on the pressed face.
constexpr Shade CAPTION_UP{-7, -14, -7};
constexpr Shade CAPTION_DOWN{-10, -20, -10};

constexpr int INSIDE_EITHER = -1;

struct ButtonTransition {
    int32_t before;
    int inside; // 1 on the button, 0 off it, INSIDE_EITHER for both
    bool left;  // left mouse button down
    int32_t after;
    bool sets_dirty; // exactly the moves into and out of BUTTON_PRESSED
    bool click;
};

// Exactly one row fits each combination of known state, position and button, so the order of the
// rows does not matter. Press, drag off, drag back and release runs IDLE, PRESSED, DRAGGED_OFF,
// PRESSED, IDLE and clicks once; a release while dragged off gives no click.
constexpr ButtonTransition BUTTON_TRANSITIONS[] = {
    {BUTTON_IDLE, 1, true, BUTTON_PRESSED, true, false},
    {BUTTON_IDLE, 1, false, BUTTON_IDLE, false, false},
    {BUTTON_IDLE, 0, true, BUTTON_PRESS_ELSEWHERE, false, false},
    {BUTTON_IDLE, 0, false, BUTTON_IDLE, false, false},
    {BUTTON_PRESSED, 1, true, BUTTON_PRESSED, false, false},
    {BUTTON_PRESSED, 1, false, BUTTON_IDLE, true, true},
    {BUTTON_PRESSED, 0, true, BUTTON_DRAGGED_OFF, true, false},
    {BUTTON_PRESSED, 0, false, BUTTON_IDLE, true, false},
    {BUTTON_DRAGGED_OFF, 1, true, BUTTON_PRESSED, true, false},
    {BUTTON_DRAGGED_OFF, 1, false, BUTTON_IDLE, false, false},
    {BUTTON_DRAGGED_OFF, 0, true, BUTTON_DRAGGED_OFF, false, false},
    {BUTTON_DRAGGED_OFF, 0, false, BUTTON_IDLE, false, false},
    {BUTTON_PRESS_ELSEWHERE, INSIDE_EITHER, true, BUTTON_PRESS_ELSEWHERE, false, false},
    {BUTTON_PRESS_ELSEWHERE, INSIDE_EITHER, false, BUTTON_IDLE, false, false},
};

// Returns null when the bitmap cannot be created. A new bitmap's pixels are undefined, so they are
// filled with the mask colour, which draw_sprite skips.
BITMAP* make_face(int32_t size) {
    BITMAP* face = create_bitmap(size, size);
    if (face != nullptr)
        clear_to_color(face, MASK_COLOUR);
    return face;
}

} // namespace

HexButton::HexButton(int32_t x, int32_t y, int32_t radius, int32_t shape)
    : state(BUTTON_IDLE), face_up(nullptr), face_down(nullptr), x(x), y(y), radius(radius),
      size(2 * radius + 1), shape(shape), dirty(true) {
    face_up = make_face(size);
    face_down = make_face(size);
}

HexButton::~HexButton() {
    if (face_up != nullptr)
        destroy_bitmap(face_up);
    if (face_down != nullptr)
        destroy_bitmap(face_down);
}

void HexButton::render_faces(int red, int green, int blue, int thickness, const char* caption) {
    if (!ok())
        return;
    // Without clearing, the letters of an earlier caption could remain around the new one.
    clear_to_color(face_up, MASK_COLOUR);
    clear_to_color(face_down, MASK_COLOUR);
    draw_flat_hex_raised(face_up, 0, 0, radius, red, green, blue, thickness);
    draw_flat_hex_sunken(face_down, 0, 0, radius, red, green, blue, thickness);
    set_text_mode(-1);
    const int a = hex_metrics(radius).a;
    print_text_centre(face_up, font, size / 2, a - 4, shade_rgb565(red, green, blue, CAPTION_UP),
                      "%s", caption);
    print_text_centre(face_down, font, size / 2 + 1, a - 3,
                      shade_rgb565(red, green, blue, CAPTION_DOWN), "%s", caption);
}

void HexButton::draw_if_dirty() {
    if (!dirty)
        return;
    BITMAP* face = state == BUTTON_PRESSED ? face_down : face_up;
    if (face != nullptr)
        draw_sprite(game_picture(), face, x, y);
    // Cleared even when there is no face, so a failed button is not tried again on every pass.
    dirty = false;
}

bool HexButton::contains(int mx, int my) const {
    if (shape != BUTTON_SHAPE_HEXAGON)
        return false;
    const int r = radius;
    const int dx = mx - x - 1;
    const int dy = my - y - 1;
    const int a = static_cast<int>(r * HEX_FACTOR_HALF);
    const int b = static_cast<int>(r * HEX_FACTOR);
    const double f = r * HEX_FACTOR_HALF;
    if (dy <= 0 || dy >= b)
        return false;
    // Each side widens by one column every two rows: with r = 34, dy = 10 accepts dx from 13 to 56
    // and dy = 12 from 12 to 57.
    if (dy <= a) // upper half
        return r / 2 - dy / 2 < dx && dx <= r + r / 2 + dy / 2;
    return static_cast<int>((dy - f) * SLOPE_HALF) < dx &&
           dx - r - r / 2 <= static_cast<int>(f - dy / 2);
}

// A state set to BUTTON_PRESSED by the owner counts as a real press: if the pointer is on the
// button and the left button is up, the next call reports a click.
bool HexButton::update() {
    const MouseSample seen = sample_mouse(mouse);
    const int inside = contains(seen.x, seen.y) ? 1 : 0;
    const bool left = (seen.buttons & LATCH_LEFT_BUTTON) != 0;
    for (const ButtonTransition& row : BUTTON_TRANSITIONS) {
        if (row.before != state || row.left != left)
            continue;
        if (row.inside != INSIDE_EITHER && row.inside != inside)
            continue;
        state = row.after;
        if (row.sets_dirty)
            dirty = true;
        return row.click;
    }
    return false; // a state the machine does not know is left alone
}
