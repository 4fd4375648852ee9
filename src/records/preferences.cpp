/*
 * Carries five settings between the game's globals, a packed file and a snapshot for other
 * threads. Loading goes through read_preferences and apply_preferences; saving gathers the globals
 * with current_preferences and hands them to write_preferences. A save from another thread uses
 * the snapshot instead, so it writes what publish_preferences last stored, not later changes.
 */
#include "preferences.h"

#include "records/file_bytes.h"
#include "state/snapshot.h"

namespace {

constexpr int DIFFICULTY_AT = 0;
constexpr int BOARD_SIDE_AT = 4;
constexpr int MINE_COUNT_AT = 8;
constexpr int VSYNC_AT = 12;
// Follows the single retrace byte without padding, so the field is unaligned and is reached
// through the byte helpers; 13 + 4 = 17 ends the file.
constexpr int LANGUAGE_AT = 13;

Snapshot<Preferences> published;

bool write_preferences(const Preferences& preferences, const char* path) {
    unsigned char bytes[PREFERENCES_FILE_SIZE];
    put_int32_le(bytes + DIFFICULTY_AT, preferences.difficulty);
    put_int32_le(bytes + BOARD_SIDE_AT, preferences.board_side);
    put_int32_le(bytes + MINE_COUNT_AT, preferences.mine_count);
    bytes[VSYNC_AT] = preferences.vsync_enabled ? 1 : 0;
    put_int32_le(bytes + LANGUAGE_AT, preferences.language);
    return save_game_file(path, bytes, sizeof bytes);
}

} // namespace

Preferences read_preferences(const char* path) {
    unsigned char bytes[PREFERENCES_FILE_SIZE];
    const size_t count = read_file_start(path, bytes, sizeof bytes);

    // A field counts only when the file holds all of its bytes.
    auto reaches = [count](int at, int size) { return count >= static_cast<size_t>(at + size); };

    // Starts with the defaults, which stay wherever the file stops short: 14 bytes replace the
    // first four fields, but the language needs 17 and stays English.
    Preferences preferences;
    if (reaches(DIFFICULTY_AT, 4))
        preferences.difficulty = get_int32_le(bytes + DIFFICULTY_AT);
    if (reaches(BOARD_SIDE_AT, 4))
        preferences.board_side = get_int32_le(bytes + BOARD_SIDE_AT);
    if (reaches(MINE_COUNT_AT, 4))
        preferences.mine_count = get_int32_le(bytes + MINE_COUNT_AT);
    if (reaches(VSYNC_AT, 1))
        preferences.vsync_enabled = bytes[VSYNC_AT] != 0;
    if (reaches(LANGUAGE_AT, 4))
        preferences.language = get_int32_le(bytes + LANGUAGE_AT);

    // The difficulty picks a hall-of-fame table, so a damaged one must never get through.
    if (preferences.difficulty < DIFFICULTY_CUSTOM || preferences.difficulty > DIFFICULTY_HARD)
        preferences.difficulty = DEFAULT_DIFFICULTY;
    return preferences;
}

// Copies the globals one by one without a lock, so it belongs on the thread that changes them.
Preferences current_preferences() {
    Preferences preferences;
    preferences.difficulty = difficulty;
    preferences.board_side = board_side;
    preferences.mine_count = mine_count;
    preferences.vsync_enabled = vsync_enabled;
    preferences.language = language;
    return preferences;
}

// Checks nothing: the limit on the difficulty is applied in read_preferences, so values from
// elsewhere must already keep to it.
void apply_preferences(const Preferences& preferences) {
    difficulty = preferences.difficulty;
    board_side = preferences.board_side;
    mine_count = preferences.mine_count;
    vsync_enabled = preferences.vsync_enabled;
    language = preferences.language;
}

void load_preferences(const char* path) {
    apply_preferences(read_preferences(path));
}

bool save_preferences(const char* path) {
    return write_preferences(current_preferences(), path);
}

void publish_preferences() {
    published.publish(current_preferences());
}

bool save_published_preferences(const char* path) {
    Preferences preferences;
    // When the snapshot has nothing to give, this returns true without writing, so the defaults
    // above never replace the player's file.
    return !published.read(preferences) || write_preferences(preferences, path);
}
