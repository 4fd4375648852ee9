#include "game_picture.h"

#include <allegro.h>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/deep_screen.h"
#include "platform/drawn_rows.h"
#include "platform/pixel_layout.h"
#include "state/picture_scale.h"

namespace {

// The present step scales this many picture rows at a time into its strip, and hands each
// strip to the screen in one blit: one update of the window per strip.
constexpr int STRIP_ROWS = 8;

BITMAP* picture = nullptr; // the memory picture; nullptr at scale 1
BITMAP* strip = nullptr;   // 800 k x STRIP_ROWS k, for the scaled rows on their way
int scale = 1;
bool swap_red_blue = false;

// Rows of the picture drawn on since the last present, as the library reaches them.
bool drawn_rows[PICTURE_HEIGHT];
bool any_row_drawn = false;
// The window shows nothing known (platform/quiet_window): the next present sends the whole
// picture, whatever the screen's copy holds.
bool window_unknown = false;

void note_drawn_row(int row) {
    if (row >= 0 && row < PICTURE_HEIGHT) {
        drawn_rows[row] = true;
        any_row_drawn = true;
    }
}

void forget_drawn_rows() {
    std::memset(drawn_rows, 0, sizeof drawn_rows);
    any_row_drawn = false;
}

using Pixel = uint16_t;

// The game's layout of 5-6-5, and the one with red and blue changed over.
constexpr PixelLayout16 GAME_LAYOUT = {11, 5, 0};
constexpr PixelLayout16 SWAPPED_LAYOUT = {0, 5, 11};

bool same_layout(PixelLayout16 a, PixelLayout16 b) {
    return a.red_shift == b.red_shift && a.green_shift == b.green_shift &&
           a.blue_shift == b.blue_shift;
}

// A picture pixel as the screen holds it.
inline Pixel on_screen(Pixel p) {
    return swap_red_blue ? static_cast<Pixel>((p >> 11) | (p & 0x07E0) | (p << 11)) : p;
}

const Pixel* picture_row(int y) {
    return reinterpret_cast<const Pixel*>(picture->line[y]);
}

// On a 32-bit screen (a large window on a display of 8-8-8 pixels, platform/deep_screen):
// what the library shows for each 16-bit pixel, the screen's pixel for it. Null otherwise.
uint32_t* shown_32 = nullptr;

// A picture pixel as the screen holds it, 16 or 32 bits.
template <typename Shown> inline Shown held(Pixel p) {
    if constexpr (sizeof(Shown) == sizeof(uint32_t))
        return shown_32[p];
    else
        return on_screen(p);
}

// The columns of picture row `y` whose pixel differs from the top-left pixel of its block on
// the screen: first and last, or false when none does.
template <typename Shown> bool differing_columns_in(int y, int& first, int& last) {
    const Pixel* drawn = picture_row(y);
    const Shown* shown = reinterpret_cast<const Shown*>(bmp_read_line(screen, y * scale));
    int x = 0;
    while (x < PICTURE_WIDTH && held<Shown>(drawn[x]) == shown[x * scale])
        ++x;
    if (x == PICTURE_WIDTH)
        return false;
    first = x;
    x = PICTURE_WIDTH - 1;
    while (held<Shown>(drawn[x]) == shown[x * scale])
        --x;
    last = x;
    return true;
}

bool differing_columns(int y, int& first, int& last) {
    return shown_32 != nullptr ? differing_columns_in<uint32_t>(y, first, last)
                               : differing_columns_in<Pixel>(y, first, last);
}

// Rows top .. top + rows - 1, columns left .. left + width - 1 of the picture onto the screen
// as blocks, through the strip (of the screen's depth).
template <typename Shown> void show_blocks_in(int left, int width, int top, int rows) {
    for (int r = 0; r < rows; ++r) {
        const Pixel* from = picture_row(top + r) + left;
        Shown* first = reinterpret_cast<Shown*>(strip->line[r * scale]);
        for (int x = 0; x < width; ++x) {
            const Shown shown = held<Shown>(from[x]);
            for (int i = 0; i < scale; ++i)
                first[x * scale + i] = shown;
        }
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(strip->line[r * scale + copy], first,
                        sizeof(Shown) * static_cast<size_t>(width * scale));
    }
    blit(strip, screen, 0, 0, left * scale, top * scale, width * scale, rows * scale);
}

void show_blocks(int left, int width, int top, int rows) {
    if (shown_32 != nullptr)
        show_blocks_in<uint32_t>(left, width, top, rows);
    else
        show_blocks_in<Pixel>(left, width, top, rows);
}

// A screen of 32 bits: the strip takes its depth, and the library's colours for the picture's
// pixels are read off it. False when memory runs short.
bool take_32_bit_screen() {
    BITMAP* deep_strip = create_bitmap_ex(32, strip->w, strip->h);
    uint32_t* table = new (std::nothrow) uint32_t[PIXELS_16];
    if (deep_strip == nullptr || table == nullptr || !library_16_to_32_conversion(table)) {
        if (deep_strip != nullptr)
            destroy_bitmap(deep_strip);
        delete[] table;
        return false;
    }
    destroy_bitmap(strip);
    strip = deep_strip;
    shown_32 = table;
    return true;
}

} // namespace

BITMAP* game_picture() {
    return picture != nullptr ? picture : screen;
}

int picture_scale() {
    return scale;
}

bool enlarge_picture(int new_scale) {
    if (new_scale <= SMALLEST_SCALE) {
        drop_enlarged_picture();
        return false;
    }
    return make_memory_picture(new_scale, false);
}

bool make_memory_picture(int new_scale, bool swap) {
    drop_enlarged_picture();
    if (new_scale < SMALLEST_SCALE || new_scale > LARGEST_SCALE)
        return false;
    BITMAP* made = create_bitmap_ex(16, PICTURE_WIDTH, PICTURE_HEIGHT);
    BITMAP* made_strip = create_bitmap_ex(16, PICTURE_WIDTH * new_scale, STRIP_ROWS * new_scale);
    if (made == nullptr || made_strip == nullptr) {
        if (made != nullptr)
            destroy_bitmap(made);
        if (made_strip != nullptr)
            destroy_bitmap(made_strip);
        return false;
    }
    clear_to_color(made, 0);
    note_drawn_rows(made, note_drawn_row);
    picture = made;
    strip = made_strip;
    scale = new_scale;
    swap_red_blue = swap;
    forget_drawn_rows();
    return true;
}

bool match_screen_layout() {
    if (picture != nullptr && !swap_red_blue && bitmap_color_depth(screen) == 32) {
        // The library set no 16-bit layout for this screen: the picture's is the game's.
        set_library_pixel_layout_16(GAME_LAYOUT);
        return shown_32 != nullptr || take_32_bit_screen();
    }
    const PixelLayout16 layout = library_pixel_layout_16();
    if (same_layout(layout, GAME_LAYOUT))
        return true;
    if (!same_layout(layout, SWAPPED_LAYOUT))
        return true; // no other layout is known; the colours are left as the library has them
    if (!make_memory_picture(scale, true))
        return false;
    set_library_pixel_layout_16(GAME_LAYOUT);
    return true;
}

int screen_colour_depth() {
    return bitmap_color_depth(screen);
}

void drop_enlarged_picture() {
    if (picture != nullptr) {
        stop_noting_drawn_rows(picture);
        destroy_bitmap(picture);
        destroy_bitmap(strip);
    }
    picture = nullptr;
    strip = nullptr;
    scale = 1;
    swap_red_blue = false;
    delete[] shown_32;
    shown_32 = nullptr;
    forget_drawn_rows();
}

void show_whole_picture_next() {
    window_unknown = true;
}

void present_picture() {
    if (picture == nullptr || (!any_row_drawn && !window_unknown))
        return;
    scare_mouse();
    acquire_screen();
    if (window_unknown) {
        for (int top = 0; top < PICTURE_HEIGHT; top += STRIP_ROWS)
            show_blocks(0, PICTURE_WIDTH, top, STRIP_ROWS);
        window_unknown = false;
        release_screen();
        unscare_mouse();
        forget_drawn_rows();
        return;
    }
    int y = 0;
    while (y < PICTURE_HEIGHT) {
        int first = 0, last = 0;
        if (!drawn_rows[y] || !differing_columns(y, first, last)) {
            ++y;
            continue;
        }
        // The following rows that differ too, up to a strip, go with it: one rectangle that
        // holds all their differing columns.
        const int top = y;
        int left = first, right = last;
        ++y;
        while (y < PICTURE_HEIGHT && y - top < STRIP_ROWS && drawn_rows[y] &&
               differing_columns(y, first, last)) {
            left = first < left ? first : left;
            right = last > right ? last : right;
            ++y;
        }
        show_blocks(left, right - left + 1, top, y - top);
    }
    release_screen();
    unscare_mouse();
    forget_drawn_rows();
}
