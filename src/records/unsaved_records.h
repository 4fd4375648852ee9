// The record files, melhores.lvk and logica.lvk (the mode of boards that need no guessing),
// while the game is ahead of them: from the moment a won time enters a table (with the name
// still to be typed) until a save of that file succeeds, and after a save that failed (a full
// disk) until one that does. A lost display ends the game from whichever thread finds the
// connection gone, most often not the game's own; the records then reach their files all the
// same, as far as they have come: the name typed so far, the time.
//
// The game's thread publishes each file's image, the bytes it would write, at every such
// change (a Snapshot, as the settings are published); any thread reads the images whole and
// writes those whose file is behind. The game's saves of the two files go through here.
#pragma once

#include "records/guess_free_records.h"
#include "records/hall_of_fame_file.h"

enum RecordFile : int {
    HALL_OF_FAME_RECORDS, // melhores.lvk
    GUESS_FREE_RECORDS,   // logica.lvk
    RECORD_FILES,
};

// Main thread: the tables in force (halls_of_fame_in_force) have changed and their file does
// not hold them yet; `tables` are them as they stand (with the name being typed ended where
// the typing stands).
void records_changed(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]);

// Main thread: writes `file` from the game's own state (melhores.lvk's tables; logica.lvk's
// mode and tables) into `folder` ("" for the working directory). On success the file holds
// the game's records; a save that fails says so on standard error and leaves the file behind,
// to be saved again by the next save of it or by save_unsaved_records.
bool save_records(RecordFile file, const char* folder = "");
// The same for the file that holds the tables in force.
bool save_hall_of_fame_in_force(const char* folder = "");

// Main thread, at quit: writes again each file whose last save failed. True when none is left
// behind.
bool save_unsaved_records(const char* folder = "");

// Whether `file` is behind the image last published of it.
bool record_file_behind(RecordFile file);

// Any thread: the image last published of `file`, as many bytes as it has (0 before the first
// publication); returns whether the file is behind it.
bool published_record_file(RecordFile file, unsigned char (&bytes)[GUESS_FREE_FILE_SIZE],
                           int& size);

// Any thread, for a save that must not touch the game's state (the lost display's): writes
// the image last published of each file that is behind it. True when none is left behind.
bool save_published_records(const char* folder = "");
