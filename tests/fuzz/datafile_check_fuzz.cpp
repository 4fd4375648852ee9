// The byte check of lorvenk.dat fed anything: it never reads outside the file (an exactly
// sized copy lets ASan see a byte too far), and whatever it passes, the library loads whole:
// as many objects as the header counts, each a picture or a font.
#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "services/datafile_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::remove_scratch_at_exit();
    // The library without a display: load_datafile and memory bitmaps work so.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    const DatafileCheck check = check_datafile_bytes(size > 0 ? copy.get() : nullptr, size);

    if (check.fault != DATAFILE_SOUND) {
        FUZZ_REQUIRE(check.object >= -1 && check.object < std::max(check.object_count, 1));
        FUZZ_REQUIRE(std::strlen(datafile_fault_text(check.fault)) > 0);
        return 0;
    }

    // A sound file cut by a single byte is not.
    FUZZ_REQUIRE(check.object_count > 0);
    FUZZ_REQUIRE(check_datafile_bytes(copy.get(), size - 1).fault != DATAFILE_SOUND);

    const std::string path = fuzz::scratch_path("lorvenk.dat");
    fuzz::write_input(path, data, size);
    DATAFILE* loaded = load_datafile(path.c_str());
    FUZZ_REQUIRE(loaded != nullptr);
    int count = 0;
    for (; loaded[count].type != DAT_END; ++count) {
        FUZZ_REQUIRE(loaded[count].type == DAT_BITMAP || loaded[count].type == DAT_FONT);
        FUZZ_REQUIRE(loaded[count].dat != nullptr);
        if (loaded[count].type == DAT_BITMAP) {
            const BITMAP* bitmap = static_cast<const BITMAP*>(loaded[count].dat);
            FUZZ_REQUIRE(bitmap->w > 0 && bitmap->h > 0);
        }
    }
    FUZZ_REQUIRE(count == check.object_count);
    unload_datafile(loaded);
    return 0;
}
