// The pictures of the game in docs/screenshots/: each one a scripted scene played in the real
// window on a depth-24 server, and the parts of the window that may differ from one run to
// the next. make_screenshots saves them; the end-to-end tests play the scenes again and compare.
#pragma once

#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

struct Screenshot {
    std::string file;        // its name in docs/screenshots/
    std::string description; // what it shows, for messages
    // Brings a game, started by `take` in an empty folder, to the scene; false, with the
    // reason in `error`, when it does not get there.
    bool (*play_scene)(XSession& x, GameProcess& game, std::string& error);
    // Writes the files the game starts from into its folder.
    bool (*write_files)(GameProcess& game, std::string& error);
    // A Medium game under way: its board, clock and count of cells left differ from run to
    // run, since the mines are laid from the time and the clock runs.
    bool game_running;
};

// Every picture, in the order make_screenshots takes them.
const std::vector<Screenshot>& screenshots();

// The window pixels of `shot` that may differ from one run to the next, row by row: the frame
// rate line, which counts what the machine manages, and the 2 x 2 corner under the parked
// pointer, where a display driver may or may not draw the game's cursor; for a running game
// also every board cell, the clock and the line of cells left.
std::vector<bool> varying_pixels(const Screenshot& shot);

// Starts a depth-24 X server and the game in a fresh folder, plays the scene and reads the
// window once its picture has settled. False, with the reason in `error`, on any failure.
bool take(const Screenshot& shot, RgbPicture& picture, std::string& error);

// Where two pictures differ outside the varying pixels: the count, and the first few places.
struct PictureDifference {
    size_t count = 0;
    std::string first_places;
};
PictureDifference compare_pictures(const RgbPicture& seen, const RgbPicture& expected,
                                   const std::vector<bool>& varying);

} // namespace e2e
