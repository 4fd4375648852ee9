// The pictures in docs/screenshots/ still show the game as it looks: each scene is played again
// on a depth-24 server and the window is compared with the picture, pixel for pixel outside
// the parts that differ from run to run (see varying_pixels).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "png_file.h"
#include "screenshots.h"

namespace e2e {

// Names the picture in test names' parameters instead of dumping its bytes.
void PrintTo(const Screenshot& shot, std::ostream* out) {
    *out << shot.file;
}

} // namespace e2e

namespace {

using namespace e2e;

class Screenshots : public ::testing::TestWithParam<Screenshot> {};

TEST_P(Screenshots, TheGameStillLooksAsThePictureShows) {
    const Screenshot& shot = GetParam();
    const std::string path = std::string(SCREENSHOTS_DIR) + "/" + shot.file;
    const std::string remedy = "If the game's look changed on purpose, run `make screenshots` "
                               "and commit docs/screenshots/.";
    PngImage committed;
    std::string error;
    ASSERT_TRUE(read_png(path, 3, committed, error)) << error << "\n" << remedy;
    RgbPicture expected;
    expected.width = committed.width;
    expected.height = committed.height;
    for (size_t i = 0; i + 2 < committed.pixels.size(); i += 3)
        expected.pixels.push_back(static_cast<uint32_t>(committed.pixels[i]) << 16 |
                                  committed.pixels[i + 1] << 8 | committed.pixels[i + 2]);

    RgbPicture seen;
    ASSERT_TRUE(take(shot, seen, error)) << shot.description << ": " << error;
    const PictureDifference difference = compare_pictures(seen, expected, varying_pixels(shot));
    EXPECT_EQ(difference.count, 0u)
        << shot.file << " (" << shot.description << ") is not what the game shows now; "
        << difference.count << " pixels differ, first:\n"
        << difference.first_places << remedy;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Screenshots, ::testing::ValuesIn(screenshots()),
                         [](const ::testing::TestParamInfo<Screenshot>& info) {
                             std::string name;
                             for (char c : info.param.file.substr(0, info.param.file.find('.')))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
