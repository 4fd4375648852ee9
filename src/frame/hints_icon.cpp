#include "hints_icon.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <allegro.h>
#include <xalleg.h>

#include "window_icon_xpm.h" // drawn at build time by tools/make_data.cpp

// The library's window icon, an XPM (documented, but declared in none of its headers).
extern "C" void* allegro_icon;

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

// The library's own setting of the defaults, which the game's runs first.
void (*library_defaults)() = nullptr;

// The picture and mask drawn for a window, kept while the window lasts.
struct DrawnPicture {
    Display* display = nullptr;
    Window window = None;
    Pixmap picture = None;
    Pixmap mask = None;
};
DrawnPicture drawn;

// Puts `picture` on the server as a pixmap of the window's depth and a mask. Only requests
// that need no reply.
DrawnPicture draw_on_server(Display* display, Window window, Visual* visual, int depth,
                            const HintsPicture& picture) {
    DrawnPicture result{display, window, None, None};
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(picture.width),
                                 static_cast<unsigned>(picture.height), 32, 0);
    if (image == nullptr)
        return result;
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line),
                                                 static_cast<size_t>(picture.height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return result;
    }
    // The mask as X bitmap data: rows of whole bytes, the leftmost pixel in the lowest bit.
    const int row_bytes = (picture.width + 7) / 8;
    std::vector<char> mask_bits(static_cast<size_t>(row_bytes * picture.height), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const size_t i = static_cast<size_t>(y * picture.width + x);
            XPutPixel(image, x, y, picture.pixels[i]);
            if (picture.shown[i])
                mask_bits[static_cast<size_t>(y * row_bytes + x / 8)] |=
                    static_cast<char>(1 << (x % 8));
        }
    result.picture =
        XCreatePixmap(display, window, static_cast<unsigned>(picture.width),
                      static_cast<unsigned>(picture.height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display, result.picture, 0, nullptr);
    XPutImage(display, result.picture, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width),
              static_cast<unsigned>(picture.height));
    XFreeGC(display, gc);
    XDestroyImage(image); // frees the pixels too
    result.mask = XCreateBitmapFromData(display, window, mask_bits.data(),
                                        static_cast<unsigned>(picture.width),
                                        static_cast<unsigned>(picture.height));
    return result;
}

// Runs where the library's own would, with the library's lock held and the window made but not
// yet mapped.
void set_window_defaults() {
    const bool true_colour = _xwin.visual != nullptr && _xwin.visual->c_class == TrueColor;
    allegro_icon = true_colour ? nullptr : const_cast<char**>(WINDOW_ICON_XPM);
    library_defaults(); // the title, the class and the hints, with the XPM or with no picture
    if (!true_colour || _xwin.display == nullptr || _xwin.wm_window == None)
        return;
    if (drawn.display != _xwin.display || drawn.window != _xwin.wm_window) {
        static const ArgbIcon icon(std::begin(WINDOW_ICON_ARGB), std::end(WINDOW_ICON_ARGB));
        drawn = draw_on_server(
            _xwin.display, _xwin.wm_window, _xwin.visual, _xwin.window_depth,
            hints_picture(icon, {_xwin.visual->red_mask, _xwin.visual->green_mask,
                                 _xwin.visual->blue_mask, _xwin.visual->bits_per_rgb}));
    }
    if (drawn.picture == None || drawn.mask == None)
        return;
    // The library's hints again, with the picture.
    XWMHints hints{};
    hints.flags = InputHint | StateHint | WindowGroupHint | IconPixmapHint | IconMaskHint;
    hints.input = True;
    hints.initial_state = NormalState;
    hints.window_group = _xwin.wm_window;
    hints.icon_pixmap = drawn.picture;
    hints.icon_mask = drawn.mask;
    XSetWMHints(_xwin.display, _xwin.wm_window, &hints);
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

void install_hints_icon() {
    if (library_defaults == nullptr) {
        library_defaults = _xwin_window_defaultor;
        _xwin_window_defaultor = set_window_defaults;
    }
}
