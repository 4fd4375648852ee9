#include "composing_keyboard.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string>

namespace {

constexpr const char* UTF8_CODESET = "UTF-8";
constexpr const char* ANY_UTF8_LOCALE = "C.UTF-8"; // the C library always has it

bool system_has_locale(const std::string& name) {
    const locale_t probe = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr);
    if (probe == nullptr)
        return false;
    freelocale(probe);
    return true;
}

// The UTF-8 locale for a character type that is not UTF-8: the same language and territory
// in UTF-8 ("pt_BR.ISO-8859-1" gives "pt_BR.UTF-8"), else C.UTF-8; empty when the system has
// neither.
std::string utf8_locale_for(const std::string& ctype) {
    const std::string language = ctype.substr(0, ctype.find_first_of(".@"));
    if (language != "C" && language != "POSIX" && !language.empty()) {
        const std::string same_language = language + "." + UTF8_CODESET;
        if (system_has_locale(same_language))
            return same_language;
    }
    return system_has_locale(ANY_UTF8_LOCALE) ? ANY_UTF8_LOCALE : "";
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void restore_environment(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

int install_composing_keyboard(int (*install)()) {
    // The locale the library's driver sets, found the way it finds it. When the environment
    // names a locale the system lacks, it keeps the one in force.
    const char* set = std::setlocale(LC_ALL, "");
    const std::string player = set != nullptr ? set : std::setlocale(LC_ALL, nullptr);
    if (std::strcmp(nl_langinfo(CODESET), UTF8_CODESET) == 0)
        return install(); // it composes by the player's own table already

    const std::string utf8 = utf8_locale_for(std::setlocale(LC_CTYPE, nullptr));
    if (utf8.empty())
        return install();
    // The driver's setlocale(LC_ALL, "") takes LC_ALL before anything else the environment
    // holds: for the time of the installation it names the UTF-8 locale.
    const std::optional<std::string> saved = environment("LC_ALL");
    setenv("LC_ALL", utf8.c_str(), 1);
    const int result = install();
    restore_environment("LC_ALL", saved);
    std::setlocale(LC_ALL, player.c_str());
    return result;
}
