// The keyboard's input method opened under a UTF-8 character type whatever the environment
// says, and the locale and the environment as the player's afterwards.
#include "platform/composing_keyboard.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// TearDown pairs these names with saved_ by position, so the order must stay the same during a
// test.
const char* const LOCALE_VARIABLES[] = {"LC_ALL", "LANG", "LC_CTYPE", "LC_MESSAGES"};

// What the stand-in for the library's driver saw: it sets the locale from the environment, as
// the driver does before it opens the input method.
std::string codeset_seen;
// Returns 42 so that the test can tell that the driver's own result comes back through
// install_composing_keyboard.
int stand_in_driver() {
    std::setlocale(LC_ALL, "");
    codeset_seen = nl_langinfo(CODESET);
    return 42;
}

class ComposingKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        // setlocale returns a string that a later call may overwrite, hence the copy.
        locale_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : LOCALE_VARIABLES) {
            const char* value = std::getenv(name);
            // An unset variable and an empty one are different things to restore; nullopt stands
            // for unset.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        codeset_seen.clear();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(LOCALE_VARIABLES[i], saved_[i]->c_str(), 1);
            else
                unsetenv(LOCALE_VARIABLES[i]);
        }
        std::setlocale(LC_ALL, locale_.c_str());
    }

    std::string locale_;
    std::vector<std::optional<std::string>> saved_;
};

// Gives an unset variable a visible text, so the test can compare set and unset ones in the same
// way.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

TEST_F(ComposingKeyboard, TheDriverSeesUtf8AndThePlayerKeepsTheLocaleAndEnvironment) {
    // LC_ALL overrides the variable of a single category, and LANG serves only where neither is
    // set. So with LANG=C.UTF-8 and LC_CTYPE=C the characters end in C and the messages in
    // C.UTF-8. For xx_XX.UTF-8 setlocale fails and changes nothing, which leaves C.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> environment;
        const char* ctype_after;
        const char* messages_after;
    } cases[] = {
        {"no locale at all (the C locale)", {}, "C", "C"},
        {"LC_ALL=POSIX", {{"LC_ALL", "POSIX"}}, "C", "C"},
        {"a UTF-8 locale", {{"LANG", "C.UTF-8"}}, "C.UTF-8", "C.UTF-8"},
        {"a UTF-8 locale in LC_ALL", {{"LC_ALL", "C.UTF-8"}, {"LANG", "C"}}, "C.UTF-8", "C.UTF-8"},
        {"a locale the system lacks", {{"LANG", "xx_XX.UTF-8"}}, "C", "C"},
        {"messages in UTF-8, characters in C",
         {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}},
         "C",
         "C.UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : LOCALE_VARIABLES)
            unsetenv(name);
        for (const auto& [name, value] : c.environment)
            setenv(name, value, 1);
        // Without this a case whose locale cannot be set would keep the one from the case before.
        std::setlocale(LC_ALL, "C");

        EXPECT_EQ(install_composing_keyboard(stand_in_driver), 42);
        EXPECT_EQ(codeset_seen, "UTF-8");
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), c.ctype_after);
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), c.messages_after);
        // All four names are checked, so a variable that was added for the driver and left behind
        // fails as well as one that was changed.
        for (const char* name : LOCALE_VARIABLES) {
            std::string expected = "(unset)";
            for (const auto& [set_name, value] : c.environment)
                if (std::strcmp(set_name, name) == 0)
                    expected = value;
            EXPECT_EQ(environment(name), expected) << name;
        }
    }
}

} // namespace
