#include "vx/misc/CharClass.h"

#include "support/LogCapture.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace vx::misc
{
namespace
{

struct CharCase
{
    char16_t character;
    bool alnum;
    bool punct;
};

// Letters and digits of several scripts, punctuation beyond ASCII, and a lone surrogate.
constexpr CharCase s_Cases[] = {
    {u'a', true, false},
    {u'7', true, false},
    {u'\u00E9', true, false}, // é
    {u'\u0436', true, false}, // ж
    {u'\u4E2D', true, false}, // 中
    {u'\u0661', true, false}, // Arabic-Indic one
    {u'-', false, true},
    {u'\u00BF', false, true}, // ¿
    {u'\u2014', false, true}, // em dash
    {u' ', false, false},
    {u'\t', false, false},
    {u'\r', false, false},
    {u'\u0001', false, false},
    {char16_t(0xD800), false, false},
};

void ExpectClasses(const CCharClass& classes)
{
    for (const CharCase& c : s_Cases)
    {
        EXPECT_EQ(classes.IsAlnum(c.character), c.alnum) << "U+" << std::hex << int(c.character);
        EXPECT_EQ(classes.IsPunct(c.character), c.punct) << "U+" << std::hex << int(c.character);
    }
}

class CharClassUnderLangTest : public testing::TestWithParam<const char*>
{
};

// The user's environment, even one naming a locale the system lacks, changes no class: the process
// locale is taken from it as a program that honours LANG would.
TEST_P(CharClassUnderLangTest, ClassifiesEveryScript)
{
    const test::CScopedLocale lang(GetParam());
    std::setlocale(LC_ALL, "");
    const test::CLogCapture log;
    const CCharClass classes(CCharClass::LocaleName);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(classes.HasLocale());
    EXPECT_EQ(log.CountAtLeast(LogWarning), 0u);
    ExpectClasses(classes);
}

INSTANTIATE_TEST_SUITE_P(Environments, CharClassUnderLangTest, testing::Values("de_DE.UTF-8", "C", nullptr),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return info.param ? (info.param[0] == 'C' ? "C" : "Missing") : "Unset"; });

TEST(CharClassTest, TheSharedInstanceUsesTheUtf8Locale)
{
    EXPECT_TRUE(CCharClass::Instance().HasLocale());
    ExpectClasses(CCharClass::Instance());
}

TEST(CharClassTest, AMissingLocaleFallsBackToAsciiWithOneWarning)
{
    const test::CLogCapture log;
    const CCharClass classes("xx_XX.NOPE");
    EXPECT_FALSE(classes.HasLocale());
    EXPECT_EQ(log.CountAtLeast(LogWarning), 1u);
    EXPECT_EQ(log.CountContaining("xx_XX.NOPE"), 1u);
    EXPECT_TRUE(classes.IsAlnum(u'a'));
    EXPECT_TRUE(classes.IsAlnum(u'7'));
    EXPECT_TRUE(classes.IsPunct(u'-'));
    EXPECT_FALSE(classes.IsAlnum(u'\u00E9'));
    EXPECT_FALSE(classes.IsPunct(u'\u2014'));
    EXPECT_FALSE(classes.IsAlnum(u' '));
}

// Lowering follows the letters of every script, not only ASCII; what has no lower case stays.
TEST(CharClassTest, LowersTheLettersOfEveryScript)
{
    struct LowerCase
    {
        char16_t character;
        char16_t lower;
    };
    constexpr LowerCase cases[] = {
        {u'A', u'a'},           {u'a', u'a'}, {u'\u00C9', u'\u00E9'}, // É
        {u'\u0416', u'\u0436'},                                       // Ж
        {u'\u0130', u'i'},                                            // İ
        {u'\u1E9E', u'\u00DF'},                                       // ẞ
        {u'7', u'7'},           {u'-', u'-'}, {u'\u4E2D', u'\u4E2D'}, {char16_t(0xD800), char16_t(0xD800)},
    };
    for (const LowerCase& c : cases)
        EXPECT_EQ(int(CCharClass::Instance().ToLower(c.character)), int(c.lower))
            << "U+" << std::hex << int(c.character);
    const test::CLogCapture log;
    const CCharClass ascii("xx_XX.NOPE");
    EXPECT_EQ(ascii.ToLower(u'Q'), u'q');
    EXPECT_EQ(ascii.ToLower(u'\u00C9'), u'\u00C9');
}

} // namespace
} // namespace vx::misc
