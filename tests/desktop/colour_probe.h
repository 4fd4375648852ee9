// Where the colour probe shows its colours.
#pragma once

constexpr int COLOUR_PROBE_WIDTH = 800;
constexpr int COLOUR_PROBE_TOP = 200; // below the places a window search looks at
constexpr int COLOUR_PROBE_COLOURS = 65536;
constexpr int COLOUR_PROBE_BACKGROUND = 0x43D4;
