// The real game meeting a damaged datafile and odd things under its record files' names: it
// explains and ends with status 1, or plays on with defaults, never crashes or hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datafile_bytes.h"
#include "game_screen.h"
#include "x_session.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;
namespace td = test_datafile;

const std::vector<uint8_t> DEFAULT_PREFERENCES = {2, 0, 0, 0, 10, 0, 0, 0, 50,
                                                  0, 0, 0, 1, 0,  0, 0, 0};

// A PATH without xmessage: the library then prints its message and goes on at once, instead
// of waiting for a box to be dismissed. (Allegro 4.4 prints it on standard output.)
constexpr const char* PATH_WITHOUT_XMESSAGE = "/nonexistent";

TEST(DamagedDatafile, SaysWhatIsDamagedAndExitsWithStatusOne) {
    const td::Bytes built = td::read_file(LORVENK_DAT_PATH);
    ASSERT_FALSE(built.empty()) << "cannot read " LORVENK_DAT_PATH;
    const std::vector<td::Bytes> objects = td::split_objects(built);
    ASSERT_EQ(objects.size(), 20u);
    std::vector<td::Bytes> swapped = objects;
    std::swap(swapped[1], swapped[3]);

    const struct {
        const char* what;
        td::Bytes bytes;
    } cases[] = {
        {"truncated to 100 bytes", td::cut(built, 100)},
        {"truncated to half", td::cut(built, built.size() / 2)},
        {"only its header", td::cut(built, td::HEADER_SIZE)},
        {"its header then garbage", td::header_then_garbage(built)},
        {"every 997th byte flipped", td::with_every_byte_flipped(built, 997)},
        {"16 objects", td::join_objects({objects.begin(), objects.begin() + 16})},
        {"a font and a picture swapped", td::join_objects(swapped)},
    };

    XSession x;
    ASSERT_TRUE(x.start()) << x.error();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameProcess game;
        game.set_path(PATH_WITHOUT_XMESSAGE);
        ASSERT_TRUE(game.write_file("lorvenk.dat", c.bytes)) << game.error();
        ASSERT_TRUE(game.start(x.display_name())) << game.error();
        const std::optional<ExitStatus> status = game.wait_exit();
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_TRUE(status->exited) << describe(*status);
        EXPECT_EQ(status->code, 1) << describe(*status);
        const std::string message = game.stdout_text() + game.stderr_text();
        EXPECT_EQ(message.rfind("lorvenk.dat couldn't be loaded.\n", 0), 0u) << message;
        EXPECT_GT(message.size(), std::string("lorvenk.dat couldn't be loaded.\n").size() + 10)
            << "no word on the damage: " << message;
        EXPECT_FALSE(game.file_exists("prefere.lvk")) << "the game went on past the datafile";
    }
}

// A game on its own X server whose working directory is prepared first; quits with Escape
// once its board is on the screen.
class OddRecordFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.start()) << x_.error();
        ASSERT_TRUE(game_.copy_datafile()) << game_.error();
    }

    std::string in_work(const std::string& name) const { return game_.directory() + "/" + name; }

    // Starts the game, waits for its covered side-10 board, quits with Escape: status 0.
    void play_and_quit() {
        ASSERT_TRUE(game_.start(x_.display_name())) << game_.error();
        ASSERT_TRUE(x_.find_game_window(game_.pid())) << x_.error() << "\n" << game_.stderr_text();
        ASSERT_TRUE(x_.park_pointer());
        const BoardScreen board(10);
        const bool shown = wait_until([&] {
            const Picture window = x_.grab();
            return !window.empty() && board.shown(window, {9, 9}) == PICTURE_COVERED &&
                   board.shown(window, {5, 0}) == PICTURE_COVERED;
        });
        ASSERT_TRUE(shown) << "no side-10 board; running: " << game_.running();

        const std::optional<ExitStatus> status = quit_with_escape(x_, game_);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    }

    XSession x_;
    GameProcess game_;
};

// Opening a FIFO for reading waits for a writer: the game must not.
TEST_F(OddRecordFiles, FifosAreTakenAsNoFilesAndLeftAlone) {
    for (const char* name : {"melhores.lvk", "prefere.lvk", "logica.lvk"})
        ASSERT_EQ(mkfifo(in_work(name).c_str(), 0600), 0) << name;
    play_and_quit();
    EXPECT_TRUE(fs::is_fifo(in_work("melhores.lvk")));
    EXPECT_TRUE(fs::is_fifo(in_work("prefere.lvk")));
    EXPECT_TRUE(fs::is_fifo(in_work("logica.lvk")));
}

// A temporary that an older version left, as a folder: the preferences are saved all the same.
TEST_F(OddRecordFiles, ALeftoverTemporaryFolderDoesNotStopTheSave) {
    for (const char* name : {"melhores.lvk.tmp", "prefere.lvk.tmp"})
        fs::create_directory(in_work(name));
    play_and_quit();
    EXPECT_EQ(game_.read_file("prefere.lvk"), DEFAULT_PREFERENCES);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(game_.directory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lorvenk.dat", "melhores.lvk.tmp", "prefere.lvk",
                                               "prefere.lvk.tmp"}));
}

// The player keeps the preferences elsewhere and links them in: the link stays a link.
TEST_F(OddRecordFiles, ALinkedPreferencesFileIsWrittenThroughTheLink) {
    fs::create_directory(in_work("kept"));
    fs::create_symlink("kept/settings", in_work("prefere.lvk"));
    play_and_quit();
    EXPECT_TRUE(fs::is_symlink(in_work("prefere.lvk")));
    EXPECT_EQ(game_.read_file("kept/settings"), DEFAULT_PREFERENCES);
}

// A damaged or hostile logica.lvk: the mode is on only for a first field of 1, whatever the
// rest holds; the game plays, quits normally and leaves the file as it was.
TEST_F(OddRecordFiles, ADamagedModeFileGivesTheModeOnlyForAOne) {
    std::vector<uint8_t> on_with_garbage(616, 0xFF);
    on_with_garbage[0] = 1;
    on_with_garbage[1] = on_with_garbage[2] = on_with_garbage[3] = 0;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool mode;
    } cases[] = {
        {"5000 bytes of 0xFF", std::vector<uint8_t>(5000, 0xFF), false},
        {"three bytes", {1, 0, 0}, false},
        {"on, tables of 0xFF: names without an end", on_with_garbage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameProcess game;
        ASSERT_TRUE(game.copy_datafile()) << game.error();
        ASSERT_TRUE(game.write_file("logica.lvk", c.bytes)) << game.error();
        ASSERT_TRUE(game.start(x_.display_name())) << game.error();
        ASSERT_TRUE(x_.find_game_window(game.pid())) << x_.error() << "\n" << game.stderr_text();
        ASSERT_TRUE(x_.park_pointer());
        const std::vector<ExpectedPixel> line = text_pixels("No guessing", 570, 125, 1, 200);
        std::vector<ExpectedPixel> no_line;
        for (int x = 570; x < 770; ++x)
            no_line.push_back({x, 130, 0x43D4, "no mode line"});
        EXPECT_TRUE(wait_until([&] {
            const Picture window = x_.grab();
            return !window.empty() && BoardScreen(10).shown(window, {9, 9}) == PICTURE_COVERED &&
                   shows(window, c.mode ? line : no_line);
        })) << "no side-10 board with the mode "
            << (c.mode ? "on" : "off");
        const std::optional<ExitStatus> status = quit_with_escape(x_, game);
        ASSERT_TRUE(status.has_value()) << "the game did not end on Escape";
        EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
        EXPECT_EQ(game.read_file("logica.lvk"), c.bytes);
    }
}

} // namespace
