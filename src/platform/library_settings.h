// The library's configuration files (allegro.cfg beside the program or under $ALLEGRO,
// ~/allegro.cfg, ~/.allegrorc, /etc/allegro.cfg, /etc/allegrorc) may have been left by any
// other program of the library. The settings this game depends on are pinned over them: which
// system and graphics driver it gets, and how the mouse and the keys are read.
#pragma once

// The sections of the library's configuration that hold those settings: the system driver and
// Xlib's own locking ([system], read by allegro_init), the graphics drivers and the display's
// pacing ([graphics], read by set_gfx_mode), the mouse driver and its buttons ([mouse], read by
// install_mouse) and the X key codes' keys ([xkeymap], read by install_keyboard, one key per
// key code).
constexpr const char* PINNED_LIBRARY_SECTIONS[] = {"system", "graphics", "mouse", "xkeymap"};

// Hooks each of those sections, so that whatever a file says there the library gets its own
// default for every key of them: its own detection of the system, graphics and mouse drivers,
// Xlib locking itself, every button the mouse has and no third one made of left + right, and
// the X server's key mapping. A hooked key is answered at once, without searching any file.
// Other sections stay the player's. Call before allegro_init.
void pin_library_settings();
