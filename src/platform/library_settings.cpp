#include "library_settings.h"

#include <allegro.h>

namespace {

// Every key of a pinned section: the default the library asks with.
const char* library_default(const char*, const char* default_value) {
    return default_value;
}

} // namespace

void pin_library_settings() {
    for (const char* section : PINNED_LIBRARY_SECTIONS)
        hook_config_section(section, nullptr, library_default, nullptr);
}
