/*
 * Keeps the current language and returns whichever of three parallel texts matches it.
 */
#include "language.h"

Language language = LANG_ENGLISH;

const char* pick_text(const char* english, const char* portuguese, const char* slovak) {
    switch (language) {
    case LANG_PORTUGUESE:
        return portuguese;
    case LANG_SLOVAK:
        return slovak;
    default:
        return english;
    }
}
