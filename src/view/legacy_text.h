// The library's classic text calls (text_mode, textprintf, textprintf_centre): the game draws
// its texts over the background that text_mode last set. Allegro 4.4 marks them deprecated,
// so this is the one place that calls them.
#pragma once

#include <allegro.h>
#include <cstdarg>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// -1 draws text transparently; any other value is the colour of the box behind each glyph.
inline void set_text_mode(int mode) {
    text_mode(mode);
}

namespace legacy_text_detail {
constexpr int TEXT_BUFFER_SIZE = 512; // the library's own limit for a formatted text
}

// Formats like printf into the library's own limit for a text.
struct FormattedText {
    char text[legacy_text_detail::TEXT_BUFFER_SIZE];
};
inline FormattedText format_text(const char* format, va_list args) {
    FormattedText formatted;
    std::vsnprintf(formatted.text, sizeof formatted.text, format, args);
    return formatted;
}

// The same with the arguments given directly, for a text that is measured before it is drawn.
__attribute__((format(printf, 1, 2))) inline FormattedText formatted_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText formatted = format_text(format, args);
    va_end(args);
    return formatted;
}

// textprintf: (x, y) is the top-left corner of the text.
__attribute__((format(printf, 6, 7))) inline void
print_text(BITMAP* bitmap, const FONT* f, int x, int y, int colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText formatted = format_text(format, args);
    va_end(args);
    textprintf(bitmap, f, x, y, colour, "%s", formatted.text);
}

// textprintf_centre: x is the centre of the text, y its top.
__attribute__((format(printf, 6, 7))) inline void print_text_centre(BITMAP* bitmap, const FONT* f,
                                                                    int x, int y, int colour,
                                                                    const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText formatted = format_text(format, args);
    va_end(args);
    textprintf_centre(bitmap, f, x, y, colour, "%s", formatted.text);
}

#pragma GCC diagnostic pop
