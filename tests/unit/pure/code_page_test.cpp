#include "state/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int REFUSED = CODE_PAGE_REFUSED;

// The code points of a UTF-8 text.
std::vector<int> code_points(const std::string& utf8) {
    std::vector<int> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        int point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

std::vector<int> bytes_of(Language lang, const std::string& utf8) {
    std::vector<int> bytes;
    for (const int c : code_points(utf8))
        bytes.push_back(code_page_byte(lang, c));
    return bytes;
}

// Every letter of the Portuguese, Slovak and Czech alphabets and the Western letters, in both
// code pages: its own byte where the code page has it, else the letter without its accent, and
// refused where there is no accent to drop.
TEST(CodePage, TheLettersOfTheAlphabetsInEachLanguage) {
    const struct {
        const char* letters;
        std::vector<int> cp850;      // English and Portuguese
        std::vector<int> iso_8859_2; // Slovak
    } cases[] = {
        {"áâãàçéêíóôõúü",
         {0xA0, 0x83, 0xC6, 0x85, 0x87, 0x82, 0x88, 0xA1, 0xA2, 0x93, 0xE4, 0xA3, 0x81},
         {0xE1, 0xE2, 'a', 'a', 0xE7, 0xE9, 'e', 0xED, 0xF3, 0xF4, 'o', 0xFA, 0xFC}},
        {"ÁÂÃÀÇÉÊÍÓÔÕÚÜ",
         {0xB5, 0xB6, 0xC7, 0xB7, 0x80, 0x90, 0xD2, 0xD6, 0xE0, 0xE2, 0xE5, 0xE9, 0x9A},
         {0xC1, 0xC2, 'A', 'A', 0xC7, 0xC9, 'E', 0xCD, 0xD3, 0xD4, 'O', 0xDA, 0xDC}},
        {"áäčďéíĺľňóôŕšťúýž",
         {0xA0, 0x84, 'c', 'd', 0x82, 0xA1, 'l', 'l', 'n', 0xA2, 0x93, 'r', 's', 't', 0xA3, 0xEC,
          'z'},
         {0xE1, 0xE4, 0xE8, 0xEF, 0xE9, 0xED, 0xE5, 0xB5, 0xF2, 0xF3, 0xF4, 0xE0, 0xB9, 0xBB, 0xFA,
          0xFD, 0xBE}},
        {"ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ",
         {0xB5, 0x8E, 'C', 'D', 0x90, 0xD6, 'L', 'L', 'N', 0xE0, 0xE2, 'R', 'S', 'T', 0xE9, 0xED,
          'Z'},
         {0xC1, 0xC4, 0xC8, 0xCF, 0xC9, 0xCD, 0xC5, 0xA5, 0xD2, 0xD3, 0xD4, 0xC0, 0xA9, 0xAB, 0xDA,
          0xDD, 0xAE}},
        {"ěřůĚŘŮ", {'e', 'r', 'u', 'E', 'R', 'U'}, {0xEC, 0xF8, 0xF9, 0xCC, 0xD8, 0xD9}},
        {"ëïöÿñåæøßèìòù",
         {0x89, 0x8B, 0x94, 0x98, 0xA4, 0x86, 0x91, 0x9B, 0xE1, 0x8A, 0x8D, 0x95, 0x97},
         {0xEB, 'i', 0xF6, 'y', 'n', 'a', REFUSED, 'o', 0xDF, 'e', 'i', 'o', 'u'}},
        {"ÄËÏÖÑÅÆØÈÌÒÙ",
         {0x8E, 0xD3, 0xD8, 0x99, 0xA5, 0x8F, 0x92, 0x9D, 0xD4, 0xDE, 0xE3, 0xEB},
         {0xC4, 0xCB, 'I', 0xD6, 'N', 'A', REFUSED, 'O', 'E', 'I', 'O', 'U'}},
        // Letters of other languages that neither code page has.
        {"őűŐŰłŁğĞşŞąęĄĘđĐøőệẞ",
         {'o', 'u', 'O', 'U', 'l', 'L', 'g',  'G', 's', 'S',
          'a', 'e', 'A', 'E', 'd', 'D', 0x9B, 'o', 'e', REFUSED},
         {0xF5, 0xFB, 0xD5, 0xDB, 0xB3, 0xA3, 'g', 'G',  0xBA, 0xAA,
          0xB1, 0xEA, 0xA1, 0xCA, 0xF0, 0xD0, 'o', 0xF5, 'e',  REFUSED}},
        {"Ninguém João Šťastný",
         {'N',  'i', 'n', 'g', 'u', 0x82, 'm', ' ', 'J', 'o',
          0xC6, 'o', ' ', 'S', 't', 'a',  's', 't', 'n', 0xEC},
         {'N', 'i', 'n', 'g',  'u',  0xE9, 'm', ' ', 'J', 'o',
          'a', 'o', ' ', 0xA9, 0xBB, 'a',  's', 't', 'n', 0xFD}},
    };
    for (const auto& c : cases) {
        // English, Portuguese and any other value use code page 850.
        for (const Language lang : {LANG_ENGLISH, LANG_PORTUGUESE, Language{7}})
            EXPECT_EQ(bytes_of(lang, c.letters), c.cp850) << c.letters << " in language " << lang;
        EXPECT_EQ(bytes_of(LANG_SLOVAK, c.letters), c.iso_8859_2) << c.letters << " in Slovak";
    }
}

TEST(CodePage, ControlCodesAreThemselvesAndWhatIsNoLetterOfTheCodePageIsRefused) {
    const struct {
        int character;
        int cp850;
        int iso_8859_2;
        const char* what;
    } cases[] = {
        {0, 0, 0, "a key that types nothing"},
        {8, 8, 8, "Backspace"},
        {9, 9, 9, "Tab"},
        {13, 13, 13, "Enter"},
        {27, 27, 27, "Escape"},
        {1, 1, 1, "Ctrl and A"},
        {0x7F, 0x7F, 0x7F, "Delete"},
        {' ', ' ', ' ', "space"},
        {'~', '~', '~', "the last printable ASCII"},
        {0x80, REFUSED, REFUSED, "a C1 control code"},
        {0x9F, REFUSED, REFUSED, "the last C1 control code"},
        {0x20AC, REFUSED, REFUSED, "the euro sign"},
        {0x0416, REFUSED, REFUSED, "Cyrillic Zhe"},
        {0x03A9, REFUSED, REFUSED, "Greek Omega"},
        {0x4E2D, REFUSED, REFUSED, "a CJK ideograph"},
        {0x2019, REFUSED, REFUSED, "a typographic apostrophe"},
        {0xFFFD, REFUSED, REFUSED, "the replacement character"},
        {0x1F600, REFUSED, REFUSED, "a character past 0xFFFF"},
        {-1, REFUSED, REFUSED, "no character"},
        {0x00A3, 0x9C, REFUSED, "the pound sign, in code page 850 only"},
        {0x02C7, REFUSED, 0xB7, "the caron, in ISO-8859-2 only"},
        {0x00A7, 0xF5, 0xA7, "the section sign, in both"},
        {0x00A0, 0xFF, 0xA0, "the no-break space"},
        {0x2500, 0xC4, REFUSED, "a box-drawing line of code page 850"},
        {0x0138, REFUSED, REFUSED, "kra, a letter of its own"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_page_byte(LANG_ENGLISH, c.character), c.cp850) << c.what;
        EXPECT_EQ(code_page_byte(LANG_PORTUGUESE, c.character), c.cp850) << c.what;
        EXPECT_EQ(code_page_byte(LANG_SLOVAK, c.character), c.iso_8859_2) << c.what;
    }
}

// The one byte that the C library's converter gives for `character` in `charset`, or -1.
int iconv_byte(iconv_t converter, int character) {
    char32_t in = static_cast<char32_t>(character);
    char out[4];
    char* in_at = reinterpret_cast<char*>(&in);
    char* out_at = out;
    size_t in_left = sizeof in, out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1))
        return -1;
    return out_at - out == 1 ? static_cast<unsigned char>(out[0]) : -1;
}

// Against the C library's own tables of the two code pages: every printable character of the
// Basic Multilingual Plane that a code page has gets that byte, and every byte that the game gives
// for a character outside ASCII is that character's byte there; each printable byte names its
// character back.
TEST(CodePage, EveryCharacterOfTheCodePagesAsTheCLibraryEncodesIt) {
    const struct {
        Language lang;
        const char* charset;
        int printable_upper_bytes;
    } pages[] = {{LANG_PORTUGUESE, "IBM850", 128}, {LANG_SLOVAK, "ISO-8859-2", 96}};
    for (const auto& page : pages) {
        const iconv_t converter = iconv_open(page.charset, "UTF-32LE");
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << page.charset << ": " << errno;
        int upper = 0;
        for (int c = 0x20; c <= 0xFFFF; ++c) {
            if (c == 0x7F || (c >= 0x80 && c <= 0x9F))
                continue; // control codes, which ISO-8859-2 keeps as they are
            const int expected = iconv_byte(converter, c);
            const int got = code_page_byte(page.lang, c);
            if (expected >= 0) {
                ASSERT_EQ(got, expected) << page.charset << " U+" << std::hex << c;
                ASSERT_EQ(code_page_character(page.lang, got), c) << page.charset << " " << got;
                upper += got >= 0x80;
            } else if (got >= 0x80) {
                ADD_FAILURE() << page.charset << " has no U+" << std::hex << c << ", yet it got "
                              << got;
            } else if (got != REFUSED) {
                // A letter the code page lacks: its base letter, which is ASCII.
                ASSERT_TRUE((got >= 'A' && got <= 'Z') || (got >= 'a' && got <= 'z'))
                    << page.charset << " U+" << std::hex << c << " gave " << got;
            }
        }
        EXPECT_EQ(upper, page.printable_upper_bytes) << page.charset;
        iconv_close(converter);
        for (const int control : {0x00, 0x1F, 0x7F})
            EXPECT_EQ(code_page_character(page.lang, control), 0) << control;
    }
    EXPECT_EQ(code_page_character(LANG_SLOVAK, 0x85), 0) << "a control code of ISO-8859-2";
    EXPECT_EQ(code_page_character(LANG_ENGLISH, 0x85), 0xE0) << "à in code page 850";
}

} // namespace
