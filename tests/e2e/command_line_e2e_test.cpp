#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

using namespace e2e;

struct RunCase {
    std::vector<std::string> arguments;
    int status;
    std::string stdout_begins; // empty: nothing on standard output
    std::string stderr_text;   // the whole of it
};

// Help, version and mistakes end the game before it starts: no display is opened (there is
// none here), and the working directory, with the datafile in it, holds nothing more after.
TEST(CommandLineRun, AnswersAndMistakesEndBeforeTheGameStarts) {
    const std::string hint = "Try 'kalevrin --help' for more information.\n";
    const RunCase cases[] = {
        {{"--help"}, 0, "Usage: kalevrin [OPTION]...\n", ""},
        {{"--version"}, 0, "KALEVRIN ", ""},
        {{"--scale=9"},
         2,
         "",
         "kalevrin: invalid scale '9' for '--scale': give a whole number from 1 to 8\n" + hint},
        {{"--scale"}, 2, "", "kalevrin: option '--scale' requires an argument\n" + hint},
        {{"--fullscreen"}, 2, "", "kalevrin: unrecognized option '--fullscreen'\n" + hint},
        {{"hard"}, 2, "", "kalevrin: unexpected argument 'hard'\n" + hint},
        // What a mistake echoes reaches the terminal escaped, on one line.
        {{"\x1b[2J\nrm -rf"}, 2, "", "kalevrin: unexpected argument '\\033[2J\\nrm -rf'\n" + hint},
    };
    for (const RunCase& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " " + argument;
        GameProcess game;
        ASSERT_TRUE(game.copy_datafile()) << game.error();
        LaunchOptions options;
        options.arguments = c.arguments;
        ASSERT_TRUE(game.start("", options)) << game.error();
        const std::optional<ExitStatus> status = game.wait_exit();
        ASSERT_TRUE(status) << shown << ": still running";
        EXPECT_TRUE(status->exited && status->code == c.status)
            << shown << ": " << describe(*status);
        const std::string out = game.stdout_text();
        if (c.stdout_begins.empty()) {
            EXPECT_EQ(out, "") << shown;
        } else {
            EXPECT_EQ(out.rfind(c.stdout_begins, 0), 0u) << shown << ": " << out;
        }
        EXPECT_EQ(game.stderr_text(), c.stderr_text) << shown;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(game.directory()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"lorvenk.dat"}) << shown;
    }
}

} // namespace
