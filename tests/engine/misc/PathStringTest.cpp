/*
 * Checks how paths are joined and split, and what becomes of their location: Join keeps it, while
 * plain text and GetFileName's result carry the unspecified one.
 */
#include "vx/misc/PathString.h"

#include <gtest/gtest.h>

namespace
{
using vx::CPathString;

TEST(PathStringTest, JoinPutsOneSeparatorBetweenPathAndPart)
{
    struct Case
    {
        const char16_t* path;
        const char16_t* part;
        const char16_t* joined;
    };
    // A slash already at the end is not doubled, a trailing backslash becomes a slash, and an
    // empty path gets no separator. Joining an empty part still adds one.
    const Case cases[] = {
        {u"a/", u"b", u"a/b"},  {u"a", u"b", u"a/b"},    {u"", u"b", u"b"},  {u"a//", u"b", u"a//b"},
        {u"a\\", u"b", u"a/b"}, {u"/", u"tmp", u"/tmp"}, {u"a", u"", u"a/"}, {u"!langs", u"en", u"!langs/en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPathString(c.path).Join(c.part).Text(), c.joined);
}

TEST(PathStringTest, JoinKeepsTheLocation)
{
    const CPathString base(u"saves", vx::LocationUserData);
    EXPECT_EQ(base.Join(u"profile.json").Location(), vx::LocationUserData);
}

TEST(PathStringTest, PlainWideTextHasLocationZero)
{
    const CPathString path(std::u16string(u"game.pack"));
    EXPECT_EQ(path.Location(), vx::LocationUnspecified);
}

TEST(PathStringTest, GetFileNameIsThePartAfterTheLastSeparator)
{
    struct Case
    {
        const char16_t* path;
        const char16_t* name;
    };
    // Both kinds of slash separate. A path that ends in one has an empty name, not that of its
    // last directory.
    const Case cases[] = {
        {u"dir\\sub/name.pack", u"name.pack"},
        {u"name.pack", u"name.pack"},
        {u"dir/", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
    {
        const CPathString name = vx::misc::GetFileName(c.path);
        EXPECT_EQ(name.Text(), c.name);
        EXPECT_EQ(name.Location(), vx::LocationUnspecified);
    }
}

} // namespace
