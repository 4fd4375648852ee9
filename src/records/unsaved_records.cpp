/*
 * Saves the two record files and tracks, for each, the bytes it should hold and whether it holds
 * them yet. A change is encoded into an image and published twice over: to `last`, which the
 * game's thread consults, and to a snapshot that other threads may read. An image is marked as
 * behind before the write and cleared only after it succeeds, so a failed save stays pending for
 * save_unsaved_records or save_published_records.
 */
#include "unsaved_records.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "records/file_bytes.h"
#include "state/settings.h"
#include "state/snapshot.h"

namespace {

static_assert(GUESS_FREE_FILE_SIZE >= HALL_OF_FAME_FILE_SIZE, "an image holds either file");

// What a file would hold, and whether the file holds it yet.
struct FileImage {
    unsigned char bytes[GUESS_FREE_FILE_SIZE];
    int16_t size;
    bool behind;
};

// Indexed by RecordFile, so the order here must match that enum's values.
constexpr const char* FILE_NAMES[RECORD_FILES] = {HALL_OF_FAME_FILE_NAME, GUESS_FREE_FILE_NAME};

Snapshot<FileImage> published[RECORD_FILES];
// The game's thread's own copy of what it published last.
FileImage last[RECORD_FILES] = {};

RecordFile file_in_force() {
    return guess_free_mode ? GUESS_FREE_RECORDS : HALL_OF_FAME_RECORDS;
}

FileImage image_of(RecordFile file, const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]) {
    // Zeroed because the shorter file fills only 612 of the 616 bytes, and published_record_file
    // copies them all.
    FileImage image{};
    if (file == GUESS_FREE_RECORDS) {
        // The flag comes from the mode in force, not from `file`: saving this file while the mode
        // is off stores 0 ahead of its tables.
        encode_guess_free_records(guess_free_mode, tables, image.bytes);
        image.size = GUESS_FREE_FILE_SIZE;
    } else {
        unsigned char bytes[HALL_OF_FAME_FILE_SIZE];
        encode_hall_of_fame(tables, bytes);
        std::memcpy(image.bytes, bytes, sizeof bytes);
        image.size = HALL_OF_FAME_FILE_SIZE;
    }
    return image;
}

void publish(RecordFile file, const FileImage& image) {
    last[file] = image;
    published[file].publish(image);
}

bool write(RecordFile file, const FileImage& image, const char* folder) {
    // Joined without a separator, so a folder must bring its own trailing slash.
    const std::string path = std::string(folder) + FILE_NAMES[file];
    return save_game_file(path.c_str(), image.bytes, static_cast<size_t>(image.size));
}

// Publishes `image` as what the file is behind, writes it, and on success publishes it as held.
bool save_image(RecordFile file, FileImage image, const char* folder) {
    // `image` is a copy, which lets save_unsaved_records pass last[file] although publish
    // overwrites that entry.
    image.behind = true;
    publish(file, image); // until the file holds it, this is what a lost display saves
    if (!write(file, image, folder))
        return false;
    image.behind = false;
    publish(file, image);
    return true;
}

} // namespace

// The file is chosen by the mode, so `tables` must be the set in force, or one set would be
// published as the other's file.
void records_changed(const HallOfFameTable (&tables)[HALL_OF_FAME_TABLES]) {
    const RecordFile file = file_in_force();
    FileImage image = image_of(file, tables);
    image.behind = true;
    publish(file, image);
}

bool save_records(RecordFile file, const char* folder) {
    const HallOfFameTable(&tables)[HALL_OF_FAME_TABLES] =
        file == GUESS_FREE_RECORDS ? guess_free_hall_of_fame : hall_of_fame;
    return save_image(file, image_of(file, tables), folder);
}

bool save_hall_of_fame_in_force(const char* folder) {
    return save_records(file_in_force(), folder);
}

bool save_unsaved_records(const char* folder) {
    // Below, the save stands to the left of &&, so a failure with the first file does not skip the
    // second.
    bool all_saved = true;
    for (int file = 0; file < RECORD_FILES; ++file)
        if (last[file].behind)
            all_saved = save_image(static_cast<RecordFile>(file), last[file], folder) && all_saved;
    return all_saved;
}

// Reads the plain copy, which has no lock; other threads need published_record_file.
bool record_file_behind(RecordFile file) {
    return last[file].behind;
}

bool published_record_file(RecordFile file, unsigned char (&bytes)[GUESS_FREE_FILE_SIZE],
                           int& size) {
    FileImage image{};
    if (!published[file].read(image)) {
        // Before any publication `bytes` is left untouched, and the size of 0 tells the caller so.
        size = 0;
        return false;
    }
    std::memcpy(bytes, image.bytes, sizeof bytes);
    size = image.size;
    return image.behind;
}

// Leaves the `behind` marks as they are, so a second call writes the same images again.
bool save_published_records(const char* folder) {
    bool all_saved = true;
    for (int file = 0; file < RECORD_FILES; ++file) {
        FileImage image{};
        if (published[file].read(image) && image.behind)
            all_saved = write(static_cast<RecordFile>(file), image, folder) && all_saved;
    }
    return all_saved;
}
