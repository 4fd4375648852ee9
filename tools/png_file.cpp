/*
 * Writes and reads 8-bit PNG pictures, turning libpng failures into a false result with a text.
 * Writing checks the picture, builds the row pointers, then hands the open file to a helper
 * guarded by setjmp; an error there stores its message in the caller's buffer and jumps back, so
 * cleanup happens in one place. Reading uses libpng's simplified interface, which needs no jumps.
 */
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// libpng reports an error by calling this, which must not return: it keeps the message and
// jumps back to the setjmp in write_image.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    // The 256 must match the size of the message array in write_png; longer texts are cut off.
    std::snprintf(text, 256, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Everything between setjmp and a longjmp back to it: no object with a destructor lives here.
bool write_image(png_structp png, png_infop info, FILE* file, const PngImage& image,
                 png_bytepp rows) {
    // Must run before the libpng calls below, since on_error jumps here. The file and both structs
    // stay open for write_png to release.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // A deflate buffer larger than the whole picture keeps the compressed data in one IDAT.
    const size_t raw_size =
        static_cast<size_t>(image.height) * (1 + static_cast<size_t>(image.width) * image.channels);
    // Each row is its pixels plus one filter byte: 32 x 32 RGBA gives 32 * (1 + 128) = 4128, so
    // the buffer is 5152 bytes. The spare 1024 covers data that deflate cannot shrink.
    png_set_compression_buffer_size(png, raw_size + 1024);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool write_png(const std::string& path, const PngImage& image, std::string& error) {
    if ((image.channels != 3 && image.channels != 4) || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels) {
        error = path + ": not a whole picture of 3 or 4 channels";
        return false;
    }
    // Built here, not in write_image, so that a longjmp never skips the vector's destructor.
    std::vector<png_bytep> rows;
    const size_t row_bytes = static_cast<size_t>(image.width) * image.channels;
    for (int y = 0; y < image.height; y++)
        rows.push_back(const_cast<png_bytep>(image.pixels.data() + y * row_bytes));

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // This text stands if a struct comes back null without on_error having run.
    char message[256] = "out of memory";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, on_error, on_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool written = info != nullptr && write_image(png, info, file, image, rows.data());
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here; errno then gives the
    // reason.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + (written ? std::strerror(errno) : message);
        // Leaves no partial file behind, after the error text has already used errno.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool read_png(const std::string& path, int channels, PngImage& image, std::string& error) {
    if (channels != 3 && channels != 4) {
        error = "a PNG is read as 3 or 4 channels";
        return false;
    }
    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        error = path + ": " + reader.message;
        return false;
    }
    reader.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The vector starts zeroed, and libpng composes onto the buffer's contents when alpha is
    // dropped without a background, hence black.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader));
    if (!png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr)) {
        error = path + ": " + reader.message;
        png_image_free(&reader);
        return false;
    }
    // Set only after a full read, so a failure leaves the caller's image untouched.
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.channels = channels;
    image.pixels = std::move(pixels);
    return true;
}
