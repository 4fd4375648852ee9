// Shows every 16-bit colour once in an 800 x 600 window, as the game's screen is made, so
// that a test can read how the library converts each one on a deeper X server.
//
// Colour c lies at (c mod 800, COLOUR_PROBE_TOP + c / 800); everything else is the game's
// background. The file "ready" appears in the working directory once all is drawn.

#include <allegro.h>
#include <cstdio>

#include "colour_probe.h"

int main() {
    if (allegro_init() != 0) {
        std::fprintf(stderr, "colour probe: no library: %s\n", allegro_error);
        return 1;
    }
    install_keyboard(); // as the game does: the window is made the same way
    install_timer();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, COLOUR_PROBE_WIDTH, 600, 0, 0) != 0) {
        std::fprintf(stderr, "colour probe: no window: %s\n", allegro_error);
        return 1;
    }
    // Composed off-screen and shown with one blit, as the game's panels are.
    BITMAP* picture = create_bitmap(COLOUR_PROBE_WIDTH, 600);
    if (picture == nullptr)
        return 1;
    clear_to_color(picture, COLOUR_PROBE_BACKGROUND);
    for (int c = 0; c < COLOUR_PROBE_COLOURS; ++c)
        putpixel(picture, c % COLOUR_PROBE_WIDTH, COLOUR_PROBE_TOP + c / COLOUR_PROBE_WIDTH, c);
    blit(picture, screen, 0, 0, 0, 0, COLOUR_PROBE_WIDTH, 600);
    rest(100); // the library's own thread passes the picture on to the server
    if (FILE* ready = std::fopen("ready", "w"))
        std::fclose(ready);
    for (;;)
        rest(100);
}
END_OF_MAIN()
