#include "window_hints.h"

#include <cstdlib>
#include <vector>

#include <allegro.h>
#include <xalleg.h>

// The library's window icon, an XPM (documented, but declared in none of its headers).
extern "C" void* allegro_icon;

namespace {

// The library's own setting of the defaults, which the game's runs first.
void (*library_defaults)() = nullptr;

// The picture, as an XPM for the library and as pixels for a TrueColor visual.
const char* const* icon_xpm = nullptr;
ArgbIcon icon_pixels;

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
    allegro_icon = true_colour ? nullptr : const_cast<char**>(icon_xpm);
    library_defaults(); // the title, the class and the hints, with the XPM or with no picture
    if (!true_colour || _xwin.display == nullptr || _xwin.wm_window == None)
        return;
    if (drawn.display != _xwin.display || drawn.window != _xwin.wm_window) {
        drawn = draw_on_server(
            _xwin.display, _xwin.wm_window, _xwin.visual, _xwin.window_depth,
            hints_picture(icon_pixels, {_xwin.visual->red_mask, _xwin.visual->green_mask,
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

void install_hints_icon(const char* const* xpm, ArgbIcon icon) {
    icon_xpm = xpm;
    icon_pixels = icon;
    if (library_defaults == nullptr) {
        library_defaults = _xwin_window_defaultor;
        _xwin_window_defaultor = set_window_defaults;
    }
}
