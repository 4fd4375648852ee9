#include "hints_picture.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A 16-bit channel value cut to the visual's `bits_per_rgb`, as the server holds its colours.
long cut(unsigned long value, int bits_per_rgb) {
    return static_cast<long>((value >> (16 - bits_per_rgb)) * 65535 / ((1ul << bits_per_rgb) - 1));
}

// Each of a channel's 256 values (as "#RRGGBB" gives them) in the bits of `mask`: the nearest
// of the mask's levels, the levels and the value both cut to `bits_per_rgb` first; of two as
// near, the lower.
void fill_channel(unsigned long mask, int bits_per_rgb, unsigned long (&table)[256]) {
    std::fill(std::begin(table), std::end(table), 0ul);
    if (mask == 0)
        return;
    int shift = 0;
    while ((mask >> shift & 1) == 0)
        ++shift;
    int bits = 0;
    while (bits < 16 && (mask >> (shift + bits) & 1) != 0)
        ++bits;
    bits_per_rgb = std::clamp(bits_per_rgb, 1, 16);
    // The levels as the server holds them, rising (runs of equal ones where the mask has more
    // bits than the server's colours).
    const unsigned long count = 1ul << bits;
    std::vector<long> levels(count);
    for (unsigned long level = 0; level < count; ++level)
        levels[level] = cut(level * 65535 / (count - 1), bits_per_rgb);
    for (unsigned long value = 0; value < 256; ++value) {
        const long wanted = cut(value << 8, bits_per_rgb);
        // The first level at or above the value, and the first of the run just below it.
        const auto above = std::lower_bound(levels.begin(), levels.end(), wanted);
        auto nearest = above;
        if (above == levels.end() ||
            (above != levels.begin() && wanted - above[-1] <= *above - wanted))
            nearest = std::lower_bound(levels.begin(), above, above[-1]);
        table[value] = static_cast<unsigned long>(nearest - levels.begin()) << shift;
    }
}

} // namespace

HintsPicture hints_picture(const ArgbIcon& icon, const TrueColour& visual) {
    HintsPicture picture;
    if (icon.size() < 2 || icon.size() != 2 + icon[0] * icon[1])
        return picture;
    picture.width = static_cast<int>(icon[0]);
    picture.height = static_cast<int>(icon[1]);
    // Each channel's 256 values worked out once, not once a pixel.
    unsigned long red[256], green[256], blue[256];
    fill_channel(visual.red_mask, visual.bits_per_rgb, red);
    fill_channel(visual.green_mask, visual.bits_per_rgb, green);
    fill_channel(visual.blue_mask, visual.bits_per_rgb, blue);
    picture.pixels.reserve(icon.size() - 2);
    picture.shown.reserve(icon.size() - 2);
    for (size_t i = 2; i < icon.size(); ++i) {
        const unsigned long argb = icon[i];
        const bool shown = (argb >> 24 & 0xFF) >= 128;
        picture.shown.push_back(shown);
        picture.pixels.push_back(
            shown ? red[argb >> 16 & 0xFF] | green[argb >> 8 & 0xFF] | blue[argb & 0xFF] : 0);
    }
    return picture;
}
