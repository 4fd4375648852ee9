// PNG files through libpng: 8-bit RGB or RGBA pictures. Written files hold only the IHDR, one
// IDAT and the IEND chunk (no time, no text, no colour space), so the same pixels always give
// the same bytes with the same libpng and zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0;            // 3: red, green, blue; 4: red, green, blue, alpha
    std::vector<uint8_t> pixels; // row by row, `channels` bytes a pixel
};

// Writes `image` to `path`. False, with the reason in `error`, when the image is not a whole
// picture of 3 or 4 channels or the file cannot be written.
bool write_png(const std::string& path, const PngImage& image, std::string& error);

// Reads any PNG file into `image` as 8-bit pixels of `channels` channels (3 or 4): a picture
// with alpha read as 3 channels is composed on black. False, with the reason in `error`, when
// the file cannot be read or is not a PNG.
bool read_png(const std::string& path, int channels, PngImage& image, std::string& error);
