/*
 * Pins the exact bytes of the texts in three languages and the rule that picks one of them. The
 * expected values are byte lists rather than accented literals, so the checks do not depend on how
 * an editor encodes this source. The bytes helper turns a text into comparable numbers for most
 * checks. The tests share the global language, which the fixture puts back after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "state/language.h"
#include "view/texts.h"

namespace {

// Unsigned, because a plain char may be signed and 0xE9 would then compare as a negative number.
// The terminating zero is not included.
std::vector<unsigned char> bytes(const char* text) {
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

class Texts : public ::testing::Test {
  protected:
    // Runs after a failed test too, so no later test inherits the last language of the loop below.
    void TearDown() override { language = LANG_ENGLISH; }
};

TEST_F(Texts, PickTextFollowsTheLanguage) {
    const char *e = "e", *p = "p", *s = "s";
    // The values 5, 7 and -1 name no language and must fall back to English.
    const struct {
        Language language;
        const char* expected;
    } cases[] = {
        {LANG_ENGLISH, e}, {LANG_PORTUGUESE, p}, {LANG_SLOVAK, s}, {5, e}, {7, e}, {-1, e}};
    for (const auto& c : cases) {
        language = c.language;
        EXPECT_EQ(pick_text(e, p, s), c.expected) << c.language; // the same pointer, no copy
    }
}

TEST_F(Texts, BytesOfTheEightBitSets) {
    using Bytes = std::vector<unsigned char>;
    // An accented letter takes one byte here, so five letters give five bytes.
    EXPECT_EQ(bytes(TEXT_EASY.portuguese), (Bytes{0x46, 0xA0, 0x63, 0x69, 0x6C}));
    EXPECT_EQ(bytes(TEXT_EASY.slovak), (Bytes{0x4D, 0x61, 0x6C, 0xE9}));
    EXPECT_EQ(bytes(TEXT_START.slovak), (Bytes{0xA9, 't', 'a', 'r', 't'}));
    EXPECT_EQ(bytes(TEXT_START.portuguese), (Bytes{'I', 'n', 0xA1, 'c', 'i', 'o'}));
    EXPECT_EQ(bytes(TEXT_HEROES.slovak), (Bytes{'V', 0xED, 0xBB, 'a', 'z', 'i'}));
    EXPECT_EQ(bytes(TEXT_HARD.slovak), (Bytes{'V', 'e', 0xB5, 'k', 0xE9}));
    EXPECT_EQ(bytes(TEXT_MEDIUM.portuguese), (Bytes{'M', 0x82, 'd', 'i', 'o'}));
    // at() throws on a text that is too short, where [] would read past its end.
    EXPECT_EQ(bytes(TEXT_ABOUT_VERSION.portuguese).at(4), 0xC6);
    EXPECT_EQ(bytes(TEXT_CLEAR.slovak), (Bytes{'Z', 'a', 'm', 0xBE}));
    EXPECT_EQ(bytes(TEXT_NOBODY.portuguese), (Bytes{'N', 'i', 'n', 'g', 'u', 0x82, 'm'}));
    EXPECT_EQ(bytes(TEXT_CELLS_LEFT.slovak).at(2), 0xE8);
    EXPECT_EQ(std::string(TEXT_CELLS_LEFT.slovak).substr(3, 5), "et pr");
}

TEST_F(Texts, EveryNonAsciiByteBelongsToItsLanguage) {
    const std::string portuguese_set = "\x82\xA0\xA1\xC6";
    const std::string slovak_set = "\xA9\xB5\xBB\xBE\xE1\xE8\xE9\xED\xF3";
    // Kept by hand: a new text is checked only once it is added here.
    const TextTriple all[] = {
        TEXT_START,
        TEXT_QUIT,
        TEXT_EASY,
        TEXT_MEDIUM,
        TEXT_HARD,
        TEXT_HEROES,
        TEXT_ABOUT,
        TEXT_SIZE_LABEL,
        TEXT_CELL_COUNT,
        TEXT_CELLS_LEFT,
        TEXT_ABOUT_TITLE,
        TEXT_ABOUT_VERSION,
        TEXT_ABOUT_BY,
        TEXT_ABOUT_DATE,
        TEXT_HALL_EASY,
        TEXT_HALL_MEDIUM,
        TEXT_HALL_HARD,
        TEXT_NOBODY,
        TEXT_NAME_PROMPT,
        TEXT_CLEAR,
        TEXT_GUESS_FREE,
        TEXT_MAY_NEED_GUESS,
        TEXT_GUESS_FREE_HALL_EASY,
        TEXT_GUESS_FREE_HALL_MEDIUM,
        TEXT_GUESS_FREE_HALL_HARD,
    };
    for (const TextTriple& t : all) {
        for (unsigned char c : bytes(t.english))
            EXPECT_LT(c, 0x80) << t.english;
        // An accented letter new to a translation needs its byte added to that language's set
        // above.
        for (unsigned char c : bytes(t.portuguese))
            EXPECT_TRUE(c < 0x80 || portuguese_set.find(static_cast<char>(c)) != std::string::npos)
                << t.portuguese;
        for (unsigned char c : bytes(t.slovak))
            EXPECT_TRUE(c < 0x80 || slovak_set.find(static_cast<char>(c)) != std::string::npos)
                << t.english;
    }
}

TEST_F(Texts, BytesOfTheModesTexts) {
    using Bytes = std::vector<unsigned char>;
    // Spelled out byte by byte, since in "\xE1da" the d and a would be read as more hex digits.
    EXPECT_EQ(bytes(TEXT_GUESS_FREE.slovak),
              (Bytes{'B', 'e', 'z', ' ', 'h', 0xE1, 'd', 'a', 'n', 'i', 'a'}));
    EXPECT_EQ(bytes(TEXT_MAY_NEED_GUESS.slovak).at(2), 0xBE);
    EXPECT_EQ(std::string(TEXT_MAY_NEED_GUESS.slovak).substr(3, 16), "no bude treba h\xE1");
    EXPECT_EQ(bytes(TEXT_MAY_NEED_GUESS.slovak).back(), 0xBB);
    EXPECT_STREQ(TEXT_GUESS_FREE.portuguese, " Sem palpites");           // under " Faltam abrir"
    EXPECT_EQ(bytes(TEXT_GUESS_FREE_HALL_EASY.portuguese).at(24), 0xA1); // n\xA1vel
    EXPECT_EQ(std::string(TEXT_GUESS_FREE_HALL_MEDIUM.slovak).substr(24), "(stredn\xE9)");
}

TEST_F(Texts, CellCountTextsLineUpTheirNumbers) {
    // Equal offsets make the numbers start in the same column when every character has the same
    // width.
    for (const char* text :
         {TEXT_CELL_COUNT.english, TEXT_CELL_COUNT.portuguese, TEXT_CELL_COUNT.slovak})
        EXPECT_EQ(std::strstr(text, "%d") - text, 20) << text;
    EXPECT_STREQ(TEXT_CELLS_LEFT.english, "There are %d empty hexagons. ");
    EXPECT_EQ(std::string(TEXT_CELLS_LEFT.portuguese), " Faltam abrir %d hex\xA0gonos.   ");
    // Compares lengths only: the unaccented spelling has 33 characters, so each accented letter
    // must be a single byte and the trailing blanks must stay.
    EXPECT_EQ(std::string(TEXT_CELLS_LEFT.slovak).size(),
              std::strlen("Pocet prazdnych %d hexagonov.    "));
}

} // namespace
