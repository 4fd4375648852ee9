#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hall_of_fame_screen_support.h"
#include "platform/end_signals.h"
#include "screens/name_entry.h"
#include "view/texts.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Key handling, without a keyboard or a screen.

struct Typed {
    char name[HALL_OF_FAME_NAME_SIZE];
    int p;
    std::vector<NameKeyResult> results;
};

// Types `keys` into a field that starts with `fill` in every byte, as the entry would.
Typed type_keys(const std::vector<int>& keys, char fill = '#') {
    Typed t{};
    std::memset(t.name, fill, sizeof t.name);
    t.name[0] = '\0'; // a new row starts with an empty name
    t.p = 0;
    for (int k : keys)
        t.results.push_back(apply_name_key(t.name, t.p, k));
    return t;
}

std::vector<int> text_keys(const char* text) {
    std::vector<int> keys;
    for (const char* c = text; *c != '\0'; ++c)
        keys.push_back(static_cast<unsigned char>(*c));
    return keys;
}

constexpr int BS = NAME_KEY_BACKSPACE;
constexpr int ENTER = NAME_KEY_ENTER;

TEST(NameEntryKeys, TypedNamesEndWithTheirTerminator) {
    const struct {
        std::vector<int> keys;
        std::vector<unsigned char> stored; // the field's bytes up to the terminator
        int p;
    } cases[] = {
        {{ENTER}, {0}, 0},
        {{'A', 'n', 'n', BS, 'y', ENTER}, {'A', 'n', 'y', 0}, 3},
        {{BS, BS, 'Z', ENTER}, {'Z', 0}, 1},
        {{'a', 'b', BS, BS, BS, ENTER}, {0}, 0},
        {{27, 'x', ENTER}, {27, 'x', 0}, 2},         // Escape is a character
        {{9, 0, 'q', ENTER}, {9, 0, 'q', 0}, 3},     // so are Tab and the code of an arrow key
        {{0x1E41, 0x3062, ENTER}, {'A', 'b', 0}, 2}, // scan codes in the high byte are dropped
        {{0x82, 0xBE, ENTER}, {0x82, 0xBE, 0}, 2},   // 8-bit codes are stored as they come
    };
    for (const auto& c : cases) {
        const Typed t = type_keys(c.keys);
        EXPECT_EQ(t.p, c.p);
        EXPECT_EQ(std::memcmp(t.name, c.stored.data(), c.stored.size()), 0)
            << "keys starting " << c.keys.front();
        EXPECT_EQ(t.results.back().action, NAME_KEY_FINISHED);
        EXPECT_EQ(t.results.back().cell, c.p);
    }
}

TEST(NameEntryKeys, EachKeyTellsWhichCellChanges) {
    const Typed t = type_keys({'A', 'n', 'n', BS, 'y', BS, BS, BS, BS, ENTER});
    const struct {
        NameKeyAction action;
        int cell;
        int character;
    } expected[] = {
        {NAME_KEY_STORED, 0, 'A'}, {NAME_KEY_STORED, 1, 'n'}, {NAME_KEY_STORED, 2, 'n'},
        {NAME_KEY_ERASED, 2, 0},   {NAME_KEY_STORED, 2, 'y'}, {NAME_KEY_ERASED, 2, 0},
        {NAME_KEY_ERASED, 1, 0},   {NAME_KEY_ERASED, 0, 0},   {NAME_KEY_ERASED, 0, 0},
        {NAME_KEY_FINISHED, 0, 0},
    };
    ASSERT_EQ(t.results.size(), std::size(expected));
    for (std::size_t i = 0; i < t.results.size(); ++i) {
        EXPECT_EQ(t.results[i].action, expected[i].action) << "key " << i;
        EXPECT_EQ(t.results[i].cell, expected[i].cell) << "key " << i;
        if (expected[i].action == NAME_KEY_STORED) {
            EXPECT_EQ(t.results[i].character, expected[i].character) << "key " << i;
        }
    }
}

TEST(NameEntryKeys, BackspaceLeavesTheBytesForTheTerminatorToCut) {
    Typed t = type_keys({'A', 'n', 'n', BS});
    EXPECT_EQ(t.p, 2);
    EXPECT_EQ(t.name[2], 'n'); // still there until overwritten or cut off
    apply_name_key(t.name, t.p, ENTER);
    EXPECT_STREQ(t.name, "An");
}

TEST(NameEntryKeys, CharactersAfterTheFifteenthReplaceIt) {
    std::vector<int> keys = text_keys("ABCDEFGHIJKLMNOPQRST"); // twenty
    keys.push_back(ENTER);
    const Typed t = type_keys(keys, '\0');
    EXPECT_EQ(t.p, 15);
    EXPECT_EQ(std::memcmp(t.name, "ABCDEFGHIJKLMNT", 15), 0);
    EXPECT_EQ(t.name[15], '\0'); // the terminator in the field's 16th byte
    for (std::size_t i = 14; i < 20; ++i)
        EXPECT_EQ(t.results[i].cell, 14) << i;

    // Fifteen exactly, then a Backspace: the fifteenth cell empties and p is 14.
    const Typed back = type_keys(
        {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'a', 'b', 'c', 'd', 'e', BS, ENTER});
    EXPECT_EQ(back.p, 14);
    EXPECT_STREQ(back.name, "1234567890abcd");
}

// ---------------------------------------------------------------------------------------------
// The entry on the screen, with scripted keys.

const std::vector<int>* typed = nullptr;
std::size_t keys_read = 0;

int next_key() {
    // Past the script's end, Enter, so that a faulty entry still ends.
    return keys_read < typed->size() ? (*typed)[keys_read++] : NAME_KEY_ENTER;
}

constexpr Rgb565 SUNKEN_CELL_FACE = shade_rgb565(22, 44, 16, SUNKEN_FACE);

class NameEntryScreen : public HallOfFameFixture {
  protected:
    void SetUp() override {
        HallOfFameFixture::SetUp();
        clear_to_color(screen, BACKGROUND_COLOUR);
        keys_read = 0;
    }
    void TearDown() override {
        typed = nullptr;
        HallOfFameFixture::TearDown();
    }

    // Puts a result into the Easy table and the panel that shows it on the screen, as the
    // hall-of-fame screen does before the entry; returns the new row.
    int open_panel(int32_t time) {
        const int rank = hall_of_fame[0].insert("", time);
        BITMAP* panel = create_bitmap(HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
        draw_hall_of_fame_panel(panel, hall_of_fame[0], DIFFICULTY_EASY, rank);
        blit(panel, screen, 0, 0, HALL_PANEL_X, HALL_PANEL_Y, HALL_PANEL_WIDTH, HALL_PANEL_HEIGHT);
        destroy_bitmap(panel);
        return rank - 1;
    }

    void type(int row, const std::vector<int>& keys) {
        typed = &keys;
        enter_name(hall_of_fame[0], row, next_key);
        EXPECT_EQ(keys_read, keys.size());
    }

    static int cell_left(int j, int row) {
        return HALL_PANEL_X + hall_cell_left(hall_name_cell_x(j), row);
    }
    static int cell_top(int row) { return HALL_PANEL_Y + hall_cell_top(row); }

    // The cell shows `c` in the typed colour on the entry face, as a raised cell of the entry.
    static bool cell_shows(int j, int row, char c) {
        BITMAP* reference = create_bitmap(800, 600);
        clear_to_color(reference, HALL_PANEL_COLOUR);
        draw_hex_raised(reference, cell_left(j, row), cell_top(row), HALL_CELL_RADIUS, 22, 44, 16);
        set_text_mode(NAME_CELL_COLOUR);
        print_text_centre(reference, font,
                          HALL_PANEL_X + hall_cell_text_x(hall_name_cell_x(j), row),
                          HALL_PANEL_Y + hall_cell_text_y(row), NAME_TYPED_COLOUR, "%c",
                          static_cast<unsigned char>(c));
        const bool same = same_pixels(screen, reference, cell_left(j, row) + CELL_INNER_DX,
                                      cell_top(row) + CELL_INNER_DY, CELL_INNER_W, CELL_INNER_H);
        destroy_bitmap(reference);
        return same;
    }
    static bool cell_empty(int j, int row) {
        return count_in_cell(screen, cell_left(j, row), cell_top(row), SUNKEN_CELL_FACE) ==
               CELL_INNER_W * CELL_INNER_H;
    }

    MemoryScreen screen_bitmap;
};

TEST_F(NameEntryScreen, TypedCharactersAndBackspaceOnTheRowCells) {
    hall_of_fame[0].insert("", 100);
    const int row = open_panel(200); // rank 2: an odd row, shifted right
    ASSERT_EQ(row, 1);
    type(row, {'A', 'n', 'n', BS, 'y', 'o', BS, ENTER});
    EXPECT_STREQ(hall_of_fame[0].entries[1].name, "Any");
    EXPECT_TRUE(cell_shows(0, row, 'A'));
    EXPECT_TRUE(cell_shows(1, row, 'n'));
    EXPECT_TRUE(cell_shows(2, row, 'y'));
    EXPECT_TRUE(cell_empty(3, row)); // typed and erased
    for (int j = 4; j < HALL_OF_FAME_NAME_LENGTH; ++j)
        EXPECT_TRUE(cell_empty(j, row)) << j;

    // The name is in the file at once.
    const Bytes file = read_bytes(HALL_OF_FAME_FILE_NAME);
    ASSERT_EQ(file.size(), 612u);
    EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 28), (Bytes{'A', 'n', 'y', 0x00}));
    EXPECT_EQ(Bytes(file.begin() + 40, file.begin() + 44), (Bytes{200, 0x00, 0x00, 0x00}));
}

// The characters typed, as the keyboard gives them (Unicode), go into the name as their bytes
// in the code page of the language's font, and each cell shows its own letter; a letter the
// code page lacks comes without its accent, and a character it cannot hold takes no cell.
TEST_F(NameEntryScreen, TypedLettersTakeTheBytesOfTheLanguagesCodePage) {
    const struct {
        Language lang;
        std::vector<int> keys;
        const char* stored;
    } cases[] = {
        // J o ã o, the euro sign, Ç, ř: code page 850.
        {LANG_PORTUGUESE, {'J', 'o', 0xE3, 'o', 0x20AC, 0xC7, 0x159, ENTER}, "Jo\xC6o\x80r"},
        // Ľ u b o š, a Cyrillic letter, ť, ñ: ISO-8859-2.
        {LANG_SLOVAK, {0x13D, 'u', 'b', 'o', 0x161, 0x416, 0x165, 0xF1, ENTER}, "\xA5ubo\xB9\xBBn"},
        // Z o ë, ß, Ő: code page 850, as for Portuguese.
        {LANG_ENGLISH, {'Z', 'o', 0xEB, 0xDF, 0x150, ENTER}, "Zo\x89\xE1O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        language = c.lang;
        font = datafile_font(c.lang == LANG_SLOVAK ? LV_FONT_SLOVAK_TXT : LV_FONT_TEXT_TXT);
        hall_of_fame[0].fill("Nobody", 29999);
        const int row = open_panel(1234);
        keys_read = 0;
        type(row, c.keys);
        EXPECT_STREQ(hall_of_fame[0].entries[row].name, c.stored);
        const int length = static_cast<int>(std::strlen(c.stored));
        for (int j = 0; j < length; ++j)
            EXPECT_TRUE(cell_shows(j, row, c.stored[j])) << "cell " << j;
        for (int j = length; j < HALL_OF_FAME_NAME_LENGTH; ++j)
            EXPECT_TRUE(cell_empty(j, row)) << "cell " << j;
    }
}

TEST_F(NameEntryScreen, EnterAtOnceStoresAnEmptyNameAndStillSaves) {
    const int row = open_panel(1234);
    ASSERT_EQ(row, 0);
    type(row, {ENTER});
    EXPECT_STREQ(hall_of_fame[0].entries[0].name, "");
    EXPECT_STREQ(hall_of_fame[0].entries[1].name, "Nobody");
    const Bytes file = read_bytes(HALL_OF_FAME_FILE_NAME);
    ASSERT_EQ(file.size(), 612u);
    EXPECT_EQ(file[4], 0x00);
    for (int j = 0; j < HALL_OF_FAME_NAME_LENGTH; ++j)
        EXPECT_TRUE(cell_empty(j, row)) << j;
}

TEST_F(NameEntryScreen, BackspaceAtTheStartRedrawsTheFirstCellEmpty) {
    const int row = open_panel(1234);
    type(row, {BS, ENTER});
    EXPECT_STREQ(hall_of_fame[0].entries[0].name, "");
    EXPECT_TRUE(cell_empty(0, row));
}

TEST_F(NameEntryScreen, PromptShownDuringTheEntryAndErasedAfter) {
    const int row = open_panel(1234);
    const char* prompts[] = {"Enter your name and press ENTER",
                             "Entre com o seu nome e tecle ENTER"};
    for (Language lang : {LANG_ENGLISH, LANG_PORTUGUESE}) {
        language = lang;
        keys_read = 0;
        // While the entry waits for its first key, the prompt is on the screen.
        static BITMAP* seen;
        seen = create_bitmap(800, 600);
        static const std::vector<int> keys = {ENTER};
        typed = &keys;
        enter_name(hall_of_fame[0], row, [] {
            blit(screen, seen, 0, 0, 0, 0, 800, 600);
            return next_key();
        });
        // The entry leaves the text background in the panel colour.
        BITMAP* probe = create_bitmap(8, 8);
        clear_to_color(probe, 0);
        print_text(probe, font, 0, 0, 0xFFFF, " ");
        EXPECT_EQ(getpixel(probe, 1, 1), HALL_PANEL_COLOUR) << lang;
        destroy_bitmap(probe);

        BITMAP* reference = create_bitmap(800, 600);
        blit(seen, reference, 0, 0, 0, 0, 800, 600);
        set_text_mode(-1);
        print_text_centre(reference, font, NAME_PROMPT_X, NAME_PROMPT_Y, NAME_PROMPT_COLOUR, "%s",
                          prompts[lang]);
        EXPECT_TRUE(same_pixels(seen, reference, 0, 0, 800, 600)) << lang; // already there
        int prompt_pixels = 0;
        for (int y = NAME_PROMPT_Y; y < NAME_PROMPT_Y + 12; ++y)
            for (int x = 250; x < 550; ++x)
                prompt_pixels += getpixel(seen, x, y) == NAME_PROMPT_COLOUR;
        EXPECT_GT(prompt_pixels, 50) << lang;

        // Afterwards the eraser's box in the panel colour covers every prompt pixel.
        const int half = text_length(font, "                                  ") / 2;
        for (int y = NAME_PROMPT_Y; y < NAME_PROMPT_Y + text_height(font); ++y)
            for (int x = NAME_PROMPT_X - half; x < NAME_PROMPT_X + half; ++x)
                ASSERT_EQ(getpixel(screen, x, y), HALL_PANEL_COLOUR) << x << ", " << y;
        destroy_bitmap(reference);
        destroy_bitmap(seen);
    }
}

// An ending signal while the winner types: the name ends where the typing stands, as with
// Enter, and the file holds it and the time, so the game can quit at once without losing them.
int two_keys_then_a_signal() {
    static const int keys[] = {'A', 'b'};
    if (keys_read < 2)
        return keys[keys_read++];
    end_requested = true;
    // The key typed as the signal came is read, but the entry ends before the next: an entry
    // that read on would get another 'c', then Enter.
    return keys_read++ < 4 ? 'c' : NAME_KEY_ENTER;
}

TEST_F(NameEntryScreen, AnEndingSignalKeepsTheNameTypedSoFarAndSaves) {
    const int row = open_panel(1234);
    ASSERT_EQ(row, 0);
    end_requested = false;
    enter_name(hall_of_fame[0], row, two_keys_then_a_signal);
    end_requested = false;
    EXPECT_STREQ(hall_of_fame[0].entries[0].name, "Abc");
    const Bytes file = read_bytes(HALL_OF_FAME_FILE_NAME);
    ASSERT_EQ(file.size(), 612u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), (Bytes{'A', 'b', 'c', 0x00}));
    EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 24), (Bytes{0xD2, 0x04, 0x00, 0x00}));
}

} // namespace
