/*
 * Passes the command line to run_game, whose result becomes the exit status.
 */
#include <allegro.h>

#include "frame/game.h"

int main(int argc, char* argv[]) {
    return run_game(argc, argv);
}
END_OF_MAIN()
