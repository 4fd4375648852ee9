// The command line, in the GNU manner: long options only, an option's value after `=` or as
// the next argument, any unambiguous beginning of an option's name for the whole, and `--`
// ending the options. The game takes no other arguments.
#pragma once

#include <string>

constexpr const char* COMMAND_NAME = "kalevrin";

// Exit statuses of the runs that end at the command line.
constexpr int COMMAND_STATUS_DONE = 0;      // --help, --version
constexpr int COMMAND_STATUS_BAD_USAGE = 2; // an unknown option, a bad or missing value

enum CommandAction : int {
    COMMAND_PLAY,    // start the game
    COMMAND_HELP,    // print help_text() on standard output, exit 0
    COMMAND_VERSION, // print version_text() on standard output, exit 0
    COMMAND_ERROR,   // print `error` and usage_hint() on standard error, exit 2
};

struct CommandLine {
    CommandAction action = COMMAND_PLAY;
    int scale = 0;     // from --scale, 1 .. 8; 0 when not given (the desktop decides)
    std::string error; // one line, ended, for COMMAND_ERROR
};

// Reads argv[1] .. argv[argc - 1]. The first error ends the reading; --help and --version end
// it too, so that what follows them is never judged.
CommandLine parse_command_line(int argc, const char* const* argv);

// An argument as a message shows it, the way GNU tools quote one: between single quotes, with
// the characters that would act on a terminal or break the line written as C escapes (\n,
// \t, \033 ...), as are a quote and a backslash, bytes that are no printable UTF-8 as octal
// escapes, and anything past its first 60 bytes cut off, with "..." in their place.
std::string quote_argument(const std::string& argument);

// The exit status of a run that ends at the command line (not for COMMAND_PLAY).
int command_status(const CommandLine& command);

// The texts: usage, options and where the files live; the name and version; and the line
// that follows an error.
std::string help_text();
std::string version_text(const char* version);
std::string usage_hint();
