/*
 * Loads the game's datafile in two passes: the raw bytes are checked before Allegro parses them,
 * then the loaded objects are compared with a table of the kind and size needed at each index. A
 * failed load returns null and tells its story through two channels, a damage text for an unfit
 * file and an errno value for a system failure; both can be empty. The table is ordered by the
 * datafile's index, so the two must change together.
 */
#include "datafile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_bytes.h"
#include "services/datafile_check.h"

// The loader returns its result and does not set this; the inline accessors index it unchecked, so
// it must be assigned before they are used.
DATAFILE* datafile = nullptr;

namespace {

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int CELL_WIDTH = 20;       // a cell picture is drawn at the cell's corner and must not
constexpr int CELL_HEIGHT = 22;      // spill onto its neighbours
constexpr int TEXT_LINE_HEIGHT = 10; // the status lines lie ten pixels apart

// What the game needs of each object: its kind, and the size of a picture or the height of
// a font.
struct ObjectNeeds {
    int type;
    int min_width, max_width; // pictures only
    int min_height, max_height;
};

constexpr ObjectNeeds picture(int min_width, int min_height, int max_width, int max_height) {
    return {DAT_BITMAP, min_width, max_width, min_height, max_height};
}
// The zero widths are placeholders: the check reads only the height of a font.
constexpr ObjectNeeds font_of_height(int min_height, int max_height) {
    return {DAT_FONT, 0, 0, min_height, max_height};
}

constexpr ObjectNeeds EMBLEM = picture(EMBLEM_WIDTH, EMBLEM_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT);
constexpr ObjectNeeds CELL = picture(1, 1, CELL_WIDTH, CELL_HEIGHT);
constexpr ObjectNeeds TEXT_FONT = font_of_height(1, TEXT_LINE_HEIGHT);
constexpr ObjectNeeds OTHER_FONT = font_of_height(1, SCREEN_HEIGHT);
// The limit is what fits right of and below the drawing position: 800 - 342 = 458 wide and 600 - 2
// = 598 tall.
constexpr ObjectNeeds CLOCK_FRAME =
    picture(1, 1, SCREEN_WIDTH - CLOCK_FRAME_X, SCREEN_HEIGHT - CLOCK_FRAME_Y);

constexpr ObjectNeeds NEEDS[LV_COUNT] = {
    EMBLEM,      // LV_EMBLEM_SK_BMP
    TEXT_FONT,   // LV_FONT_TEXT_TXT
    TEXT_FONT,   // LV_FONT_SLOVAK_TXT
    CELL,        // LV_CELL_COVERED_BMP
    CELL,        // LV_CELL_1_BMP
    CELL,        // LV_CELL_2_BMP
    CELL,        // LV_CELL_3_BMP
    CELL,        // LV_CELL_4_BMP
    CELL,        // LV_CELL_5_BMP
    CELL,        // LV_CELL_6_BMP
    CELL,        // LV_CELL_OPEN_BMP
    CELL,        // LV_CELL_HINT_BMP
    CELL,        // LV_CELL_WRONG_FLAG_BMP
    CELL,        // LV_CELL_FLAG_BMP
    CELL,        // LV_CELL_MINE_BMP
    EMBLEM,      // LV_EMBLEM_EN_BMP
    OTHER_FONT,  // LV_FONT_CLOCK_TXT
    EMBLEM,      // LV_EMBLEM_PT_BMP
    OTHER_FONT,  // LV_FONT_RULER_TXT
    CLOCK_FRAME, // LV_CLOCK_FRAME_BMP
};
// The cells between 3 and 14 are pinned only by their two ends, which is enough because they share
// one entry.
static_assert(LV_EMBLEM_SK_BMP == 0 && LV_FONT_TEXT_TXT == 1 && LV_FONT_SLOVAK_TXT == 2 &&
                  LV_CELL_COVERED_BMP == 3 && LV_CELL_MINE_BMP == 14 && LV_EMBLEM_EN_BMP == 15 &&
                  LV_FONT_CLOCK_TXT == 16 && LV_EMBLEM_PT_BMP == 17 && LV_FONT_RULER_TXT == 18 &&
                  LV_CLOCK_FRAME_BMP == 19 && LV_COUNT == 20,
              "the table follows the datafile's index");

// The attribute lets the compiler check arguments against a literal format. Results longer than
// 255 characters are cut.
__attribute__((format(printf, 1, 2))) std::string format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string object_fault(int index, const DATAFILE& object) {
    const ObjectNeeds& needs = NEEDS[index];
    // The kind comes first because the casts of dat below depend on it.
    if (object.type != needs.type)
        return format("Object %d should be a %s.", index,
                      needs.type == DAT_BITMAP ? "picture" : "font");
    if (needs.type == DAT_BITMAP) {
        const BITMAP* bitmap = static_cast<const BITMAP*>(object.dat);
        // Both bounds are inclusive: a 20 x 22 cell passes, a 21 x 22 one is reported.
        if (bitmap->w < needs.min_width || bitmap->w > needs.max_width ||
            bitmap->h < needs.min_height || bitmap->h > needs.max_height)
            return format("Picture %d is %d x %d pixels; the game needs %d x %d to %d x %d.", index,
                          bitmap->w, bitmap->h, needs.min_width, needs.min_height, needs.max_width,
                          needs.max_height);
    } else {
        const int height = text_height(static_cast<FONT*>(object.dat));
        if (height < needs.min_height || height > needs.max_height)
            return format("Font %d is %d pixels tall; the game needs %d to %d.", index, height,
                          needs.min_height, needs.max_height);
    }
    return "";
}

} // namespace

std::string check_loaded_datafile(const DATAFILE* data) {
    int count = 0;
    // The bound lets the end marker at data[20] be examined; if another object stands there, count
    // becomes 21 and the loop stops without looking further.
    while (count <= LV_COUNT && data[count].type != DAT_END)
        ++count;
    if (count < LV_COUNT)
        return format("It holds only %d objects; the game needs %d.", count, LV_COUNT);
    if (count > LV_COUNT)
        return format("It holds more than the %d objects the game uses.", LV_COUNT);
    for (int index = 0; index < LV_COUNT; ++index) {
        const std::string fault = object_fault(index, data[index]);
        if (!fault.empty())
            return fault;
    }
    return "";
}

DATAFILE* load_checked_datafile(const char* path, std::string& damage, int* read_error) {
    damage.clear();
    int no_error = 0;
    // With no pointer from the caller the reference binds to a local, so the code below can write
    // it unconditionally.
    int& error = read_error != nullptr ? *read_error : no_error;
    error = 0;

    // Only what the file holds is read: its size comes from the open file itself.
    errno = 0;
    const int fd = open_regular_file(path);
    if (fd < 0) {
        error = errno; // 0 for something that is not a file at all
        return nullptr;
    }
    struct stat status;
    if (fstat(fd, &status) != 0) {
        error = errno;
        close(fd);
        return nullptr;
    }
    // Compared before the conversion to size_t and before allocating, so the buffer never exceeds
    // the limit; a file of exactly 1048576 bytes is still accepted.
    if (status.st_size > static_cast<off_t>(DATAFILE_SIZE_LIMIT)) {
        close(fd);
        damage = "It is far too large to be the game's datafile.";
        return nullptr;
    }
    const size_t file_size = static_cast<size_t>(status.st_size);
    if (file_size == 0) {
        close(fd);
        return nullptr; // empty
    }
    // The nothrow form turns a shortage into null, reported as ENOMEM, instead of an exception.
    const std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[file_size]);
    if (bytes == nullptr) {
        close(fd);
        error = ENOMEM;
        return nullptr;
    }
    errno = 0;
    const size_t size = read_open_file(fd, bytes.get(), file_size);
    // Saved before close, which may change errno.
    const int read_errno = errno;
    close(fd);
    // A short read without an error goes on: the check gets the count actually read and judges
    // that.
    if (size < file_size && read_errno != 0) {
        error = read_errno;
        return nullptr;
    }
    const DatafileCheck check = check_datafile_bytes(bytes.get(), size);
    if (check.fault != DATAFILE_SOUND) {
        // Header texts have no %d; printf ignores the surplus argument.
        damage = format(datafile_fault_text(check.fault), check.object);
        return nullptr;
    }

    errno = 0;
    DATAFILE* data = load_datafile(path);
    if (data == nullptr) {
        error = errno; // the library keeps the system's reason there
        return nullptr;
    }
    damage = check_loaded_datafile(data);
    if (!damage.empty()) {
        // Freed here because the caller receives null and could not unload it; on success the
        // caller owns the datafile.
        unload_datafile(data);
        return nullptr;
    }
    return data;
}
