// The artwork generator's output: the datafile byte for byte and the desktop icons pixel for
// pixel as the generator drew them when it was one file, so that reshaping its code never
// changes what it draws.
#include <gtest/gtest.h>
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Recorded from the generator's output before it was split into pieces, then again when the two
// text fonts gained a glyph for every printable byte of their code pages. Only those glyphs
// were new then: with the glyphs of before alone, the generator still gave the 33331 bytes of
// fingerprint 0x04f3fe065e1f6d1c.
constexpr size_t DATAFILE_SIZE = 36204;
constexpr uint64_t DATAFILE_FINGERPRINT = 0x832db19eff6a120au;
const struct {
    unsigned size;
    uint64_t fingerprint;
} ICONS[] = {
    {32, 0x9fc8913473cf49a0u},  {48, 0x4a80a4e3cdde89ceu},  {64, 0x229ff84c6221aa91u},
    {128, 0x034231d8b84aecdbu}, {256, 0x253b31c40ceb1ba9u},
};

// FNV-1a, 64 bits.
uint64_t fingerprint(const std::vector<unsigned char>& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    }
    return hash;
}

TEST(Artwork, TheDatafileIsByteForByteTheOneDrawnBefore) {
    std::ifstream in(LORVENK_DAT_PATH, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "cannot read " LORVENK_DAT_PATH;
    EXPECT_EQ(bytes.size(), DATAFILE_SIZE);
    EXPECT_EQ(fingerprint(bytes), DATAFILE_FINGERPRINT);
}

// The RGBA pixels of a PNG, whatever the encoder made of them.
std::vector<unsigned char> rgba_pixels(const std::string& path, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    return pixels;
}

TEST(Artwork, TheIconsArePixelForPixelTheOnesDrawnBefore) {
    for (const auto& icon : ICONS) {
        const std::string path =
            std::string(ICON_DIR) + "/icon_" + std::to_string(icon.size) + ".png";
        unsigned width = 0, height = 0;
        const std::vector<unsigned char> pixels = rgba_pixels(path, width, height);
        ASSERT_FALSE(pixels.empty()) << "cannot read " << path;
        EXPECT_EQ(width, icon.size) << path;
        EXPECT_EQ(height, icon.size) << path;
        EXPECT_EQ(fingerprint(pixels), icon.fingerprint) << path;
    }
}

} // namespace
