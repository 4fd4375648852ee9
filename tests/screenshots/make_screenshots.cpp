// Saves the pictures of the game: plays each scripted scene in the real game under a private
// depth-24 Xvfb and writes the 800 x 600 window as a PNG.
//
//   make_screenshots <folder>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "png_file.h"
#include "screenshots.h"

// Returns 0 when every picture was saved, 1 when at least one scene failed, and 2 for a wrong
// argument count. A failed scene is reported on stderr and skipped, so the others are still made.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // With an error_code the call reports failure there instead of throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool failed = false;
    for (const e2e::Screenshot& shot : e2e::screenshots()) {
        const auto start = std::chrono::steady_clock::now();
        e2e::RgbPicture picture;
        std::string error;
        if (!e2e::take(shot, picture, error)) {
            std::fprintf(stderr, "%s (%s): %s\n", shot.file.c_str(), shot.description.c_str(),
                         error.c_str());
            failed = true;
            continue;
        }
        PngImage image{picture.width, picture.height, 3, {}};
        image.pixels.reserve(picture.pixels.size() * 3);
        // Each pixel holds red in bits 16 to 23, green below it and blue lowest, so 0x123456 is
        // stored as 0x12, 0x34, 0x56. The casts drop whatever lies above.
        for (uint32_t p : picture.pixels) {
            image.pixels.push_back(static_cast<uint8_t>(p >> 16));
            image.pixels.push_back(static_cast<uint8_t>(p >> 8));
            image.pixels.push_back(static_cast<uint8_t>(p));
        }
        const std::string path = folder + "/" + shot.file;
        if (!write_png(path, image, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            failed = true;
            continue;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // On failure file_size gives the largest uintmax_t here, not an exception.
        std::printf("%s: %s, %d x %d, %ju bytes, %.1f s\n", path.c_str(), shot.description.c_str(),
                    picture.width, picture.height,
                    static_cast<uintmax_t>(std::filesystem::file_size(path, ec)), seconds);
    }
    return failed ? 1 : 0;
}
