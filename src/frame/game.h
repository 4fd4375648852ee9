// Start-up, the game loop (one pass per board), the frame loop (one pass per frame), shutdown.
#pragma once

// The whole program: returns 1 after a start-up failure, exits with status 0 after a quit.
// With --help or --version it prints and returns 0, with a bad command line it says so and
// returns 2, before anything else starts.
int run_game(int argc, char** argv);
