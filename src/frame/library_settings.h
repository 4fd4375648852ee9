// The library's configuration files (allegro.cfg beside the program or under $ALLEGRO,
// ~/allegro.cfg, ~/.allegrorc, /etc/allegro.cfg, /etc/allegrorc) may have been left by any
// other program of the library. The settings this game depends on are pinned over them: which
// system and graphics driver it gets, and how the mouse and the keys are read.
#pragma once

#include <string>

// The overriding configuration text. An empty value hides whatever a file says, so the
// library falls back on its own default: its own detection of the system, graphics and mouse
// drivers, no third button made of left + right, every button the mouse has, and the X
// server's key mapping.
std::string pinned_library_settings();

// Hands the text above to the library (override_config_data): call before allegro_init, after
// set_uformat.
void pin_library_settings();
