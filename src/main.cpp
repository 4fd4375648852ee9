/*
 * Hands control to run_game and exits with its result.
 */
#include <allegro.h>

#include "frame/game.h"

int main() {
    return run_game();
}
END_OF_MAIN()
