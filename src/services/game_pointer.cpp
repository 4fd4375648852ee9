#include "game_pointer.h"

#include <allegro.h>

#include "platform/unwarped_pointer.h"
#include "services/game_picture.h"

namespace {

// The arrow at the picture's scale; it lives as long as the library shows it.
BITMAP* scaled_arrow = nullptr;

// The library's arrow at the picture's scale, shown where the X pointer stands.
bool show_pointer_at_scale() {
    take_x_pointer_position();
    show_pointer_as_x_cursor();
    const int k = picture_scale();
    if (k == 1) {
        show_mouse(screen);
        return true;
    }
    set_mouse_sprite(nullptr); // the library's arrow, made for the screen's colour depth
    BITMAP* arrow = mouse_sprite;
    const int focus_x = mouse_x_focus;
    const int focus_y = mouse_y_focus;
    bool made = false;
    if (arrow != nullptr) {
        BITMAP* larger = create_bitmap_ex(bitmap_color_depth(arrow), arrow->w * k, arrow->h * k);
        if (larger != nullptr) {
            for (int y = 0; y < arrow->h; ++y)
                for (int x = 0; x < arrow->w; ++x)
                    rectfill(larger, x * k, y * k, x * k + k - 1, y * k + k - 1,
                             getpixel(arrow, x, y));
            set_mouse_sprite(larger);
            set_mouse_sprite_focus(focus_x * k, focus_y * k);
            if (scaled_arrow != nullptr)
                destroy_bitmap(scaled_arrow);
            scaled_arrow = larger;
            made = true;
        }
    }
    show_mouse(screen);
    return made;
}

} // namespace

bool show_game_pointer() {
    // The pointer and the library's copy of what lies under it take the screen's depth; the
    // game's own bitmaps stay at 16 bits.
    const int depth = get_color_depth();
    set_color_depth(screen_colour_depth());
    const bool made = show_pointer_at_scale();
    set_color_depth(depth);
    return made;
}
