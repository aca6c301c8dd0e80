#include "vx/sound/SoundGroups.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vx::sound
{
namespace
{

TEST(SoundGroupsTest, BuiltInGroupsHaveTheirNumbers)
{
    test::CLogCapture log;
    EXPECT_EQ(GetSoundGroupId("other"), 0);
    EXPECT_EQ(GetSoundGroupId("sound"), 1);
    EXPECT_EQ(GetSoundGroupId("music"), 2);
    EXPECT_EQ(GetSoundGroupId("voice"), 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundGroupsTest, AnUnknownGroupIsLoggedAndGivesZero)
{
    test::CLogCapture log;
    EXPECT_EQ(GetSoundGroupId("ambience"), 0);
    EXPECT_EQ(log.CountContaining("Can not find specified sound group 'ambience'"), 1u);
}

} // namespace
} // namespace vx::sound
