// The whole game screen, composed of the board, the status frame and the menu.
#pragma once

// Paints the whole screen for a board just set up: background, clock frame, ruler, cells.
void draw_game_screen();
