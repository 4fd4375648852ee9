// The halls of fame while the file is behind them: from the moment a won time enters a table
// (with the name still to be typed) until a save of them succeeds, and after a save that
// failed (a full disk), until one that does. A lost display ends the game from whichever
// thread finds the connection gone, most often not the game's own; the record then reaches
// the file all the same, as far as it has come: the name typed so far, the time.
//
// The game's thread publishes the tables here at every such change; any thread can read them,
// whole and as they were at one publication (a reader that meets a publication in progress
// reads again), and save them.
#pragma once

#include "records/hall_of_fame_file.h"

// Main thread: the tables have changed and the file does not hold them yet. They are
// published as they stand.
void hall_of_fame_changed(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]);

// Main thread: saves the tables (save_hall_of_fame) and, when that succeeds, marks them
// saved; a save that fails leaves them unsaved, to be saved by the next save or at quit.
bool save_changed_hall_of_fame(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES],
                               const char* path = HALL_OF_FAME_FILE_NAME);

// Whether the file is behind the tables last published.
bool hall_of_fame_unsaved();

// Any thread: the tables last published, as the file would hold them; returns whether the
// file is behind them.
bool published_hall_of_fame(unsigned char (&bytes)[HALL_OF_FAME_FILE_SIZE]);

// Any thread, for a save that must not touch the game's state (the lost display's): writes
// the tables last published when the file is behind them. True when nothing is left unsaved.
bool save_published_hall_of_fame(const char* path = HALL_OF_FAME_FILE_NAME);
