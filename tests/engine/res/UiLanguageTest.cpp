/*
 * Checks how DetectUiLanguage derives a lower-case language code from locale variables. Each case
 * supplies its own environment through a callback, so the variables of the real process play no
 * part.
 */
#include "vx/res/UiLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vx::res
{
namespace
{

struct LanguageCase
{
    std::map<std::string, std::string> environment;
    const char* expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    if (c.environment.empty())
        *os << "no locale variables";
    for (auto it = c.environment.begin(); it != c.environment.end(); ++it)
        *os << (it == c.environment.begin() ? "" : " ") << it->first << '=' << it->second;
}

class DetectUiLanguageTest : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(DetectUiLanguageTest, GivesTheCodeOfTheEnvironment)
{
    const auto& environment = GetParam().environment;
    // The callback returns null for an unset variable, which differs from one set to an empty
    // text.
    const IdString code = DetectUiLanguage(
        [&](const char* name) -> const char*
        {
            const auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        });
    EXPECT_EQ(std::string(code.CStr()), GetParam().expected);
}

// LANGUAGE beats LANG and its first entry counts, so "pt_BR:en" gives "pt", unless the locale is
// "C". An empty LC_ALL is passed over for LC_MESSAGES. "english" is too long for a code and "d3"
// contains a digit, so both give an empty one.
INSTANTIATE_TEST_SUITE_P(
    Environments, DetectUiLanguageTest,
    testing::Values(LanguageCase{{{"LANG", "de_DE.UTF-8"}}, "de"},
                    LanguageCase{{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:en"}}, "pt"},
                    LanguageCase{{{"LC_ALL", "fr_FR"}, {"LANG", "de"}}, "fr"},
                    LanguageCase{{{"LC_ALL", ""}, {"LC_MESSAGES", "sr@latin"}}, "sr"},
                    LanguageCase{{{"LANG", "C"}, {"LANGUAGE", "de"}}, ""},
                    LanguageCase{{{"LANG", "C.UTF-8"}}, ""}, LanguageCase{{{"LANG", "POSIX"}}, ""},
                    LanguageCase{{}, ""}, LanguageCase{{{"LANG", "english"}}, ""},
                    LanguageCase{{{"LANG", "FIL_PH"}}, "fil"}, LanguageCase{{{"LANG", "d3_DE"}}, ""}));

} // namespace
} // namespace vx::res
