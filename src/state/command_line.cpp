/*
 * Turns the program's arguments into a CommandLine that says what to do, and composes the texts
 * that go with it: errors, help, version and usage hint. The parser walks the arguments from left
 * to right, looks each option up in one table, and stops at the first failure or at the first
 * option that takes no value. Whatever an error repeats from the user goes through quote_argument
 * first, which shortens and escapes it. Nothing is printed here and nothing is kept between calls:
 * every result goes back as a value.
 */
#include "command_line.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "state/picture_scale.h"

namespace {

enum OptionName : int { OPTION_SCALE, OPTION_HELP, OPTION_VERSION };

struct Option {
    const char* name;
    OptionName which;
    bool takes_value;
};

// Names stand without their dashes, as the parser cuts them out before the lookup. The first
// letters all differ, so one letter is enough: --s=2 means --scale=2.
constexpr Option OPTIONS[] = {
    {"scale", OPTION_SCALE, true},
    {"help", OPTION_HELP, false},
    {"version", OPTION_VERSION, false},
};

// How much of an argument a message shows; a longer one is cut there, with "..." after it.
constexpr size_t SHOWN_ARGUMENT_BYTES = 60;

// The length of the UTF-8 sequence of a printable character at `text[at]`, or 0 for a byte
// that begins none (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// a C1 control character).
size_t printable_utf8_length(const std::string& text, size_t at) {
    // Unsigned, because a plain char may be negative from 0x80 up and the range tests below would
    // then fail.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    const size_t length = first >= 0xF0 && first <= 0xF4   ? 4
                          : first >= 0xE0                  ? 3
                          : first >= 0xC2 && first <= 0xDF ? 2
                                                           : 0;
    // Must come before the loop, which reads `length` bytes from `at` on without checking the end
    // again.
    if (length == 0 || at + length > text.size())
        return 0;
    // Keeps the payload bits of the first byte: five for a length of 2, four for 3, three for 4.
    // For ã (C3 A3), C3 leaves 3, and A3 adds its low six bits, 0x23, which makes 0xE3.
    uint32_t code = first & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // The smallest code that needs this length; E0 81 81 decodes to 0x41, below 0x800, and is
    // refused as overlong.
    const uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        (code >= 0x80 && code <= 0x9F))
        return 0;
    return length;
}

} // namespace

std::string quote_argument(const std::string& argument) {
    std::string quoted = "'";
    size_t at = 0;
    while (at < argument.size()) {
        // Tested only between characters, so a sequence is never cut: one of four bytes that
        // begins at byte 59 is still shown whole. An argument of exactly 60 bytes gets no dots.
        if (at >= SHOWN_ARGUMENT_BYTES) {
            quoted += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(argument[at]);
        // The backslash and the quote are escaped too, so that a typed backslash and n (shown as
        // \\n) can't be mistaken for a newline (shown as \n).
        const char* escape = c == '\\'   ? "\\\\"
                             : c == '\'' ? "\\'"
                             : c == '\a' ? "\\a"
                             : c == '\b' ? "\\b"
                             : c == '\f' ? "\\f"
                             : c == '\n' ? "\\n"
                             : c == '\r' ? "\\r"
                             : c == '\t' ? "\\t"
                             : c == '\v' ? "\\v"
                                         : nullptr;
        if (escape != nullptr) {
            quoted += escape;
            ++at;
        } else if (c >= 0x20 && c < 0x7F) {
            quoted += static_cast<char>(c);
            ++at;
        } else if (const size_t length = printable_utf8_length(argument, at)) {
            quoted.append(argument, at, length);
            at += length;
        } else {
            // Just enough for a backslash, three octal digits and the final zero: a byte is at
            // most \377.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            quoted += octal;
            ++at;
        }
    }
    return quoted + "'";
}

namespace {

std::string error_line(const std::string& text) {
    return std::string(COMMAND_NAME) + ": " + text + "\n";
}

// Starts from a fresh CommandLine, so a scale read from an earlier argument is not carried into
// the error.
CommandLine failure(const std::string& text) {
    CommandLine command;
    command.action = COMMAND_ERROR;
    command.error = error_line(text);
    return command;
}

// The option whose name is `name` or begins with it when no other does; nullptr with
// `ambiguous` set when several begin with it, nullptr alone when none does.
const Option* find_option(const std::string& name, bool& ambiguous) {
    ambiguous = false;
    const Option* found = nullptr;
    for (const Option& option : OPTIONS) {
        // An exact name wins at once, even over longer names that begin with it. `ambiguous` may
        // already be true by then, so a caller must look at the pointer first.
        if (name == option.name)
            return &option;
        if (std::strncmp(option.name, name.c_str(), name.size()) == 0) {
            if (found != nullptr)
                ambiguous = true;
            found = &option;
        }
    }
    return ambiguous ? nullptr : found;
}

// A scale of 1 .. 8 written in decimal digits alone (no sign, no spaces); 0 for anything else.
int read_scale(const std::string& text) {
    // Two digits at most keep the value below 100, so it cannot overflow. 08 is read as 8; 10
    // passes here but fails the range test.
    if (text.empty() || text.size() > 2)
        return 0;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value >= SMALLEST_SCALE && value <= LARGEST_SCALE ? value : 0;
}

} // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine command;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        // rfind from position 0 only tests whether the argument begins with the dashes. No plain
        // arguments are accepted, before or after a lone "--"; a single "-" counts as one.
        if (options_ended || argument.rfind("--", 0) != 0) {
            if (!options_ended && argument.size() > 1 && argument[0] == '-')
                return failure("invalid option " + quote_argument(argument));
            return failure("unexpected argument " + quote_argument(argument));
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        const size_t equals = argument.find('=');
        // With --scale=3, `equals` is 7 and the name is the 5 characters from position 2. Without
        // a value the count is npos, which takes the rest.
        const std::string name =
            argument.substr(2, equals == std::string::npos ? equals : equals - 2);
        bool ambiguous = false;
        // An empty name, as in --=3, would match every option as a prefix; it is reported as
        // unrecognized instead.
        const Option* option = name.empty() ? nullptr : find_option(name, ambiguous);
        if (option == nullptr)
            return failure(std::string(ambiguous ? "ambiguous" : "unrecognized") + " option " +
                           quote_argument(argument.substr(0, equals)));
        const std::string shown = std::string("--") + option->name;
        if (!option->takes_value) {
            if (equals != std::string::npos)
                return failure("option '" + shown + "' doesn't allow an argument");
            // Returns without looking at what follows: --help --scale=9 shows the help, while
            // --scale=9 --help is an error. Any further option without a value needs its own case
            // here, or it would act as --version.
            command.action = option->which == OPTION_HELP ? COMMAND_HELP : COMMAND_VERSION;
            return command;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // The next argument is the value whatever it looks like, so --scale --help fails with
            // an invalid scale. The increment keeps the loop from reading it again.
            value = argv[++i];
        } else {
            return failure("option '" + shown + "' requires an argument");
        }
        // Zero is free to mean failure, since it is no valid scale; an empty value (--scale=) ends
        // there too. When the option is repeated, the last scale counts, but each must be valid.
        command.scale = read_scale(value);
        if (command.scale == 0)
            return failure("invalid scale " + quote_argument(value) + " for '" + shown +
                           "': give a whole number from 1 to 8");
    }
    return command;
}

int command_status(const CommandLine& command) {
    return command.action == COMMAND_ERROR ? COMMAND_STATUS_BAD_USAGE : COMMAND_STATUS_DONE;
}

// The scale's range is written out here and in the parser's error message, while read_scale takes
// it from constants: change them together.
std::string help_text() {
    return "Usage: kalevrin [OPTION]...\n"
           "Find the mines on a board of hexagons.\n"
           "\n"
           "The game's 800 x 600 picture is shown at the largest whole-number scale that\n"
           "fits the desktop with 96 pixels to spare below it (2 on 2560 x 1440, 3 on\n"
           "3840 x 2160), each of its pixels a square of screen pixels. It is sharp where\n"
           "X programs see the real screen: on X11 desktops, on GNOME at a whole-number\n"
           "scale, and on KDE Plasma with Legacy Applications (X11) set to \"Apply scaling\n"
           "themselves\". Plasma's default (\"Scaled by the system\") and GNOME's fractional\n"
           "scaling show X programs a smaller screen: the game then takes a smaller scale\n"
           "and the desktop enlarges its picture, smoothly; that Plasma setting, or a\n"
           "whole-number scale in GNOME, makes it sharp.\n"
           "\n"
           "  --scale=N    show the picture at scale N (1 to 8) whatever the desktop's size\n"
           "  --help       show this help and exit\n"
           "  --version    show the name and version and exit\n"
           "\n"
           "In the game, G turns on boards that need no guessing: the first click opens a\n"
           "region, and the whole board can be solved from there by deduction alone. G\n"
           "again turns them off. The mode has halls of fame of its own.\n"
           "\n"
           "The game loads lorvenk.dat from its working directory and keeps its halls of\n"
           "fame (melhores.lvk), settings (prefere.lvk) and the mode with its halls of\n"
           "fame (logica.lvk) there. The installed kalevrin command runs it in\n"
           "$XDG_DATA_HOME/kalevrin, or ~/.local/share/kalevrin when XDG_DATA_HOME is not\n"
           "set.\n"
           "\n"
           "Exit status: 0 when the game was quit, 1 when it could not start, 2 for a bad\n"
           "command line.\n"
           "See also: man kalevrin\n";
}

// `version` must not be null, since it is appended to a std::string.
std::string version_text(const char* version) {
    return std::string("KALEVRIN ") + version +
           "\n"
           "Copyright The KALEVRIN developers.\n"
           "MIT licence: you may use, copy, change and share it freely.\n";
}

std::string usage_hint() {
    return std::string("Try '") + COMMAND_NAME + " --help' for more information.\n";
}
