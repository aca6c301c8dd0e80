/*
 * Checks that an audio manager with no sounds answers play, stop and lookup calls with zero or
 * false and that its volumes stay within 0 to 100, on a clock, a time system and a manager
 * declared in that order because each is built from the one before.
 */
#include "vx/sound/BaseAudioManager.h"

#include "support/ManualClock.h"
#include "vx/core/TimeSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx::sound
{
namespace
{

class BaseAudioManagerTest : public testing::Test
{
protected:
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    CBaseAudioManager m_Audio{m_Time};
};

TEST_F(BaseAudioManagerTest, AManagerWithoutSoundsPlaysNothingAndFindsNothing)
{
    EXPECT_EQ(m_Audio.PlaySound(IdString("click"), -2.0f, -2.0f, -2, -2, -2.0f), 0);
    EXPECT_FALSE(m_Audio.HasSound(1));
    EXPECT_FALSE(m_Audio.StopSound(1, 0.0f));
    EXPECT_FALSE(m_Audio.PauseSound(1, true));
    EXPECT_EQ(m_Audio.GetDuration(IdString("click")), 0.0);
    EXPECT_EQ(m_Audio.GetDuration(1), 0.0);
    EXPECT_EQ(m_Audio.Exists(1), 0.0f);
    EXPECT_EQ(&m_Audio.GetTimeGroup(), m_Time.FindGroup("BaseAudioManager"));
}

TEST_F(BaseAudioManagerTest, GroupAndMasterVolumesAreClampedAndUnknownGroupsAreFull)
{
    // NaN fails every comparison, so a plain std::clamp would pass it through; here it has to end
    // as 0.
    const struct
    {
        float set;
        float expected;
    } cases[] = {{55.0f, 55.0f}, {250.0f, 100.0f}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases)
    {
        m_Audio.SetGroupVolume(IdString("music"), c.set);
        EXPECT_EQ(m_Audio.GetGroupVolume(IdString("music")), c.expected) << c.set;
        m_Audio.SetMasterVolume(c.set);
        EXPECT_EQ(m_Audio.GetMasterVolume(), c.expected) << c.set;
    }
    EXPECT_EQ(m_Audio.GetGroupVolume(IdString("never_set")), 100.0f);
    // The last case left music at 0, so reading 0 rather than the 100 of an unknown group proves
    // the value survived.
    m_Audio.AddSoundGroup(IdString("music"));
    EXPECT_EQ(m_Audio.GetGroupVolume(IdString("music")), 0.0f); // adding keeps a set volume
}

} // namespace
} // namespace vx::sound
