// The 8-bit code pages of the languages' texts and fonts: code page 850 for English and
// Portuguese (and any language value outside 0..2), ISO-8859-2 for Slovak. A name typed into
// the hall of fame is stored in the code page of the language it was typed in, so that the
// language's font draws every letter of it.
#pragma once

#include "state/language.h"

// What code_page_byte gives for a character the name does not take.
constexpr int CODE_PAGE_REFUSED = -1;

// The byte of the typed character `character` (a Unicode code point) in the code page of
// `lang`:
// - a control code (below 0x20, and 0x7F) is itself, as the keyboard delivers it: Backspace,
//   Enter, Escape, Tab and the 0 of a key that types nothing;
// - a character of the code page is its byte there (ã is 0xC6 in code page 850, ť is 0xBB in
//   ISO-8859-2);
// - a letter that the code page lacks is the same letter without its accent (ř is r in code
//   page 850, ñ is n in ISO-8859-2);
// - anything else (€, Greek, Cyrillic, CJK, a letter with no accent to drop such as Æ in
//   ISO-8859-2) is CODE_PAGE_REFUSED.
int code_page_byte(Language lang, int character);

// The Unicode character that byte `byte` (0..255) stands for in the code page of `lang`, for
// the printable bytes: 0x20..0x7E and the upper half of the code page (every byte of 0x80..0xFF
// in code page 850, 0xA0..0xFF in ISO-8859-2). 0 for a control code and any other value.
int code_page_character(Language lang, int byte);
