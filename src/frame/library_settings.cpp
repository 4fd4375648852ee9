#include "library_settings.h"

#include <allegro.h>

namespace {

// gfx_card, gfx_card1, gfx_card2, gfx_card_16bpp, gfx_card_800x600x16 for the full-screen
// choice and the same with gfx_cardw for the windowed one. The numbered keys end at the
// first one missing after gfx_card1, so gfx_card2 hides gfx_card3 and beyond.
constexpr const char* GRAPHICS_KEY_ENDINGS[] = {"", "1", "2", "_16bpp", "_800x600x16"};

// The X server's key codes run from 8 to 255; [xkeymap] keycodeN = scancode would remap one.
constexpr int KEY_CODES = 256;

} // namespace

std::string pinned_library_settings() {
    std::string text = "[system]\n"
                       "system =\n"
                       "XInitThreads =\n"
                       "[graphics]\n";
    for (const char* family : {"gfx_card", "gfx_cardw"})
        for (const char* ending : GRAPHICS_KEY_ENDINGS)
            text += std::string(family) + ending + " =\n";
    text += "[mouse]\n"
            "mouse =\n"
            "num_buttons =\n"
            "emulate_three =\n"
            "[xkeymap]\n";
    for (int code = 0; code < KEY_CODES; ++code)
        text += "keycode" + std::to_string(code) + " =\n";
    return text;
}

void pin_library_settings() {
    const std::string text = pinned_library_settings();
    override_config_data(text.c_str(), static_cast<int>(text.size()));
}
