#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_geometry.h"
#include "game_datafile.h"
#include "library_input.h"
#include "services/game_picture.h"
#include "services/mouse_sample.h"
#include "state/settings.h"
#include "view/board_view.h"
#include "view/colour.h"
#include "view/hexagon.h"
#include "view/legacy_text.h"

namespace {

// A pixel no drawing below makes: it marks the screen pixels that a present must not touch.
constexpr int UNTOUCHED = 0x1234;

// `screen` is a memory bitmap of 800 k x 600 k, and the picture is at scale k, for the
// lifetime of the object.
class ScaledScreen {
  public:
    // `depth`: the screen's colour depth, 16 or (as on a depth-24 display) 32.
    explicit ScaledScreen(int k, int depth = 16) : saved_(screen), k_(k) {
        load_game_datafile();
        bitmap_ = create_bitmap_ex(depth, 800 * k, 600 * k);
        clear_to_color(bitmap_, 0);
        screen = bitmap_;
        enlarged_ = enlarge_picture(k);
    }
    ~ScaledScreen() {
        drop_enlarged_picture();
        screen = saved_;
        destroy_bitmap(bitmap_);
    }
    ScaledScreen(const ScaledScreen&) = delete;
    ScaledScreen& operator=(const ScaledScreen&) = delete;
    bool enlarged() const { return enlarged_; }

    // Every screen pixel that is not its picture pixel, up to a few, as text; empty when the
    // screen shows the whole picture as k x k blocks.
    std::string differences(int limit = 5) const {
        std::string found;
        int count = 0;
        BITMAP* picture = game_picture();
        for (int y = 0; y < 600 * k_; ++y)
            for (int x = 0; x < 800 * k_; ++x) {
                const int drawn = getpixel(picture, x / k_, y / k_);
                const int shown = getpixel(bitmap_, x, y);
                if (drawn != shown && count++ < limit) {
                    char line[80];
                    std::snprintf(line, sizeof line, "(%d, %d) shows %d, picture %d\n", x, y, shown,
                                  drawn);
                    found += line;
                }
            }
        if (count > limit) {
            char line[40];
            std::snprintf(line, sizeof line, "%d pixels differ\n", count);
            found += line;
        }
        return found;
    }

    // Marks the bottom-right pixel of every block (never the one a present compares with).
    void mark_blocks() {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                putpixel(bitmap_, x * k_ + k_ - 1, y * k_ + k_ - 1, UNTOUCHED);
    }
    // Whether every screen pixel of the block of picture pixel (x, y) is `colour`.
    bool block_is(int x, int y, int colour) const {
        for (int dy = 0; dy < k_; ++dy)
            for (int dx = 0; dx < k_; ++dx)
                if (getpixel(bitmap_, x * k_ + dx, y * k_ + dy) != colour)
                    return false;
        return true;
    }
    // How many blocks are still marked: written by no present since mark_blocks.
    int marked_blocks() const {
        int count = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                count += getpixel(bitmap_, x * k_ + k_ - 1, y * k_ + k_ - 1) == UNTOUCHED;
        return count;
    }

  private:
    BITMAP* saved_;
    BITMAP* bitmap_ = nullptr;
    int k_;
    bool enlarged_ = false;
};

TEST(GamePicture, AtScaleOneThePictureIsTheScreenAndNothingIsPresented) {
    MemoryScreen memory;
    EXPECT_EQ(picture_scale(), 1);
    EXPECT_EQ(game_picture(), memory.get());
    clear_to_color(memory.get(), UNTOUCHED);
    rectfill(game_picture(), 10, 10, 20, 20, BACKGROUND_COLOUR);
    present_picture();
    EXPECT_EQ(getpixel(memory.get(), 15, 15), BACKGROUND_COLOUR);
    EXPECT_EQ(getpixel(memory.get(), 5, 5), UNTOUCHED);
}

TEST(GamePicture, ScalesOutsideTwoToEightAreRefused) {
    MemoryScreen memory;
    for (int k : {-1, 0, 1, 9}) {
        EXPECT_FALSE(enlarge_picture(k)) << k;
        EXPECT_EQ(picture_scale(), 1) << k;
        EXPECT_EQ(game_picture(), memory.get()) << k;
    }
}

TEST(GamePicture, DroppedTheGameDrawsOnTheScreenAgain) {
    {
        ScaledScreen scaled(2);
        ASSERT_TRUE(scaled.enlarged());
        EXPECT_NE(game_picture(), screen);
        EXPECT_EQ(picture_scale(), 2);
    }
    MemoryScreen memory;
    EXPECT_EQ(picture_scale(), 1);
    EXPECT_EQ(game_picture(), memory.get());
}

// What the game draws, each with the primitives it uses.
struct Drawing {
    const char* what;
    std::function<void(BITMAP*)> draw;
};

std::vector<Drawing> drawings() {
    return {
        {"the background", [](BITMAP* b) { clear_to_color(b, BACKGROUND_COLOUR); }},
        {"a cell picture (a sprite)",
         [](BITMAP*) {
             difficulty = DIFFICULTY_MEDIUM;
             new_board();
             place_board(board_side);
             draw_cell(10, 10, CELL_FLAG);
         }},
        {"a panel (a blit)",
         [](BITMAP* b) {
             BITMAP* panel = create_bitmap(40, 30);
             clear_to_color(panel, LCD_LIT_COLOUR);
             blit(panel, b, 0, 0, 200, 150, 40, 30);
             destroy_bitmap(panel);
         }},
        {"opaque text",
         [](BITMAP* b) {
             set_text_mode(BACKGROUND_COLOUR);
             print_text(b, font, 570, 110, PANEL_TEXT_COLOUR, "There are %d empty hexagons.", 42);
         }},
        {"transparent text",
         [](BITMAP* b) {
             set_text_mode(-1);
             print_text_centre(b, font, 400, 410, PANEL_TEXT_COLOUR, "%s", "Enter your name");
             set_text_mode(BACKGROUND_COLOUR);
         }},
        {"a raised hexagon (lines and a flood fill)",
         [](BITMAP* b) { draw_hex_raised(b, 645, 24, 5, 20, 40, 10); }},
        {"a flat sunken hexagon",
         [](BITMAP* b) { draw_flat_hex_sunken(b, 20, 40, 34, 18, 38, 20, 2); }},
        {"a wiped box (rectfill)", [](BITMAP* b) { rectfill(b, 600, 110, 799, 119, 0); }},
        {"one pixel", [](BITMAP* b) { putpixel(b, 799, 599, 0xFFFF); }},
    };
}

class ScaledPicture : public ::testing::TestWithParam<int> {};

TEST_P(ScaledPicture, EverythingDrawnShowsAsBlocksOnceItIsPresented) {
    ScaledScreen scaled(GetParam());
    ASSERT_TRUE(scaled.enlarged());
    for (const Drawing& d : drawings()) {
        d.draw(game_picture());
        present_picture();
        EXPECT_EQ(scaled.differences(), "") << d.what;
    }
}

TEST_P(ScaledPicture, OnlyTheBlocksOfWhatChangedAreWritten) {
    ScaledScreen scaled(GetParam());
    ASSERT_TRUE(scaled.enlarged());
    clear_to_color(game_picture(), BACKGROUND_COLOUR);
    present_picture();
    scaled.mark_blocks();

    // The same again changes nothing on the screen.
    clear_to_color(game_picture(), BACKGROUND_COLOUR);
    present_picture();
    EXPECT_EQ(scaled.marked_blocks(), 800 * 600) << "a picture that did not change";

    // Two boxes on rows of their own: only their blocks are written.
    rectfill(game_picture(), 100, 50, 109, 54, LCD_LIT_COLOUR);
    rectfill(game_picture(), 300, 400, 303, 401, LCD_LIT_COLOUR);
    present_picture();
    for (int y = 50; y < 55; ++y)
        for (int x = 100; x < 110; ++x)
            EXPECT_TRUE(scaled.block_is(x, y, LCD_LIT_COLOUR)) << x << ", " << y;
    for (int y = 400; y < 402; ++y)
        for (int x = 300; x < 304; ++x)
            EXPECT_TRUE(scaled.block_is(x, y, LCD_LIT_COLOUR)) << x << ", " << y;
    EXPECT_EQ(scaled.marked_blocks(), 800 * 600 - 10 * 5 - 4 * 2);
}

// A window opened quietly shows nothing known: the next present writes every block, those the
// screen's copy already holds too, and the one after it only what changed again.
TEST_P(ScaledPicture, AfterAQuietOpeningTheNextPresentWritesEveryBlock) {
    ScaledScreen scaled(GetParam());
    ASSERT_TRUE(scaled.enlarged());
    clear_to_color(game_picture(), BACKGROUND_COLOUR);
    present_picture();
    scaled.mark_blocks();
    show_whole_picture_next();
    present_picture(); // with nothing drawn since
    EXPECT_EQ(scaled.marked_blocks(), 0) << "blocks the present left out";
    EXPECT_EQ(scaled.differences(), "");
    scaled.mark_blocks();
    clear_to_color(game_picture(), BACKGROUND_COLOUR);
    present_picture();
    EXPECT_EQ(scaled.marked_blocks(), 800 * 600) << "the whole picture once, not again";
}

// On a 32-bit screen each block shows the pixel the library shows for its picture pixel from a
// 16-bit screen on a depth-24 display (0x7BF1 as 0x7B7E8C there, green a step off the plain
// scaling, as read off a real server), and a present writes only what changed.
TEST_P(ScaledPicture, OnA32BitScreenBlocksShowTheLibrarysColours) {
    const int k = GetParam();
    ScaledScreen scaled(k, 32);
    ASSERT_TRUE(scaled.enlarged());
    ASSERT_TRUE(match_screen_layout());
    const struct {
        int colour;
        uint32_t shown;
    } colours[] = {{0x7BF1, 0x7B7E8C}, {0x43D4, 0x4279A5}, {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}};
    for (size_t i = 0; i < std::size(colours); ++i)
        rectfill(game_picture(), 10 * static_cast<int>(i), 0, 10 * static_cast<int>(i) + 9, 9,
                 colours[i].colour);
    present_picture();
    for (size_t i = 0; i < std::size(colours); ++i)
        for (int dy = 0; dy < 10 * k; ++dy)
            for (int dx = 0; dx < 10 * k; ++dx) {
                const int x = 10 * static_cast<int>(i) * k + dx;
                ASSERT_EQ(static_cast<uint32_t>(getpixel(screen, x, dy)), colours[i].shown)
                    << "colour " << std::hex << colours[i].colour << " at " << std::dec << x << ", "
                    << dy;
            }
    scaled.mark_blocks();
    rectfill(game_picture(), 10, 0, 19, 9, 0x43D4); // the same again
    rectfill(game_picture(), 100, 50, 103, 51, 0x7BF1);
    present_picture();
    EXPECT_EQ(scaled.marked_blocks(), 800 * 600 - 4 * 2);
    EXPECT_TRUE(scaled.block_is(100, 50, 0x7B7E8C));
}

TEST_P(ScaledPicture, ThePointerIsReadInPicturePositions) {
    const int k = GetParam();
    ScaledScreen scaled(k);
    ASSERT_TRUE(scaled.enlarged());
    const struct {
        int screen_x, screen_y, x, y;
    } cases[] = {
        {0, 0, 0, 0},
        {k - 1, k - 1, 0, 0},
        {k, 2 * k, 1, 2},
        {400 * k + k - 1, 300 * k, 400, 300},
        {800 * k - 1, 600 * k - 1, 799, 599},
    };
    ButtonLatch latch{LATCH_ALL_BUTTONS};
    for (const auto& c : cases) {
        // A press where the case says, then the pointer away: the press is read where it was
        // made, and the pointer where it stands.
        library_mouse(c.screen_x, c.screen_y, 5);
        library_mouse(0, 0, 5);
        const MouseSample pressed = sample_mouse(latch);
        EXPECT_EQ(pressed.x, c.x) << c.screen_x;
        EXPECT_EQ(pressed.y, c.y) << c.screen_y;
        EXPECT_EQ(pressed.buttons, 5);
        library_mouse(c.screen_x, c.screen_y, 0);
        sample_mouse(latch);
        const MouseSample resting = sample_mouse(latch);
        EXPECT_EQ(resting.x, c.x) << c.screen_x;
        EXPECT_EQ(resting.y, c.y) << c.screen_y;
        EXPECT_EQ(resting.buttons, 0);
    }
    library_mouse(0, 0, 0);
}

// A screen whose 16-bit layout has blue in the high bits, as the library lays it out on a
// depth-30 X server: the game's colours reach it with red and blue changed over, at scale 1
// too, and the library takes the game's layout for the pictures still to load.
TEST(GamePicture, AScreenWithBlueInTheHighBitsGetsRedAndBlueChangedOver) {
    for (const int k : {1, 2}) {
        ScaledScreen scaled(k);
        drop_enlarged_picture();
        if (k > 1) {
            ASSERT_TRUE(enlarge_picture(k));
        }
        _rgb_r_shift_16 = 0;
        _rgb_b_shift_16 = 11;
        const bool matched = match_screen_layout();
        const int red = _rgb_r_shift_16, blue = _rgb_b_shift_16;
        _rgb_r_shift_16 = 11;
        _rgb_b_shift_16 = 0;
        ASSERT_TRUE(matched) << k;
        EXPECT_EQ(red, 11) << k;
        EXPECT_EQ(blue, 0) << k;
        EXPECT_EQ(picture_scale(), k);
        ASSERT_NE(game_picture(), screen) << k;
        clear_to_color(game_picture(), BACKGROUND_COLOUR); // R 8, G 30, B 20
        putpixel(game_picture(), 10, 10, pack_rgb565(31, 0, 0));
        present_picture();
        EXPECT_EQ(getpixel(screen, 0, 0), pack_rgb565(20, 30, 8)) << k;
        EXPECT_EQ(getpixel(screen, 10 * k + k - 1, 10 * k), pack_rgb565(0, 0, 31)) << k;
        // And what is already right on the screen is not written again.
        putpixel(screen, 1, 1, UNTOUCHED);
        clear_to_color(game_picture(), BACKGROUND_COLOUR);
        putpixel(game_picture(), 10, 10, pack_rgb565(31, 0, 0));
        present_picture();
        EXPECT_EQ(getpixel(screen, 1, 1), k == 1 ? pack_rgb565(20, 30, 8) : UNTOUCHED) << k;
    }
}

TEST(GamePicture, TheGamesOwnLayoutChangesNothing) {
    MemoryScreen memory;
    EXPECT_TRUE(match_screen_layout());
    EXPECT_EQ(game_picture(), memory.get());
    EXPECT_EQ(_rgb_r_shift_16, 11);
    EXPECT_EQ(_rgb_b_shift_16, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPicture, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

} // namespace
