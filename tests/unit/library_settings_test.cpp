// A configuration file of the library left by another program, where the library looks for
// one: every key the game relies on is the library's own default however the file sets it.

#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/library_settings.h"

namespace {

struct StrayKey {
    std::string section;
    std::string name;
    std::string value;
};

// What another program may have left: another system driver and Xlib without its locks; the
// DGA2 driver (which cannot start for a normal user) for every graphics key the library reads
// for an 800 x 600 16-bit mode, windowed or not, and no display pacing; a serial mouse with one
// button and a third one made of left + right; and every X key code read as KEY_A.
std::vector<StrayKey> stray_keys() {
    std::vector<StrayKey> keys = {
        {"system", "system", "LNXC"},       {"system", "XInitThreads", "0"},
        {"graphics", "disable_vsync", "1"}, {"mouse", "mouse", "MS"},
        {"mouse", "num_buttons", "1"},      {"mouse", "emulate_three", "yes"}};
    for (const char* family : {"gfx_card", "gfx_cardw"})
        for (const char* ending : {"", "1", "2", "_16bpp", "_800x600x16"})
            keys.push_back({"graphics", std::string(family) + ending, "DGA2"});
    // The X server's key codes run from 8 to 255; the library asks for each one.
    for (int code = 0; code < 256; ++code)
        keys.push_back({"xkeymap", "keycode" + std::to_string(code), "1"});
    return keys;
}

// A key of a section the game leaves alone: it shows that the library did read the file.
const StrayKey PLAYERS_OWN = {"sound", "digi_volume", "7"};

std::string file_text() {
    std::string text;
    std::string section;
    std::vector<StrayKey> keys = stray_keys();
    keys.push_back(PLAYERS_OWN);
    for (const StrayKey& key : keys) {
        if (key.section != section)
            text += "[" + (section = key.section) + "]\n";
        text += key.name + " = " + key.value + "\n";
    }
    return text;
}

// Where the library finds a configuration file: $ALLEGRO/allegro.cfg, ~/allegro.cfg,
// ~/.allegrorc.
enum class Place { UNDER_ALLEGRO_VARIABLE, HOME_ALLEGRO_CFG, HOME_ALLEGRORC };

struct Case {
    Place place;
    bool pinned;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "place " << static_cast<int>(c.place) << (c.pinned ? ", pinned" : ", not pinned");
}

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
    const char* places[] = {"AllegroCfgUnderAllegroVariable", "AllegroCfgInHome",
                            "AllegrorcInHome"};
    return std::string(places[static_cast<int>(info.param.place)]) +
           (info.param.pinned ? "Pinned" : "NotPinned");
}

// In a process of its own, as the game starts: pins (or not), starts the library with the
// file in its place, and lists on standard error every stray value the library then gives.
// Ends with status 0 when what it sees is what `pinned` promises.
[[noreturn]] void start_and_look(const std::string& dir, const Case& c) {
    setenv("HOME", dir.c_str(), 1);
    if (c.place == Place::UNDER_ALLEGRO_VARIABLE)
        setenv("ALLEGRO", dir.c_str(), 1);
    else
        unsetenv("ALLEGRO");
    if (c.pinned)
        pin_library_settings();
    install_allegro(SYSTEM_NONE, &errno, atexit);
    int taken = 0, default_kept = 0;
    for (const StrayKey& key : stray_keys()) {
        const char* value = get_config_string(key.section.c_str(), key.name.c_str(), nullptr);
        if (value != nullptr && key.value == value) {
            ++taken;
            std::fprintf(stderr, "stray [%s] %s = %s\n", key.section.c_str(), key.name.c_str(),
                         value);
        } else if (value == nullptr) {
            ++default_kept;
        }
    }
    const char* own =
        get_config_string(PLAYERS_OWN.section.c_str(), PLAYERS_OWN.name.c_str(), nullptr);
    const bool file_read = own != nullptr && PLAYERS_OWN.value == own;
    std::fprintf(stderr, "%d stray values taken, %d defaults kept; file %s\n", taken, default_kept,
                 file_read ? "read" : "not read");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored); // this process's own folder: no TearDown runs here
    const int keys = static_cast<int>(stray_keys().size());
    const bool as_promised = c.pinned ? default_kept == keys : taken == keys;
    std::_Exit(file_read && as_promised ? 0 : 1);
}

class StrayLibraryConfiguration : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kalevrin-configuration-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_P(StrayLibraryConfiguration, PinnedSettingsKeepTheLibrarysDefaults) {
    const Case c = GetParam();
    const char* file = c.place == Place::HOME_ALLEGRORC ? "/.allegrorc" : "/allegro.cfg";
    std::ofstream(dir_ + file) << file_text();
    // A fresh process: the library reads its configuration files once, when it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int keys = static_cast<int>(stray_keys().size());
    if (c.pinned)
        EXPECT_EXIT(start_and_look(dir_, c), ::testing::ExitedWithCode(0),
                    "0 stray values taken, " + std::to_string(keys) + " defaults kept; file read");
    else // the file itself is in force without the pinning
        EXPECT_EXIT(start_and_look(dir_, c), ::testing::ExitedWithCode(0),
                    std::to_string(keys) + " stray values taken, 0 defaults kept; file read");
}

INSTANTIATE_TEST_SUITE_P(Places, StrayLibraryConfiguration,
                         ::testing::Values(Case{Place::UNDER_ALLEGRO_VARIABLE, true},
                                           Case{Place::HOME_ALLEGRO_CFG, true},
                                           Case{Place::HOME_ALLEGRORC, true},
                                           Case{Place::UNDER_ALLEGRO_VARIABLE, false},
                                           Case{Place::HOME_ALLEGRORC, false}),
                         name_of);

} // namespace
