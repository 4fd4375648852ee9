// Start-up, the game loop (one pass per board), the frame loop (one pass per frame), shutdown.
#pragma once

// The whole program: returns 1 after a start-up failure, exits with status 0 after a quit.
int run_game();
