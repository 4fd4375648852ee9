/*
 * Tests a six-sided screen button in four stages: which pixels count as inside, how mouse input
 * moves its state, what its two faces look like, and what reaches the screen. The library has to
 * be started before a button or bitmap is built, so each fixture arranges that first. Tests and
 * button share library globals: the mouse that update() reads, the font used for captions, and the
 * screen that draw_if_dirty() paints. Within a button, update() changes state and sets dirty,
 * render_faces() fills the raised and sunken pictures, and draw_if_dirty() picks one by state and
 * clears dirty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>

#include "game_datafile.h"
#include "library_input.h"
#include "ui/hex_button.h"
#include "view/colour.h"
#include "view/legacy_text.h"

namespace {

// The origin is nonzero and differs between the axes, so an inside test that forgot the button's
// position or swapped x and y would give wrong answers here.
constexpr int BUTTON_X = 100;
constexpr int BUTTON_Y = 50;

// The buttons value is a bit mask: 1 is left, 2 is right, 4 is middle, and sums mean several held
// together.
void set_mouse(int x, int y, int buttons) {
    library_mouse(x, y, buttons);
}

// Screen points in the terms of the inside test: dx, dy relative to (x + 1, y + 1).
int screen_x(const HexButton& b, int dx) {
    // contains() takes screen coordinates, so the tables' dx has to be turned back into one: for a
    // button at x 100, dx 18 is screen column 119.
    return b.x + 1 + dx;
}
int screen_y(const HexButton& b, int dy) {
    return b.y + 1 + dy;
}

// Starts the library before the members that need it are built.
struct LibraryStarted {
    LibraryStarted() { load_game_datafile(); }
};

// The tests of this fixture build their buttons in the test body, which runs after SetUp, so
// starting the library here is early enough.
class HexButtonInside : public ::testing::Test {
  protected:
    void SetUp() override { start_headless_allegro(); }
};

// Each sensitive row as the first and last dx it covers; an empty row has first > last.
TEST_F(HexButtonInside, SensitiveRowsForTheTwoSmallestAndLargestRadii) {
    // For example, {34, 1, 18, 51} with the button at 100, 50 means that on screen row 52 the
    // columns 119 to 152 are inside. The outline is not symmetric: between dy 29 and dy 30 the
    // left edge jumps from 4 to 1 while the right edge stays at 65.
    const struct {
        int radius;
        int dy;
        int first;
        int last;
    } rows[] = {
        {34, 0, 1, 0},    {34, 1, 18, 51}, {34, 2, 17, 52}, {34, 29, 4, 65}, {34, 30, 1, 65},
        {34, 57, 14, 52}, {34, 58, 1, 0},  {34, -1, 1, 0},  {11, 0, 1, 0},   {11, 1, 6, 16},
        {11, 9, 2, 20},   {11, 10, 1, 20}, {11, 18, 5, 16}, {11, 19, 1, 0},
    };
    for (const auto& row : rows) {
        HexButton button(BUTTON_X, BUTTON_Y, row.radius, BUTTON_SHAPE_HEXAGON);
        // The scan runs four pixels past dx 0 and dx 2 * radius, from -4 to 72 for radius 34, so
        // both ends of a row are checked from inside and outside.
        for (int dx = -4; dx <= 2 * row.radius + 4; ++dx) {
            const bool expected = row.first <= dx && dx <= row.last;
            EXPECT_EQ(button.contains(screen_x(button, dx), screen_y(button, row.dy)), expected)
                << "r " << row.radius << ", dy " << row.dy << ", dx " << dx;
        }
    }
}

// Offsets 0 and 1 from the box corner are dx or dy -1 and 0 in the terms of the table above, just
// short of the first sensitive row and column.
TEST_F(HexButtonInside, TopTwoRowsAndLeftTwoColumnsAreNeverInside) {
    for (int radius : {11, 20, 21, 25, 34}) {
        HexButton button(BUTTON_X, BUTTON_Y, radius, BUTTON_SHAPE_HEXAGON);
        int inside = 0;
        for (int i = 0; i < button.size + 2; ++i) {
            for (int edge = 0; edge < 2; ++edge) {
                EXPECT_FALSE(button.contains(BUTTON_X + i, BUTTON_Y + edge)) << radius;
                EXPECT_FALSE(button.contains(BUTTON_X + edge, BUTTON_Y + i)) << radius;
            }
            for (int j = 0; j < button.size + 2; ++j)
                inside += button.contains(BUTTON_X + i, BUTTON_Y + j);
        }
        // Without this lower bound a contains() that returned false everywhere would pass the
        // checks above. Radius 11 needs more than 121 inside points, radius 34 more than 1156.
        EXPECT_GT(inside, radius * radius) << radius; // the rest of the box is not all outside
    }
}

TEST_F(HexButtonInside, OnlyTheHexagonShapeHasAnInside) {
    // These shape values must stay different from BUTTON_SHAPE_HEXAGON. The scan covers the whole
    // box and a two-pixel margin around it.
    for (int shape : {0, 1, 3, -2}) {
        HexButton button(BUTTON_X, BUTTON_Y, 34, shape);
        for (int y = BUTTON_Y - 2; y < BUTTON_Y + button.size + 2; ++y)
            for (int x = BUTTON_X - 2; x < BUTTON_X + button.size + 2; ++x)
                ASSERT_FALSE(button.contains(x, y)) << shape << " at " << x << ", " << y;
    }
    HexButton hexagon(BUTTON_X, BUTTON_Y, 34, BUTTON_SHAPE_HEXAGON);
    // The counter-check: the same position and radius with the hexagon shape does accept a point,
    // here dx 33, dy 28.
    EXPECT_TRUE(hexagon.contains(BUTTON_X + 34, BUTTON_Y + 29));
}

class HexButtonUpdate : public ::testing::Test {
  protected:
    void SetUp() override { start_headless_allegro(); }
    // The mouse state is global and outlives the fixture, so a button left down here would still
    // be down for the next test.
    void TearDown() override { set_mouse(0, 0, 0); }

    // A point on the button and one off it (inside its box, outside the hexagon).
    void move(bool inside, int buttons) {
        // The first point is dx 33, dy 28, well within the hexagon. The second is dx 0, dy 0,
        // which lies on a row with no sensitive pixels.
        if (inside)
            set_mouse(BUTTON_X + 34, BUTTON_Y + 29, buttons);
        else
            set_mouse(BUTTON_X + 1, BUTTON_Y + 1, buttons);
    }

    // Members are built in the order declared and before SetUp runs, so this one must stay above
    // the button; SetUp alone would start the library too late for it.
    LibraryStarted started;
    HexButton button{BUTTON_X, BUTTON_Y, 34, BUTTON_SHAPE_HEXAGON};
};

TEST_F(HexButtonUpdate, EveryRowOfTheStateMachine) {
    // Two rules show in the table. A click comes only from BUTTON_PRESSED with the pointer on the
    // button and the left button up. Dirty is set just when the state enters or leaves
    // BUTTON_PRESSED, because the other states share the raised face: going from
    // BUTTON_DRAGGED_OFF to BUTTON_IDLE needs no redraw.
    const struct {
        int32_t before;
        bool inside;
        bool left;
        int32_t after;
        bool dirty;
        bool click;
    } rows[] = {
        {BUTTON_IDLE, true, true, BUTTON_PRESSED, true, false},
        {BUTTON_IDLE, true, false, BUTTON_IDLE, false, false},
        {BUTTON_IDLE, false, true, BUTTON_PRESS_ELSEWHERE, false, false},
        {BUTTON_IDLE, false, false, BUTTON_IDLE, false, false},
        {BUTTON_PRESSED, true, true, BUTTON_PRESSED, false, false},
        {BUTTON_PRESSED, true, false, BUTTON_IDLE, true, true},
        {BUTTON_PRESSED, false, true, BUTTON_DRAGGED_OFF, true, false},
        {BUTTON_PRESSED, false, false, BUTTON_IDLE, true, false},
        {BUTTON_DRAGGED_OFF, true, true, BUTTON_PRESSED, true, false},
        {BUTTON_DRAGGED_OFF, true, false, BUTTON_IDLE, false, false},
        {BUTTON_DRAGGED_OFF, false, true, BUTTON_DRAGGED_OFF, false, false},
        {BUTTON_DRAGGED_OFF, false, false, BUTTON_IDLE, false, false},
        {BUTTON_PRESS_ELSEWHERE, true, true, BUTTON_PRESS_ELSEWHERE, false, false},
        {BUTTON_PRESS_ELSEWHERE, false, true, BUTTON_PRESS_ELSEWHERE, false, false},
        {BUTTON_PRESS_ELSEWHERE, true, false, BUTTON_IDLE, false, false},
        {BUTTON_PRESS_ELSEWHERE, false, false, BUTTON_IDLE, false, false},
        // A state the machine does not know is left alone.
        {7, true, false, 7, false, false},
        {-1, true, true, -1, false, false},
    };
    for (const auto& row : rows) {
        // State and dirty are both set afresh, because update() changes them and a row must not
        // inherit the result of the one before.
        button.state = row.before;
        button.dirty = false;
        move(row.inside, row.left ? 1 : 0);
        // update() is called once per row and before the other two checks, since it is the call
        // that moves the state; a second call would already start from the new one.
        EXPECT_EQ(button.update(), row.click) << row.before << row.inside << row.left;
        EXPECT_EQ(button.state, row.after) << row.before << row.inside << row.left;
        EXPECT_EQ(button.dirty, row.dirty) << row.before << row.inside << row.left;
    }
}

// The left button is bit 0 of the mask, so 3 (1 + 2) and 5 (1 + 4) count as left down, while 2 and
// 4 count as left up even though a button is held.
TEST_F(HexButtonUpdate, OnlyTheLeftButtonCounts) {
    const struct {
        int32_t before;
        int mouse_buttons;
        int32_t after;
    } rows[] = {
        {BUTTON_IDLE, 2, BUTTON_IDLE},       // right alone does nothing
        {BUTTON_IDLE, 4, BUTTON_IDLE},       // middle alone does nothing
        {BUTTON_IDLE, 3, BUTTON_PRESSED},    // left with right
        {BUTTON_PRESSED, 2, BUTTON_IDLE},    // the left was let go: a click
        {BUTTON_PRESSED, 5, BUTTON_PRESSED}, // left with middle still held
    };
    for (const auto& row : rows) {
        button.state = row.before;
        move(true, row.mouse_buttons);
        button.update();
        EXPECT_EQ(button.state, row.after) << row.before << " with " << row.mouse_buttons;
    }
}

// Mouse sequences: where the pointer is, whether the left button is down, and what each
// update must leave behind. `dirty` is cleared before every step, as a draw would.
TEST_F(HexButtonUpdate, SequencesOfPressesAndDrags) {
    // One update: the first two fields are the mouse input, the last three what must be seen after
    // it.
    struct Step {
        bool inside;
        bool left;
        int32_t state;
        bool dirty;
        bool click;
    };
    // Unlike the single-row table, state carries over from step to step here, so a press is
    // remembered until the release. The last two sequences start in BUTTON_PRESSED with no mouse
    // press: the first update then ends that state, and it reports a click if the pointer happens
    // to be on the button.
    const struct {
        const char* name;
        int32_t start;
        std::vector<Step> steps;
    } sequences[] = {
        {"press elsewhere, move on, release on it",
         BUTTON_IDLE,
         {{false, true, BUTTON_PRESS_ELSEWHERE, false, false},
          {true, true, BUTTON_PRESS_ELSEWHERE, false, false},
          {true, false, BUTTON_IDLE, false, false}}},
        {"press, drag off, drag back, release on it",
         BUTTON_IDLE,
         {{true, true, BUTTON_PRESSED, true, false},
          {false, true, BUTTON_DRAGGED_OFF, true, false},
          {false, true, BUTTON_DRAGGED_OFF, false, false},
          {true, true, BUTTON_PRESSED, true, false},
          {true, false, BUTTON_IDLE, true, true},
          {true, false, BUTTON_IDLE, false, false}}},
        {"press, drag off, release off it",
         BUTTON_IDLE,
         {{true, true, BUTTON_PRESSED, true, false},
          {false, true, BUTTON_DRAGGED_OFF, true, false},
          {false, false, BUTTON_IDLE, false, false}}},
        {"forced pressed, pointer elsewhere, left up",
         BUTTON_PRESSED,
         {{false, false, BUTTON_IDLE, true, false}}},
        {"forced pressed, pointer on it, left up",
         BUTTON_PRESSED,
         {{true, false, BUTTON_IDLE, true, true}}},
    };
    for (const auto& sequence : sequences) {
        // Set once per sequence, not per step; resetting it inside the inner loop would lose the
        // history being tested.
        button.state = sequence.start;
        int step_number = 0;
        for (const Step& step : sequence.steps) {
            button.dirty = false;
            move(step.inside, step.left ? 1 : 0);
            EXPECT_EQ(button.update(), step.click) << sequence.name << ", step " << step_number;
            EXPECT_EQ(button.state, step.state) << sequence.name << ", step " << step_number;
            EXPECT_EQ(button.dirty, step.dirty) << sequence.name << ", step " << step_number;
            ++step_number;
        }
    }
}

TEST_F(HexButtonUpdate, ReadsTheMouseOnEveryCall) {
    move(true, 1);
    button.update();
    ASSERT_EQ(button.state, BUTTON_PRESSED);
    // The left button stays down and only the pointer moves, so the change to BUTTON_DRAGGED_OFF
    // shows that the position is read afresh and not kept from the press.
    set_mouse(BUTTON_X + 34, BUTTON_Y + 59, 1); // dy = 58: the row below the sensitive area
    button.update();
    EXPECT_EQ(button.state, BUTTON_DRAGGED_OFF);
}

class HexButtonFaces : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // to use a font from a datafile that did not load.
        ASSERT_NE(load_game_datafile(), nullptr);
        font = datafile_font(LV_FONT_TEXT_TXT);
    }

    using Pixels = std::set<std::pair<int, int>>;
    // Collects the coordinates of the pixels that match the colour exactly, counted from the
    // bitmap's own corner, so that two faces can be compared as sets.
    static Pixels pixels_of(BITMAP* bitmap, int colour) {
        Pixels found;
        for (int y = 0; y < bitmap->h; ++y)
            for (int x = 0; x < bitmap->w; ++x)
                if (getpixel(bitmap, x, y) == colour)
                    found.insert({x, y});
        return found;
    }
};

TEST_F(HexButtonFaces, CaptionIsDarkerAndMovesDownRightWhenPressed) {
    HexButton button(0, 0, 34, BUTTON_SHAPE_HEXAGON);
    ASSERT_TRUE(button.ok());
    // Starts from an opaque text background, so that the probe at the end can tell whether
    // render_faces() left the text mode transparent.
    set_text_mode(BACKGROUND_COLOUR);
    button.render_faces(16, 42, 14, 2, "Hard");

    // Channels are in 5-6-5 units. Against the face colour 16, 42, 14 the raised caption is lower
    // by 7, 14, 7 and the pressed one by 10, 20, 10; green moves twice as far because it has six
    // bits instead of five.
    const int caption_up = pack_rgb565(9, 28, 7);
    const int caption_down = pack_rgb565(6, 22, 4);
    const Pixels up = pixels_of(button.face_up, caption_up);
    const Pixels down = pixels_of(button.face_down, caption_down);
    // Two empty sets would pass the shift comparison below, so the caption must first be shown to
    // exist.
    ASSERT_FALSE(up.empty());
    EXPECT_TRUE(pixels_of(button.face_up, caption_down).empty());
    EXPECT_TRUE(pixels_of(button.face_down, caption_up).empty());

    Pixels shifted;
    for (const auto& [x, y] : up)
        shifted.insert({x + 1, y + 1});
    // Set equality works both ways: each raised caption pixel must reappear one right and one
    // down, and the pressed face may have no extra ones.
    EXPECT_EQ(shifted, down);

    // Centred on the face's middle column, top at a - 4 = 25.
    const int width = text_length(font, "Hard");
    // The division rounds down, so for an odd width the extra column falls on the right: a width
    // of 31 starts at 34 - 15 = 19.
    const int left = 34 - width / 2;
    for (const auto& [x, y] : up) {
        EXPECT_GE(x, left);
        EXPECT_LT(x, left + width);
        EXPECT_GE(y, 25);
        EXPECT_LT(y, 25 + text_height(font));
    }

    // Faces: raised base colour, sunken face, transparent corners.
    EXPECT_EQ(getpixel(button.face_up, 34, 52), pack_rgb565(16, 42, 14));
    EXPECT_EQ(getpixel(button.face_down, 34, 52), shade_rgb565(16, 42, 14, SUNKEN_FACE));
    for (BITMAP* face : {button.face_up, button.face_down}) {
        EXPECT_EQ(getpixel(face, 0, 0), MASK_COLOUR);
        EXPECT_EQ(getpixel(face, 68, 68), MASK_COLOUR);
        EXPECT_EQ(getpixel(face, 34, 59), MASK_COLOUR); // the rows below b stay transparent
    }

    // The text background is left transparent.
    BITMAP* probe = create_bitmap(40, 20);
    // The probe is filled with the mask colour, so a pixel in the background colour could only
    // have come from printing the text.
    clear_to_color(probe, MASK_COLOUR);
    print_text(probe, font, 0, 0, 0, "%s", "W");
    EXPECT_EQ(pixels_of(probe, BACKGROUND_COLOUR).size(), 0u);
    destroy_bitmap(probe);
}

// Redrawing a caption does not mark the button dirty, so a caller that wants the new face on
// screen has to set dirty itself.
TEST_F(HexButtonFaces, RenderingAgainReplacesTheCaptionAndKeepsStateAndDirty) {
    HexButton button(0, 0, 11, BUTTON_SHAPE_HEXAGON);
    button.render_faces(16, 42, 14, 1, "+");
    button.state = BUTTON_DRAGGED_OFF;
    button.dirty = false;
    button.render_faces(16, 42, 14, 1, "-");
    EXPECT_EQ(button.state, BUTTON_DRAGGED_OFF);
    EXPECT_FALSE(button.dirty);

    // A button that never had the first caption serves as the reference: traces of the plus sign
    // would make the faces differ. The compared area is the whole face, 2 * 11 + 1 = 23 pixels
    // each way.
    HexButton fresh(0, 0, 11, BUTTON_SHAPE_HEXAGON);
    fresh.render_faces(16, 42, 14, 1, "-");
    EXPECT_TRUE(same_pixels(button.face_up, fresh.face_up, 0, 0, 23, 23));
    EXPECT_TRUE(same_pixels(button.face_down, fresh.face_down, 0, 0, 23, 23));
}

TEST_F(HexButtonFaces, PercentSignsInACaptionArePrintedAsTheyAre) {
    HexButton percent(0, 0, 34, BUTTON_SHAPE_HEXAGON);
    HexButton digit(0, 0, 34, BUTTON_SHAPE_HEXAGON);
    // Used as a print format, this caption would come out as a number; the face with the digit 0
    // stands for one such result.
    percent.render_faces(16, 42, 14, 2, "%d");
    digit.render_faces(16, 42, 14, 2, "0");
    EXPECT_FALSE(same_pixels(percent.face_up, digit.face_up, 0, 0, 69, 69));
}

class HexButtonDraw : public HexButtonFaces {
  protected:
    // Declared before the screen bitmap because members are built in order and the bitmap needs
    // the library running. The base fixture's SetUp comes too late for that.
    LibraryStarted started;
    MemoryScreen screen_bitmap;
};

TEST_F(HexButtonDraw, AFreshButtonDrawsNothing) {
    // A known colour over the whole screen makes a stray pixel from the draw visible in the loop
    // below.
    clear_to_color(screen, BACKGROUND_COLOUR);
    HexButton button(BUTTON_X, BUTTON_Y, 34, BUTTON_SHAPE_HEXAGON);
    ASSERT_TRUE(button.ok());
    EXPECT_TRUE(button.dirty);
    EXPECT_EQ(button.state, BUTTON_IDLE);
    EXPECT_EQ(button.size, 69);
    button.draw_if_dirty();
    EXPECT_FALSE(button.dirty);
    for (int y = BUTTON_Y; y < BUTTON_Y + button.size; ++y)
        for (int x = BUTTON_X; x < BUTTON_X + button.size; ++x)
            ASSERT_EQ(getpixel(screen, x, y), BACKGROUND_COLOUR) << x << ", " << y;

    // It can still be clicked.
    set_mouse(BUTTON_X + 34, BUTTON_Y + 29, 1);
    EXPECT_FALSE(button.update());
    // Only the button mask changes; passing the current position back keeps the pointer on the
    // hexagon, so this is a release on the button and counts as a click.
    library_mouse(mouse_x, mouse_y, 0);
    EXPECT_TRUE(button.update());
}

TEST_F(HexButtonDraw, DrawsTheFaceOfItsStateOnlyWhenDirty) {
    HexButton button(BUTTON_X, BUTTON_Y, 34, BUTTON_SHAPE_HEXAGON);
    button.render_faces(16, 42, 14, 2, "");
    const int raised = pack_rgb565(16, 42, 14);
    const int sunken = shade_rgb565(16, 42, 14, SUNKEN_FACE);
    const int centre_x = BUTTON_X + 34, centre_y = BUTTON_Y + 29;
    // The before and after values are screen colours at the button's centre. Each before equals
    // the previous after, so the order of the steps matters.
    const struct {
        int32_t state;
        bool dirty;
        int before;
        int after;
    } steps[] = {
        {BUTTON_PRESSED, true, BACKGROUND_COLOUR, sunken},
        {BUTTON_IDLE, false, sunken, sunken}, // not dirty: the screen keeps the old face
        {BUTTON_IDLE, true, sunken, raised},
        {BUTTON_DRAGGED_OFF, true, raised, raised},
        {BUTTON_PRESS_ELSEWHERE, true, raised, raised},
        {BUTTON_PRESSED, true, raised, sunken},
    };
    clear_to_color(screen, BACKGROUND_COLOUR);
    for (const auto& step : steps) {
        // Confirms the starting colour before drawing, and stops the test if the chain is broken,
        // since the remaining steps would then mean nothing.
        ASSERT_EQ(getpixel(screen, centre_x, centre_y), step.before);
        button.state = step.state;
        button.dirty = step.dirty;
        button.draw_if_dirty();
        // Holds for the step that was not dirty as well: the flag is false after the call either
        // way.
        EXPECT_FALSE(button.dirty);
        EXPECT_EQ(getpixel(screen, centre_x, centre_y), step.after) << step.state;
        // Mask pixels are skipped: the corners of the box keep the screen.
        EXPECT_EQ(getpixel(screen, BUTTON_X, BUTTON_Y), BACKGROUND_COLOUR);
        // 68 is size - 1, the last column and row of the box, so this is the corner opposite the
        // one above.
        EXPECT_EQ(getpixel(screen, BUTTON_X + 68, BUTTON_Y + 68), BACKGROUND_COLOUR);
    }
}

} // namespace
