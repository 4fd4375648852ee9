/* The floor of the game's start-up: a bare program of the game library that opens the same
 * 800 x 600 16-bit window as the game (windowed, under the desktop's window manager), with the
 * keyboard, the timer and the mouse, shows the pointer and draws a first frame; then it polls the
 * mouse and draws a mark at each release of the left button. Like a game built with
 * KALEVRIN_STARTUP_STAMP it writes "first frame <nanoseconds>" on standard output once that
 * frame is on the X server, for startup_bench to compare. Escape or SIGTERM ends it. Plain C,
 * so that no C++ runtime is loaded. */

#include <allegro.h>
#include <xalleg.h>

#include <stdio.h>
#include <time.h>

static void stamp_first_frame(void) {
    struct timespec now;
    XSync(_xwin.display, False);
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("first frame %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
}

static void draw_mark(int x, int y) {
    scare_mouse();
    acquire_screen();
    rectfill(screen, x - 4, y - 4, x + 4, y + 4, makecol(255, 255, 255));
    release_screen();
    unscare_mouse();
}

int main(void) {
    int held = 0;
    if (allegro_init() != 0)
        return 1;
    install_keyboard();
    install_timer();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
        fprintf(stderr, "startup_floor: no window (%s)\n", allegro_error);
        return 1;
    }
    show_mouse(screen);
    scare_mouse();
    acquire_screen();
    clear_to_color(screen, makecol(0, 74, 148));
    release_screen();
    unscare_mouse();
    stamp_first_frame();
    while (!key[KEY_ESC]) {
        if (mouse_needs_poll())
            poll_mouse();
        if (mouse_b & 1) {
            held = 1;
        } else if (held) {
            held = 0;
            draw_mark(mouse_x, mouse_y);
        }
        rest(10);
    }
    return 0;
}
END_OF_MAIN()
