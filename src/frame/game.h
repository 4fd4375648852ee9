// Start-up, the game loop (one pass per board), the frame loop (one pass per frame), shutdown.
#pragma once

// Set by the menu: leave the frame loop when the current frame has finished.
extern bool new_game_requested;
// Set by Quit or Escape: shut down instead of starting another game.
extern bool quit_requested;

// The whole program: returns 1 after a start-up failure, exits with status 0 after a quit.
int run_game();
