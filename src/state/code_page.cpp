#include "code_page.h"

#include <iterator>

namespace {

constexpr int FIRST_PRINTABLE = 0x20;
constexpr int LAST_PRINTABLE = 0x7E; // printable ASCII is the same in both code pages
constexpr int DELETE_CODE = 0x7F;
constexpr int UPPER_HALF = 0x80;

// Code page 850: the characters of bytes 0x80..0xFF.
constexpr char16_t CP850_UPPER[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};

// ISO-8859-2: the characters of bytes 0xA0..0xFF (0x80..0x9F are control codes).
constexpr int ISO_8859_2_FIRST = 0xA0;
constexpr char16_t ISO_8859_2_UPPER[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

struct CodePage {
    int first; // the first byte of the table
    const char16_t* characters;
    int count;
};

constexpr CodePage CP850{UPPER_HALF, CP850_UPPER, static_cast<int>(std::size(CP850_UPPER))};
constexpr CodePage ISO_8859_2{ISO_8859_2_FIRST, ISO_8859_2_UPPER,
                              static_cast<int>(std::size(ISO_8859_2_UPPER))};

const CodePage& code_page_of(Language lang) {
    return lang == LANG_SLOVAK ? ISO_8859_2 : CP850;
}

// The letters with accents of Latin-1, Latin Extended-A and -B and Latin Extended Additional,
// each as its letter without the accent; '.' where there is none (Æ, ß, Þ, signs). The accents
// are every mark that sits on, under or through the letter (acute, caron, ring, stroke,
// hook ...); the letters are those that the C library's transliteration turns into one ASCII
// letter, but for kra, open E and iota, which are letters of their own.
//
// U+00C0..U+024F: Latin-1 Supplement, Latin Extended-A and Latin Extended-B.
constexpr char LATIN_BASES[] = "AAAAAA.CEEEEIIII"  // U+00C0
                               "DNOOOOO.OUUUUY.."  // U+00D0
                               "aaaaaa.ceeeeiiii"  // U+00E0
                               "dnooooo.ouuuuy.y"  // U+00F0
                               "AaAaAaCcCcCcCcDd"  // U+0100
                               "DdEeEeEeEeEeGgGg"  // U+0110
                               "GgGgHhHhIiIiIiIi"  // U+0120
                               "Ii..JjKk.LlLlLlL"  // U+0130
                               "lLlNnNnNn.NnOoOo"  // U+0140
                               "Oo..RrRrRrSsSsSs"  // U+0150
                               "SsTtTtTtUuUuUuUu"  // U+0160
                               "UuUuWwYyYZzZzZzs"  // U+0170
                               "bBBb...CcDDDd..."  // U+0180
                               ".FfG...IKkl..Nn."  // U+0190
                               "Oo..Pp.....tTtTU"  // U+01A0
                               "u.VYyZz........."  // U+01B0
                               ".............AaI"  // U+01C0
                               "iOoUuUuUuUuUu.Aa"  // U+01D0
                               "Aa..GgGgKkOoOo.."  // U+01E0
                               "j...Gg..NnAa..Oo"  // U+01F0
                               "AaAaEeEeIiIiOoOo"  // U+0200
                               "RrRrUuUuSsTt..Hh"  // U+0210
                               ".d..ZzAaEeOoOoOo"  // U+0220
                               "OoYylntj..ACcLTs"  // U+0230
                               "z..BU.EeJj..RrYy"; // U+0240
// U+1E00..U+1EFF: Latin Extended Additional.
constexpr char LATIN_ADDITIONAL_BASES[] = "AaBbBbBbCcDdDdDd"  // U+1E00
                                          "DdDdEeEeEeEeEeFf"  // U+1E10
                                          "GgHhHhHhHhHhIiIi"  // U+1E20
                                          "KkKkKkLlLlLlLlMm"  // U+1E30
                                          "MmMmNnNnNnNnOoOo"  // U+1E40
                                          "OoOoPpPpRrRrRrRr"  // U+1E50
                                          "SsSsSsSsSsTtTtTt"  // U+1E60
                                          "TtUuUuUuUuUuVvVv"  // U+1E70
                                          "WwWwWwWwWwXxXxYy"  // U+1E80
                                          "ZzZzZzhtwya.ss.."  // U+1E90
                                          "AaAaAaAaAaAaAaAa"  // U+1EA0
                                          "AaAaAaAaEeEeEeEe"  // U+1EB0
                                          "EeEeEeEeIiIiOoOo"  // U+1EC0
                                          "OoOoOoOoOoOoOoOo"  // U+1ED0
                                          "OoOoUuUuUuUuUuUu"  // U+1EE0
                                          "UuYyYyYyYy..VvYy"; // U+1EF0
static_assert(std::size(LATIN_BASES) - 1 == 0x0250 - 0x00C0);
static_assert(std::size(LATIN_ADDITIONAL_BASES) - 1 == 0x1F00 - 0x1E00);

struct BaseLetters {
    int first;         // the code point of bases[0]
    const char* bases; // one for each code point from `first` on
    int count;
};

constexpr BaseLetters LATIN_LETTERS[] = {
    {0x00C0, LATIN_BASES, static_cast<int>(std::size(LATIN_BASES)) - 1},
    {0x1E00, LATIN_ADDITIONAL_BASES, static_cast<int>(std::size(LATIN_ADDITIONAL_BASES)) - 1},
};

int base_letter(int character) {
    for (const BaseLetters& block : LATIN_LETTERS) {
        const int i = character - block.first;
        if (i >= 0 && i < block.count && block.bases[i] != '.')
            return block.bases[i];
    }
    return CODE_PAGE_REFUSED;
}

} // namespace

int code_page_byte(Language lang, int character) {
    if ((character >= 0 && character < FIRST_PRINTABLE) || character == DELETE_CODE)
        return character;
    if (character >= FIRST_PRINTABLE && character <= LAST_PRINTABLE)
        return character;
    const CodePage& page = code_page_of(lang);
    for (int i = 0; i < page.count; ++i)
        if (page.characters[i] == character)
            return page.first + i;
    return base_letter(character);
}

int code_page_character(Language lang, int byte) {
    if (byte >= FIRST_PRINTABLE && byte <= LAST_PRINTABLE)
        return byte;
    const CodePage& page = code_page_of(lang);
    if (byte >= page.first && byte < page.first + page.count)
        return page.characters[byte - page.first];
    return 0;
}
