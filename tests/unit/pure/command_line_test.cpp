#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/command_line.h"

namespace {

CommandLine parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"kalevrin"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}

struct CommandCase {
    std::vector<std::string> arguments;
    CommandAction action;
    int scale;
    int status;        // for the runs that end at the command line
    std::string error; // the whole line, for errors
};

TEST(CommandLine, EachOptionItsFormsAndItsMistakes) {
    const std::string bad_value = "': give a whole number from 1 to 8\n";
    const CommandCase cases[] = {
        {{}, COMMAND_PLAY, 0, 0, ""},
        // The scale, as the next argument or after '=', and any unambiguous beginning.
        {{"--scale", "1"}, COMMAND_PLAY, 1, 0, ""},
        {{"--scale", "8"}, COMMAND_PLAY, 8, 0, ""},
        {{"--scale=3"}, COMMAND_PLAY, 3, 0, ""},
        {{"--sc=2"}, COMMAND_PLAY, 2, 0, ""},
        {{"--s", "4"}, COMMAND_PLAY, 4, 0, ""},
        {{"--scale=2", "--scale", "5"}, COMMAND_PLAY, 5, 0, ""}, // the last one counts
        {{"--scale=2", "--"}, COMMAND_PLAY, 2, 0, ""},
        // Help and version end the reading, whatever follows.
        {{"--help"}, COMMAND_HELP, 0, 0, ""},
        {{"--h"}, COMMAND_HELP, 0, 0, ""},
        {{"--version"}, COMMAND_VERSION, 0, 0, ""},
        {{"--vers"}, COMMAND_VERSION, 0, 0, ""},
        {{"--help", "--bogus"}, COMMAND_HELP, 0, 0, ""},
        {{"--scale=2", "--version"}, COMMAND_VERSION, 2, 0, ""},
        // Bad and missing values.
        {{"--scale", "0"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '0' for '--scale" + bad_value},
        {{"--scale", "9"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '9' for '--scale" + bad_value},
        {{"--scale=-1"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '-1' for '--scale" + bad_value},
        {{"--scale=+2"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '+2' for '--scale" + bad_value},
        {{"--scale=2x"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '2x' for '--scale" + bad_value},
        {{"--scale= 2"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale ' 2' for '--scale" + bad_value},
        {{"--scale=002"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale '002' for '--scale" + bad_value},
        {{"--scale=two"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: invalid scale 'two' for '--scale" + bad_value},
        {{"--scale="}, COMMAND_ERROR, 0, 2, "kalevrin: invalid scale '' for '--scale" + bad_value},
        {{"--scale"}, COMMAND_ERROR, 0, 2, "kalevrin: option '--scale' requires an argument\n"},
        {{"--sc"}, COMMAND_ERROR, 0, 2, "kalevrin: option '--scale' requires an argument\n"},
        // Options that take no value, unknown options and stray arguments.
        {{"--help=yes"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: option '--help' doesn't allow an argument\n"},
        {{"--version=1"},
         COMMAND_ERROR,
         0,
         2,
         "kalevrin: option '--version' doesn't allow an argument\n"},
        {{"--bogus"}, COMMAND_ERROR, 0, 2, "kalevrin: unrecognized option '--bogus'\n"},
        {{"--bogus=1"}, COMMAND_ERROR, 0, 2, "kalevrin: unrecognized option '--bogus'\n"},
        {{"--scales=2"}, COMMAND_ERROR, 0, 2, "kalevrin: unrecognized option '--scales'\n"},
        {{"--=2"}, COMMAND_ERROR, 0, 2, "kalevrin: unrecognized option '--'\n"},
        {{"-h"}, COMMAND_ERROR, 0, 2, "kalevrin: invalid option '-h'\n"},
        {{"-"}, COMMAND_ERROR, 0, 2, "kalevrin: unexpected argument '-'\n"},
        {{"easy"}, COMMAND_ERROR, 0, 2, "kalevrin: unexpected argument 'easy'\n"},
        {{"--", "--help"}, COMMAND_ERROR, 0, 2, "kalevrin: unexpected argument '--help'\n"},
        {{"--bogus", "--help"}, COMMAND_ERROR, 0, 2, "kalevrin: unrecognized option '--bogus'\n"},
        {{"--scale", "2", "3"}, COMMAND_ERROR, 2, 2, "kalevrin: unexpected argument '3'\n"},
    };
    for (const CommandCase& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " [" + argument + "]";
        const CommandLine command = parse(c.arguments);
        EXPECT_EQ(command.action, c.action) << shown;
        if (c.action != COMMAND_ERROR) {
            EXPECT_EQ(command.scale, c.scale) << shown;
        }
        EXPECT_EQ(command.error, c.error) << shown;
        if (c.action != COMMAND_PLAY) {
            EXPECT_EQ(command_status(command), c.status) << shown;
        }
    }
}

TEST(CommandLine, TheTextsSayWhatTheyMust) {
    const std::string help = help_text();
    for (const char* word :
         {"Usage: kalevrin [OPTION]...", "--scale=N", "--help", "--version", "lorvenk.dat",
          "melhores.lvk", "prefere.lvk", "logica.lvk", "G turns on", "~/.local/share/kalevrin"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(version_text("1.2.3").rfind("KALEVRIN 1.2.3\n", 0), 0u);
    EXPECT_EQ(usage_hint(), "Try 'kalevrin --help' for more information.\n");
}

} // namespace
