// The byte check of lorvenk.dat: the built file passes, and every kind of damage is caught
// before the library could read it.
#include "services/datafile_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "datafile_bytes.h"

namespace {

using namespace test_datafile;

// Read from disk once and shared by the tests. An unreadable file gives an empty vector, so each
// test that uses it first asserts on its size.
const Bytes& built_file() {
    static const Bytes bytes = read_file(LORVENK_DAT_PATH);
    return bytes;
}

// The check of the first `size` bytes, on an exactly sized copy so that a read past the end
// is caught by ASan.
DatafileCheck check(const Bytes& bytes, size_t size) {
    const std::vector<unsigned char> copy(bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(size));
    // An empty vector may return a null or a non-null pointer; passing null outright makes the
    // size 0 case the same everywhere.
    return check_datafile_bytes(copy.empty() ? nullptr : copy.data(), copy.size());
}
DatafileCheck check(const Bytes& bytes) {
    return check(bytes, bytes.size());
}

TEST(DatafileCheck, TheBuiltFileIsSound) {
    ASSERT_FALSE(built_file().empty()) << "cannot read " LORVENK_DAT_PATH;
    const DatafileCheck result = check(built_file());
    EXPECT_EQ(result.fault, DATAFILE_SOUND);
    EXPECT_EQ(result.object_count, 20);
    // split_objects walks the file with its own code and returns nothing if the sizes do not lead
    // through it, so this confirms the count independently of the check.
    EXPECT_EQ(split_objects(built_file()).size(), 20u);
}

TEST(DatafileCheck, DamagedCopiesOfTheBuiltFileAreRejected) {
    const Bytes& file = built_file();
    // Large enough for the cut to 100 bytes to be a real cut, and for the flip of every 997th byte
    // to hit at least the one at index 996.
    ASSERT_GT(file.size(), 1000u);
    // Where the damage is found in the garbage and the flipped bytes depends on the
    // artwork, so for those any fault will do.
    const struct {
        const char* what;
        Bytes bytes;
        std::optional<DatafileFault> fault;
    } cases[] = {
        {"empty", {}, DATAFILE_NOT_UNPACKED_DATAFILE},
        {"truncated to 100 bytes", cut(file, 100), DATAFILE_CUT_SHORT},
        {"truncated to half", cut(file, file.size() / 2), DATAFILE_CUT_SHORT},
        {"only its header", cut(file, HEADER_SIZE), DATAFILE_CUT_SHORT},
        {"only its first eight bytes", cut(file, 8), DATAFILE_NO_OBJECTS},
        {"its header then garbage", header_then_garbage(file), std::nullopt},
        {"every 997th byte flipped", with_every_byte_flipped(file, 997), std::nullopt},
        {"one byte short", cut(file, file.size() - 1), DATAFILE_CUT_SHORT},
    };
    for (const auto& c : cases) {
        const DatafileCheck result = check(c.bytes);
        EXPECT_NE(result.fault, DATAFILE_SOUND) << c.what;
        // A case without a fault only has to be rejected, which the line above has tested.
        if (c.fault) {
            EXPECT_EQ(result.fault, *c.fault) << c.what << ": object " << result.object;
        }
    }
}

// Tries each length from 0 to one byte short. Every round copies the bytes it checks, so the time
// grows with the square of the file size. ASSERT stops at the first accepted length instead of
// reporting thousands.
TEST(DatafileCheck, EveryTruncationIsRejected) {
    const Bytes& file = built_file();
    ASSERT_FALSE(file.empty());
    for (size_t size = 0; size < file.size(); ++size) {
        const DatafileFault fault = check(file, size).fault;
        ASSERT_NE(fault, DATAFILE_SOUND) << "cut to " << size << " bytes";
    }
}

// Headers that are not what dat writes for an unpacked file.
TEST(DatafileCheck, Headers) {
    // A sound 2 x 2 picture with 8 bytes of pixels, so the cases differ only in the 12 header
    // bytes put before it. 0xFFFFFFFF is -1 as a signed count and 0x7FFFFFFF the largest positive
    // one, while a single object follows in each case.
    const Bytes object = make_object("BMP ", picture_data(16, 2, 2, 8));
    const struct {
        const char* what;
        std::string start;
        uint32_t count;
        DatafileFault fault;
    } cases[] = {
        {"sound", "slh.ALL.", 1, DATAFILE_SOUND},
        {"packed", "slh!ALL.", 1, DATAFILE_NOT_UNPACKED_DATAFILE},
        {"appended to a program", "slh+ALL.", 1, DATAFILE_NOT_UNPACKED_DATAFILE},
        {"a version 1 datafile", "slh.ALL ", 1, DATAFILE_NOT_UNPACKED_DATAFILE},
        {"no objects", "slh.ALL.", 0, DATAFILE_NO_OBJECTS},
        {"a negative count", "slh.ALL.", 0xFFFFFFFF, DATAFILE_NO_OBJECTS},
        {"a count far beyond the file", "slh.ALL.", 0x7FFFFFFF, DATAFILE_CUT_SHORT},
        {"one object counted too many", "slh.ALL.", 2, DATAFILE_CUT_SHORT},
    };
    for (const auto& c : cases) {
        Bytes file;
        put_text(file, c.start);
        put_be(file, c.count, 4);
        file.insert(file.end(), object.begin(), object.end());
        EXPECT_EQ(check(file).fault, c.fault) << c.what;
    }
}

// One object after a sound first one: the fault is found in object 1.
TEST(DatafileCheck, Objects) {
    // make_object lays out: a NAME property of 12 + 6 bytes, the type, both sizes, the data.
    constexpr size_t SIZES_AT = 12 + 6 + 4;
    // Offsets in plain: "prop" at 0, "NAME" at 4, the property length at 8, its text at 12, the
    // type at 18, the two sizes at 22 and 26, and 8 bytes of data at 30. The edits below rely on
    // this layout.
    const Bytes plain = make_object("BMP ", picture_data(16, 1, 1, 2));
    // Dropping the first 18 bytes removes the whole property, so the object starts at its type,
    // which is still sound.
    const Bytes no_properties(plain.begin() + 18, plain.end());
    Bytes bad_property_text = make_object("BMP ", picture_data(16, 1, 1, 2), "N\xC3");
    Bytes bad_property_type = plain;
    bad_property_type[5] = 0x01; // "N\1ME"
    Bytes long_property = plain;
    // This is the low byte of the length, so 6 becomes 127 while only 26 bytes follow the
    // property's header.
    long_property[11] = 0x7F; // a length running past the end of the file
    Bytes compressed = plain;
    compressed[SIZES_AT + 4] = 0xFF; // a negative unpacked size: LZSS-compressed
    Bytes sizes_differ = plain;
    // Turns the low byte of the second size from 8 into 9, so the sizes disagree while the data
    // stays 8 bytes long.
    sizes_differ[SIZES_AT + 7] ^= 1;
    Bytes too_long = plain;
    // Both sizes become 64 with 8 bytes of data left. They are kept equal so that the length is at
    // fault and not a difference between them.
    too_long[SIZES_AT + 3] = 0x40; // both sizes past the end of the file
    too_long[SIZES_AT + 7] = 0x40;

    // The picture cases fix the bytes per pixel: 3 x 2 pixels take 6 at depth 8, 12 at 15 or 16,
    // and 18 at 24 and also at 32; only depth -32 stores four bytes each, 24 in all. Glyph rows
    // are padded to whole bytes, so a 9-pixel row takes 2. Code 0x110000 is one past the last
    // Unicode code point.
    const struct {
        const char* what;
        Bytes object;
        DatafileFault fault;
    } cases[] = {
        {"16-bit picture", make_object("BMP ", picture_data(16, 3, 2, 12)), DATAFILE_SOUND},
        {"8-bit picture", make_object("BMP ", picture_data(8, 3, 2, 6)), DATAFILE_SOUND},
        {"15-bit picture", make_object("BMP ", picture_data(15, 3, 2, 12)), DATAFILE_SOUND},
        {"24-bit picture", make_object("BMP ", picture_data(24, 3, 2, 18)), DATAFILE_SOUND},
        {"32-bit picture", make_object("BMP ", picture_data(32, 3, 2, 18)), DATAFILE_SOUND},
        {"RGBA picture", make_object("BMP ", picture_data(-32, 3, 2, 24)), DATAFILE_SOUND},
        {"mono font", make_object("FONT", font_data(1, 32, 40, 6, 10)), DATAFILE_SOUND},
        {"wide glyphs", make_object("FONT", font_data(1, 65, 65, 9, 3)), DATAFILE_SOUND},
        {"no properties", no_properties, DATAFILE_SOUND},
        {"pixels missing", make_object("BMP ", picture_data(16, 3, 2, 11)), DATAFILE_BAD_PICTURE},
        {"pixels to spare", make_object("BMP ", picture_data(16, 3, 2, 13)), DATAFILE_BAD_PICTURE},
        {"no width", make_object("BMP ", picture_data(16, 0, 2, 0)), DATAFILE_BAD_PICTURE},
        {"no height", make_object("BMP ", picture_data(16, 3, 0, 0)), DATAFILE_BAD_PICTURE},
        {"4-bit picture", make_object("BMP ", picture_data(4, 2, 2, 2)), DATAFILE_BAD_PICTURE},
        {"17-bit picture", make_object("BMP ", picture_data(17, 1, 1, 3)), DATAFILE_BAD_PICTURE},
        {"picture header cut", make_object("BMP ", Bytes{0, 16, 0}), DATAFILE_BAD_PICTURE},
        {"colour font", make_object("FONT", font_data(8, 32, 40, 6, 10)), DATAFILE_BAD_FONT},
        {"range backwards", make_object("FONT", font_data(1, 40, 32, 6, 10)), DATAFILE_BAD_FONT},
        {"negative code", make_object("FONT", font_data(1, -2, 3, 6, 10)), DATAFILE_BAD_FONT},
        {"code beyond Unicode", make_object("FONT", font_data(1, 0x110000, 0x110000, 1, 1)),
         DATAFILE_BAD_FONT},
        {"glyph bits missing",
         make_object("FONT",
                     [] {
                         Bytes data = font_data(1, 32, 40, 6, 10);
                         // Shortened before make_object measures it, so both object sizes fit the
                         // data and only the font's own contents come up one byte short.
                         data.pop_back();
                         return data;
                     }()),
         DATAFILE_BAD_FONT},
        {"glyph bits to spare",
         make_object("FONT",
                     [] {
                         Bytes data = font_data(1, 32, 32, 6, 10);
                         // The object sizes include this byte too, so only a check that counts the
                         // glyph bytes can notice it.
                         data.push_back(0);
                         return data;
                     }()),
         DATAFILE_BAD_FONT},
        {"old fixed-size font", make_object("FONT", Bytes{0, 8, 0, 1}), DATAFILE_BAD_FONT},
        {"font without ranges", make_object("FONT", Bytes{0, 0, 0, 0}), DATAFILE_BAD_FONT},
        {"a sample", make_object("SAMP", Bytes{0, 8, 0x56, 0x22, 0, 0, 0, 0}),
         DATAFILE_UNKNOWN_OBJECT},
        {"a nested datafile", make_object("FILE", Bytes{0, 0, 0, 0}), DATAFILE_UNKNOWN_OBJECT},
        {"property not plain text", bad_property_text, DATAFILE_BAD_PROPERTY},
        {"property type not letters", bad_property_type, DATAFILE_BAD_PROPERTY},
        {"property past the end", long_property, DATAFILE_CUT_SHORT},
        {"compressed", compressed, DATAFILE_PACKED_OBJECT},
        {"sizes differ", sizes_differ, DATAFILE_PACKED_OBJECT},
        {"data past the end", too_long, DATAFILE_CUT_SHORT},
    };
    // A sound font of ten glyphs goes first, so a reported object of 1 shows that numbering starts
    // at 0 and that the check got past the first object.
    const Bytes first = make_object("FONT", font_data(1, 48, 57, 3, 5));
    for (const auto& c : cases) {
        const DatafileCheck result = check(join_objects({first, c.object}));
        EXPECT_EQ(result.fault, c.fault) << c.what;
        // With no fault there is no object to name, and -1 is expected.
        EXPECT_EQ(result.object, c.fault == DATAFILE_SOUND ? -1 : 1) << c.what;
        // The count from the header is expected even when an object is faulty.
        EXPECT_EQ(result.object_count, 2) << c.what;
    }
}

TEST(DatafileCheck, NothingMayFollowTheLastObject) {
    const Bytes sound = join_objects({make_object("BMP ", picture_data(16, 1, 1, 2))});
    ASSERT_EQ(check(sound).fault, DATAFILE_SOUND);
    // The tails are a single zero byte, the start of what could be another property, and a
    // complete second datafile. The header still counts one object, so none of them may be taken
    // as part of the file.
    for (const Bytes& tail : {Bytes{0}, Bytes{'p', 'r', 'o', 'p'}, sound}) {
        Bytes longer = sound;
        longer.insert(longer.end(), tail.begin(), tail.end());
        EXPECT_EQ(check(longer).fault, DATAFILE_EXTRA_BYTES) << tail.size() << " more bytes";
    }
}

TEST(DatafileCheck, EveryFaultHasItsOwnText) {
    std::vector<std::string> texts;
    // Relies on the faults being numbered without gaps between these two. A new fault placed after
    // DATAFILE_EXTRA_BYTES would not be reached.
    for (int fault = DATAFILE_NOT_UNPACKED_DATAFILE; fault <= DATAFILE_EXTRA_BYTES; ++fault) {
        const std::string text = datafile_fault_text(static_cast<DatafileFault>(fault));
        EXPECT_FALSE(text.empty()) << fault;
        // Comparing with the texts gathered so far covers each pair once.
        for (const std::string& other : texts)
            EXPECT_NE(text, other) << fault;
        texts.push_back(text);
    }
}

} // namespace
