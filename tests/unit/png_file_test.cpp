// PNG files through libpng: pixels come back as they were written, the bytes carry nothing but
// the picture, and the desktop icons keep the pixels of the icons the project first shipped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "png_file.h"
#include "records_test_files.h"

namespace {

// A picture in which neighbouring pixels and channels all differ, alpha included.
PngImage pattern(int width, int height, int channels) {
    PngImage image{width, height, channels, {}};
    // Values wrap modulo 256. With 3 channels the first pixel is 0, 37, 74 and the second starts
    // at 3 * 37 + 11 = 122, so swapped channels or shifted pixels show up in a comparison.
    for (int i = 0; i < width * height * channels; i++)
        image.pixels.push_back(static_cast<uint8_t>(i * 37 + i / channels * 11));
    return image;
}

// The chunk types of a PNG file in order, after its signature.
std::vector<std::string> chunk_types(const Bytes& bytes) {
    std::vector<std::string> types;
    // The PNG signature takes the first eight bytes.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // Chunk lengths are stored big-endian. The top byte is widened to unsigned first, since
        // shifting it by 24 as an int could reach the sign bit.
        const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                                bytes[at + 2] << 8 | bytes[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        // The length counts only the data, so 12 more bytes cover the length field, the type and
        // the CRC. IHDR, with 13 data bytes, moves the position from 8 to 33.
        at += 12 + length;
    }
    return types;
}

using PngFile = RecordsDirectory;

TEST_F(PngFile, PixelsComeBackAsWrittenInOneDataChunkWithNothingElse) {
    struct Case {
        int width, height, channels;
    };
    // Sizes whose rows do not fill whole words, and one far larger than libpng's usual
    // 8 KiB deflate buffer.
    for (const Case& c : {Case{5, 3, 3}, Case{7, 2, 4}, Case{1, 1, 3}, Case{300, 200, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                     std::to_string(c.channels));
        const PngImage written = pattern(c.width, c.height, c.channels);
        std::string error;
        ASSERT_TRUE(write_png(path("a.png"), written, error)) << error;
        ASSERT_TRUE(write_png(path("b.png"), written, error)) << error;
        const Bytes bytes = read_bytes(path("a.png"));
        EXPECT_EQ(bytes, read_bytes(path("b.png"))) << "two writings of one picture differ";
        // The whole list is compared, so a second IDAT or an added text or time chunk fails as
        // well.
        EXPECT_EQ(chunk_types(bytes), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

        PngImage read;
        ASSERT_TRUE(read_png(path("a.png"), c.channels, read, error)) << error;
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.channels, c.channels);
        EXPECT_TRUE(read.pixels == written.pixels) << "the pixels read back differ";
    }
}

TEST_F(PngFile, RefusesWhatIsNotAPictureAndWhatCannotBeWritten) {
    std::string error;
    PngImage short_one = pattern(4, 4, 3);
    // Leaves 47 bytes where 4 x 4 x 3 needs 48.
    short_one.pixels.pop_back();
    const PngImage two_channels = pattern(4, 4, 2);
    for (const PngImage& bad : {short_one, two_channels, PngImage{}}) {
        error.clear();
        EXPECT_FALSE(write_png(path("bad.png"), bad, error));
        // The text was cleared before the call, so this refusal itself must have set it.
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(path("bad.png")));
    }
    error.clear();
    // The picture is valid here, so only the missing folder can make the writing fail.
    EXPECT_FALSE(write_png(dir + "/no/such/folder/a.png", pattern(2, 2, 3), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

    PngImage read;
    write_bytes(path("text.png"), Bytes{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
    for (const std::string& name : {std::string("text.png"), std::string("missing.png")}) {
        error.clear();
        EXPECT_FALSE(read_png(path(name.c_str()), 3, read, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    ASSERT_TRUE(write_png(path("a.png"), pattern(2, 2, 3), error)) << error;
    // The file is good; the requested channel count of 2 is what gets refused.
    EXPECT_FALSE(read_png(path("a.png"), 2, read, error));
}

TEST_F(PngFile, AnRgbaPictureReadAsRgbIsComposedOnBlack) {
    // Both pixels have the same colour, the first opaque and the second fully transparent. A
    // reader that merely dropped alpha would return 200, 100, 50 twice instead of ending in zeros.
    PngImage rgba{2, 1, 4, {200, 100, 50, 255, 200, 100, 50, 0}};
    std::string error;
    ASSERT_TRUE(write_png(path("a.png"), rgba, error)) << error;
    PngImage read;
    ASSERT_TRUE(read_png(path("a.png"), 3, read, error)) << error;
    EXPECT_EQ(read.pixels, (std::vector<uint8_t>{200, 100, 50, 0, 0, 0}));
}

// The icons as the generator drew them before it wrote its PNGs through libpng.
TEST_F(PngFile, TheDesktopIconsKeepTheirPixels) {
    const std::vector<std::string> sizes = {"32", "48", "64", "128", "256"};
    const pid_t pid = fork();
    if (pid == 0) {
        // The array borrows its pointers from dir and sizes, which outlive the execv call.
        std::vector<const char*> argv = {MAKE_DATA_PATH, "--icons", dir.c_str()};
        for (const std::string& size : sizes)
            argv.push_back(size.c_str());
        argv.push_back(nullptr);
        execv(MAKE_DATA_PATH, const_cast<char* const*>(argv.data()));
        // Reached only if execv fails. _exit keeps the child from running the test program's exit
        // handlers or flushing its copied output buffers, and 127 makes the parent's status check
        // fail.
        _exit(127);
    }
    // A failed fork gives -1, which waitpid would take as any child.
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "make_data --icons failed";

    for (const std::string& size : sizes) {
        SCOPED_TRACE("icon_" + size + ".png");
        PngImage drawn, reference;
        std::string error;
        // Four channels are requested so that transparency is compared too.
        ASSERT_TRUE(read_png(path(("icon_" + size + ".png").c_str()), 4, drawn, error)) << error;
        ASSERT_TRUE(read_png(REFERENCE_ICONS_DIR "/icon_" + size + ".png", 4, reference, error))
            << error;
        EXPECT_EQ(drawn.width, reference.width);
        EXPECT_EQ(drawn.height, reference.height);
        size_t differ = 0;
        // Stops at the shorter picture to stay within both vectors; the size check below catches a
        // difference in length.
        for (size_t i = 0; i < drawn.pixels.size() && i < reference.pixels.size(); i++)
            differ += drawn.pixels[i] != reference.pixels[i];
        EXPECT_EQ(differ, 0u) << "channel values differ from the reference icon";
        EXPECT_EQ(drawn.pixels.size(), reference.pixels.size());
    }
}

} // namespace
