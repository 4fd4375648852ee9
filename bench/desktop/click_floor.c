/* The floor of a click: a bare program of the game library that opens a window of 800 k x
 * 600 k in 16-bit colour in the same windowed driver as the game (k from the command line, 1 if
 * none), shows the library's arrow at k times its size as the game does, and then, like any
 * polled program of the library, waits for the retrace, reads the mouse and answers each press
 * and release of the left button: a press paints a square up and left of the pointer white, a
 * release paints it black. Escape or SIGTERM ends it. Plain C, with nothing of the game. */

#include <allegro.h>

#include <stdlib.h>

static int scale = 1;

static void paint_mark(int colour) {
    /* Picture positions: the square from 16 to 4 pixels up and left of the pointer, where the
     * arrow (which starts one pixel up and left of it) never is. */
    const int x = mouse_x / scale, y = mouse_y / scale;
    scare_mouse();
    acquire_screen();
    rectfill(screen, (x - 16) * scale, (y - 16) * scale, (x - 4) * scale + scale - 1,
             (y - 4) * scale + scale - 1, colour);
    release_screen();
    unscare_mouse();
}

/* The library's arrow, each pixel as a k x k block, its tip at the pointer's block. */
static void show_scaled_pointer(void) {
    BITMAP* arrow;
    show_mouse(screen);
    if (scale == 1)
        return;
    arrow = create_bitmap(mouse_sprite->w * scale, mouse_sprite->h * scale);
    if (arrow == NULL)
        return;
    stretch_blit(mouse_sprite, arrow, 0, 0, mouse_sprite->w, mouse_sprite->h, 0, 0, arrow->w,
                 arrow->h);
    set_mouse_sprite(arrow);
    set_mouse_sprite_focus(scale, scale);
}

int main(int argc, char** argv) {
    int held = 0;
    if (argc > 1)
        scale = atoi(argv[1]);
    if (scale < 1 || scale > 8)
        return 2;
    if (allegro_init() != 0)
        return 1;
    install_keyboard();
    install_timer();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800 * scale, 600 * scale, 0, 0) != 0) {
        allegro_message("click_floor: no window (%s)\n", allegro_error);
        return 1;
    }
    show_scaled_pointer();
    scare_mouse();
    acquire_screen();
    clear_to_color(screen, makecol(0, 74, 148));
    release_screen();
    unscare_mouse();
    while (!key[KEY_ESC]) {
        vsync();
        if (mouse_needs_poll())
            poll_mouse();
        if ((mouse_b & 1) != 0 && !held) {
            held = 1;
            paint_mark(makecol(255, 255, 255));
        } else if ((mouse_b & 1) == 0 && held) {
            held = 0;
            paint_mark(makecol(0, 0, 0));
        }
    }
    return 0;
}
END_OF_MAIN()
