// Loading lorvenk.dat at start-up: the built file loads; a damaged one, or a sound datafile
// that does not hold the game's objects, is refused with a word on what is wrong.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datafile_bytes.h"
#include "headless_allegro.h"
#include "services/datafile.h"

namespace {

using namespace test_datafile;

// Each test gets a fresh temporary folder and the built file in two forms: its raw bytes in
// `built`, and the same bytes split into one entry per object in `objects`. Tests alter copies of
// these and write them to path(), so the file at LORVENK_DAT_PATH stays as it was built.
class DatafileLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        start_headless_allegro();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kalevrin-datafile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        built = read_file(LORVENK_DAT_PATH);
        ASSERT_FALSE(built.empty()) << "cannot read " LORVENK_DAT_PATH;
        objects = split_objects(built);
        // The cases below index objects up to 19 and expect messages that name 20, so a different
        // count has to stop the test here.
        ASSERT_EQ(objects.size(), 20u);
    }
    // remove_all deletes a symbolic link itself and not its target, so the built file survives the
    // test that links to it.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path() const { return dir + "/lorvenk.dat"; }

    // Loads `bytes` as lorvenk.dat; returns the damage text, and whether it loaded.
    std::pair<bool, std::string> load(const Bytes& bytes) {
        write_file(path(), bytes);
        return load_path();
    }
    std::pair<bool, std::string> load_path() {
        // The loader has to overwrite this on every path: a success must leave "", and a call that
        // forgot to set the text would show up as "untouched".
        std::string damage = "untouched";
        DATAFILE* data = load_checked_datafile(path().c_str(), damage);
        if (data != nullptr)
            unload_datafile(data);
        // By now the objects are freed, so the pointer is only compared with null and must not be
        // followed.
        return {data != nullptr, damage};
    }

    std::string dir;
    Bytes built;
    std::vector<Bytes> objects;
};

TEST_F(DatafileLoad, TheBuiltFileLoads) {
    std::string damage = "untouched";
    DATAFILE* data = load_checked_datafile(LORVENK_DAT_PATH, damage);
    ASSERT_NE(data, nullptr) << damage;
    EXPECT_EQ(damage, "");
    // The check that refuses unsuitable objects is also called directly here, on data that is
    // already loaded.
    EXPECT_EQ(check_loaded_datafile(data), "");
    unload_datafile(data);
}

TEST_F(DatafileLoad, DamagedFilesAreRefusedWithWhatIsWrong) {
    // An empty `damage` in this table means that any text will do, as long as there is one. The
    // other cases pin the exact wording.
    const struct {
        const char* what;
        Bytes bytes;
        std::string damage;
    } cases[] = {
        {"truncated to 100 bytes", cut(built, 100),
         "Object 0 is cut short: the file is truncated or damaged."},
        {"truncated to half", cut(built, built.size() / 2), ""},
        {"only its header", cut(built, HEADER_SIZE),
         "Object 0 is cut short: the file is truncated or damaged."},
        {"its header then garbage", header_then_garbage(built), ""},
        {"every 997th byte flipped", with_every_byte_flipped(built, 997), ""},
        {"packed",
         [this] {
             Bytes packed = built;
             // Allegro marks a packed file by '!' in place of '.' as the fourth byte. Only the
             // mark changes here, the contents stay unpacked, so the refusal has to come from the
             // header.
             packed[3] = '!';
             return packed;
         }(),
         "It is not an unpacked Allegro datafile."},
    };
    for (const auto& c : cases) {
        const auto [loaded, damage] = load(c.bytes);
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_FALSE(damage.empty()) << c.what;
        if (!c.damage.empty()) {
            EXPECT_EQ(damage, c.damage) << c.what;
        }
    }
}

// Sound datafiles, as dat could write them, that are not the game's.
TEST_F(DatafileLoad, ObjectsTheGameDoesNotUseAreRefused) {
    // Works on a copy of `objects`, so each case differs from the sound file in one object only.
    auto replaced = [this](size_t index, const Bytes& object) {
        std::vector<Bytes> changed = objects;
        changed[index] = object;
        return join_objects(changed);
    };
    std::vector<Bytes> swapped = objects;
    // Object 1 is a font and object 3 a picture, so both places now hold the wrong kind. The
    // message expected below names the lower index.
    std::swap(swapped[1], swapped[3]);
    std::vector<Bytes> longer = objects;
    longer.push_back(objects[3]);

    // Most sizes sit one past a limit: 21 against 20 wide, 23 against 22 tall, 11 against 10. The
    // made pictures have 16 bits a pixel, so their last argument is width * height * 2, which is
    // 924 bytes for 21 x 22. The clock frame's limit of 458 is what an 800-pixel screen leaves to
    // the right of x = 342.
    const struct {
        const char* what;
        Bytes bytes;
        std::string damage;
    } cases[] = {
        {"16 objects", join_objects({objects.begin(), objects.begin() + 16}),
         "It holds only 16 objects; the game needs 20."},
        {"21 objects", join_objects(longer), "It holds more than the 20 objects the game uses."},
        {"a picture and a font swapped", join_objects(swapped), "Object 1 should be a font."},
        {"a cell too large",
         replaced(5, make_object("BMP ", picture_data(16, 21, 22, 21 * 22 * 2))),
         "Picture 5 is 21 x 22 pixels; the game needs 1 x 1 to 20 x 22."},
        {"a cell too tall",
         replaced(14, make_object("BMP ", picture_data(16, 20, 23, 20 * 23 * 2))),
         "Picture 14 is 20 x 23 pixels; the game needs 1 x 1 to 20 x 22."},
        {"an emblem too small", replaced(15, objects[3]),
         "Picture 15 is 20 x 22 pixels; the game needs 26 x 16 to 800 x 600."},
        {"a text font too tall", replaced(2, make_object("FONT", font_data(1, 32, 126, 6, 11))),
         "Font 2 is 11 pixels tall; the game needs 1 to 10."},
        {"a font without height", replaced(18, make_object("FONT", font_data(1, 48, 57, 3, 0))),
         "Font 18 is 0 pixels tall; the game needs 1 to 600."},
        {"a clock frame off the screen",
         replaced(19, make_object("BMP ", picture_data(16, 459, 1, 459 * 2))),
         "Picture 19 is 459 x 1 pixels; the game needs 1 x 1 to 458 x 598."},
    };
    for (const auto& c : cases) {
        const auto [loaded, damage] = load(c.bytes);
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(damage, c.damage) << c.what;
    }

    // The same objects in their places load again.
    const auto [loaded, damage] = load(join_objects(objects));
    EXPECT_TRUE(loaded) << damage;
    EXPECT_EQ(damage, "");
}

// Missing, or not a file: no words on damage, and no wait.
TEST_F(DatafileLoad, WhatIsNotAFileIsMissing) {
    EXPECT_EQ(load_path(), std::make_pair(false, std::string()));
    // A file of no bytes counts as missing and not as damaged, so the text stays empty.
    write_file(path(), {});
    EXPECT_EQ(load_path(), std::make_pair(false, std::string())) << "empty";
    std::filesystem::remove(path());
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // loader that simply opened the path would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    EXPECT_EQ(load_path(), std::make_pair(false, std::string())) << "FIFO";
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    EXPECT_EQ(load_path(), std::make_pair(false, std::string())) << "folder";
    std::filesystem::remove(path());
    // Links are followed: what counts is the kind of file at the far end.
    std::filesystem::create_symlink(LORVENK_DAT_PATH, path());
    EXPECT_EQ(load_path(), std::make_pair(true, std::string())) << "a link to the built file";
}

TEST_F(DatafileLoad, AFileTooLargeToBeOursIsRefusedUnread) {
    Bytes large = built;
    // One byte over the limit, the size alone decides and the sound objects at the front do not
    // help.
    large.resize(DATAFILE_SIZE_LIMIT + 1, 0);
    const auto [loaded, damage] = load(large);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(damage, "It is far too large to be the game's datafile.");
    // At exactly the limit the size is accepted, so the refusal now comes from the zeros that
    // follow the last object. The two messages together fix the limit as inclusive.
    large.resize(DATAFILE_SIZE_LIMIT);
    EXPECT_EQ(load(large).second, "It has bytes after its last object.");
}

} // namespace

namespace {

// The system's reason comes back when the file cannot be opened or read, and only then.
TEST_F(DatafileLoad, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    const auto read_error_of = [this] {
        std::string damage;
        // Neither 0 nor a real errno value, so a loader that never stored its result would fail
        // every check below.
        int read_error = -1;
        DATAFILE* data = load_checked_datafile(path().c_str(), damage, &read_error);
        if (data != nullptr)
            unload_datafile(data);
        return read_error;
    };
    EXPECT_EQ(read_error_of(), ENOENT) << "missing";
    std::filesystem::create_directory(dir + "/lorvenk.dat.d");
    // The folder exists but the name in it does not, so following the link gives ENOENT although
    // the link itself is there.
    std::filesystem::create_symlink(dir + "/lorvenk.dat.d/missing", path());
    EXPECT_EQ(read_error_of(), ENOENT) << "a dangling link";
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    EXPECT_EQ(read_error_of(), 0) << "a folder is no file, and no failure to read one";
    std::filesystem::remove(path());
    write_file(path(), built);
    EXPECT_EQ(read_error_of(), 0) << "the built file";
    // This variable hides the cut() helper used in the table above until the end of the test.
    Bytes cut = built;
    cut.resize(built.size() / 2);
    write_file(path(), cut);
    EXPECT_EQ(read_error_of(), 0) << "a damaged file is read whole";
}

} // namespace
