/*
 * Checks how the game reads its command line by comparing whole results with tables of expected
 * ones. Arguments pass through a helper that lays them out as main() would receive them, and the
 * action, scale, error line and exit status are read from the parsed result. A second table calls
 * the quoting function directly, and the parser is then run again to show that echoed arguments
 * reach its messages quoted, escaped and cut. The help, version and hint texts come last. The
 * tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/command_line.h"

namespace {

// The pointers in argv lead into the strings of `arguments`, so they hold only while that vector
// lives, which covers the whole call.
CommandLine parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"kalevrin"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // A real argv ends with a null pointer that argc doesn't count, hence the size less 1 below:
    // for {"--scale", "1"} the vector holds 4 entries and argc is 3.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}

// One run of the parser and what must come of it. Scale and status are compared only for the
// actions where they matter, so a row may hold a filler there.
struct CommandCase {
    std::vector<std::string> arguments;
    CommandAction action;
    int scale;
    int status;        // for the runs that end at the command line
    std::string error; // the whole line, for errors
};

TEST(CommandLine, EachOptionItsFormsAndItsMistakes) {
    // Starts with the quote that closes '--scale, which the rows below leave open before they
    // append this text.
    const std::string bad_value = "': give a whole number from 1 to 8\n";
    // A scale of 0 stands for a run that was given none. A shortened name works when just one
    // option begins with it: "--s" can only be --scale. A name longer than the option, such as
    // "--scales", or an empty one, as in "--=2", is unknown.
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
        // Brackets round each argument keep an empty or blank one visible in a failure, as in "
        // [--scale= 2]".
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " [" + argument + "]";
        const CommandLine command = parse(c.arguments);
        EXPECT_EQ(command.action, c.action) << shown;
        // After an error the scale is left open, since the game won't start with it.
        if (c.action != COMMAND_ERROR) {
            EXPECT_EQ(command.scale, c.scale) << shown;
        }
        // Compared in every row, so a run that succeeds must leave the error empty.
        EXPECT_EQ(command.error, c.error) << shown;
        // COMMAND_PLAY is left out because that run goes on into the game and has no exit status
        // yet.
        if (c.action != COMMAND_PLAY) {
            EXPECT_EQ(command_status(command), c.status) << shown;
        }
    }
}

// `inner` between single quotes (built without a chain of string additions, which GCC 12
// warns about in a table like the one below).
std::string in_quotes(const std::string& inner) {
    // The parentheses matter: with braces this would be a list of two characters, the one with
    // code 1 and the quote.
    std::string text(1, '\'');
    text.append(inner);
    text.push_back('\'');
    return text;
}

// An argument echoed in a message: quoted, nothing in it that acts on a terminal or breaks the
// line, and no longer than a line can hold.
TEST(CommandLine, EchoedArgumentsAreQuotedEscapedAndCut) {
    // Sixty bytes is the longest text shown in full. With one byte more, the first 60 are kept and
    // "..." follows inside the quotes.
    const std::string sixty(60, 'x');
    const std::string cut = std::string(sixty).append("...");
    // 59 letters and a two-byte á make 61 bytes. The á starts within the limit, so cutting at
    // exactly 60 would split it; a "b" after it starts at byte 61 and is dropped.
    const std::string a_last = std::string(59, 'x').append("á");
    // Both fields are std::string rather than char pointers because one argument has a zero byte
    // in the middle, where a C string would end.
    const struct {
        std::string argument;
        std::string shown;
    } cases[] = {
        {"easy", "'easy'"},
        {"", "''"},
        {"a b", "'a b'"},
        {"\x1b[31mred", "'\\033[31mred'"}, // a terminal's escape
        {"two\nlines", "'two\\nlines'"},
        {"\t\r\a\b\f\v", "'\\t\\r\\a\\b\\f\\v'"},
        {std::string("nul\0x", 5), "'nul\\000x'"},
        {"\x7f", "'\\177'"},
        {"it's", "'it\\'s'"},
        {"back\\slash", "'back\\\\slash'"},
        {"escála", "'escála'"},         // UTF-8 as it is
        {"\xc3", "'\\303'"},            // a cut sequence
        {"\xe9t\xe9", "'\\351t\\351'"}, // Latin-1, not UTF-8
        {"\xc2\x9b"
         "2J",
         "'\\302\\2332J'"},                    // C1's CSI, in UTF-8
        {"\xc0\xaf", "'\\300\\257'"},          // an overlong '/'
        {"\xed\xa0\x80", "'\\355\\240\\200'"}, // a surrogate
        {sixty, in_quotes(sixty)},
        {std::string(sixty).append("y"), in_quotes(cut)},
        {a_last, in_quotes(a_last)}, // a character that begins at byte 59 is shown whole
        {std::string(a_last).append("b"), in_quotes(std::string(a_last).append("..."))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote_argument(c.argument), c.shown) << c.shown;

    // In every message that shows one.
    const std::string osc_line = "kalevrin: unrecognized option '--\\033]0;x\\a'\n";
    // ESC ]0; starts the sequence that sets a terminal's window title and BEL ends it; both
    // control characters must come out as visible text.
    EXPECT_EQ(parse({"--\x1b]0;x\a"}).error, osc_line);
    EXPECT_EQ(parse({"-\n"}).error, "kalevrin: invalid option '-\\n'\n");
    EXPECT_EQ(parse({"a\nb"}).error, "kalevrin: unexpected argument 'a\\nb'\n");
    // Only the value after '=' is quoted here, not the whole argument.
    EXPECT_EQ(parse({"--scale=\x1b"}).error,
              "kalevrin: invalid scale '\\033' for '--scale': give a whole number from 1 to 8\n");
    // The limit counts the dashes too: 2 dashes and 58 of the 100 letters fill the 60 bytes, and
    // the other 42 give way to the dots.
    const std::string long_option = std::string("--").append(100, 'z');
    const std::string long_shown =
        std::string("kalevrin: unrecognized option '--").append(58, 'z').append("...'\n");
    EXPECT_EQ(parse({long_option}).error, long_shown);
}

// The help is searched for words it can't do without, so its other wording may change freely. One
// of them spans a line break and therefore also fixes where that line ends.
TEST(CommandLine, TheTextsSayWhatTheyMust) {
    const std::string help = help_text();
    for (const char* word :
         {"Usage: kalevrin [OPTION]...", "--scale=N", "--help", "--version", "lorvenk.dat",
          "melhores.lvk", "prefere.lvk", "logica.lvk", "G turns on", "~/.local/share/kalevrin",
          "Apply scaling\nthemselves", "fractional"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // rfind from position 0 can match only at the very start, so this tests the beginning of the
    // text and leaves what follows the first line open.
    EXPECT_EQ(version_text("1.2.3").rfind("KALEVRIN 1.2.3\n", 0), 0u);
    EXPECT_EQ(usage_hint(), "Try 'kalevrin --help' for more information.\n");
}

} // namespace
