// The three languages: each text exists in three versions, stored in its language's 8-bit set.
#pragma once

#include <cstdint>

using Language = int32_t;

constexpr Language LANG_ENGLISH = 0;    // ASCII, font object 1
constexpr Language LANG_PORTUGUESE = 1; // code page 850, font object 1
constexpr Language LANG_SLOVAK = 2;     // ISO-8859-2, font object 2

extern Language language;

// The version for the current language; English for any value outside 0..2.
const char* pick_text(const char* english, const char* portuguese, const char* slovak);
