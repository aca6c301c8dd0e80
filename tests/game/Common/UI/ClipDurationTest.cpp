/*
 * Builds inline clips from one or two timed image objects, loads each by its id and checks that
 * the duration is the latest end among the objects that play once, or 0 when none does.
 */
#include "Common/UI/ClipDuration.h"

#include "support/ClipFixture.h"
#include "support/ScopedTimeSystem.h"

#include "vx/anim/Clip.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

// An image object whose last keypoint is at the time, played as the mode says ("at": 0 once, 1 loop,
// 2 ping-pong).
std::string Object(const char* id, int mode, int last)
{
    const std::string keypoint = R"(p="10 10" py="-5 -5 5 -5 5 5 -5 5" c="-1")";
    return std::string("<image id=\"") + id + "\" vis=\"true\" at=\"" + std::to_string(mode) + "\"><kp t=\"0\" " +
           keypoint + "/><kp t=\"" + std::to_string(last) + "\" " + keypoint + "/></image>";
}

TEST(GameWindowClipDuration, TheLatestEndOfTheObjectsThatPlayOnce)
{
    vx::test::CScopedTimeSystem time;
    vx::test::CClipFixture clips;
    // In the first case the looping object ends at 5000 but does not count, which leaves 1000.
    // With two objects that play once, the later end, 1200, wins over 800.
    const struct
    {
        const char* m_Id;
        std::string m_Objects;
        int32_t m_Duration;
    } cases[] = {
        {"once_and_looping", Object("a", 0, 1000) + Object("b", 1, 5000), 1000},
        {"two_once", Object("a", 0, 800) + Object("b", 0, 1200), 1200},
        {"looping_and_ping_pong", Object("a", 1, 800) + Object("b", 2, 1200), 0},
        {"no_objects", "", 0},
    };
    for (const auto& c : cases)
    {
        // A clip that was not registered or loaded cannot be measured, so a failed ASSERT ends the
        // test here.
        ASSERT_TRUE(clips.AddClip(c.m_Id, R"(<Clip x="0" y="0" w="100" h="50">)" + c.m_Objects + "</Clip>"))
            << c.m_Id;
        vx::anim::CClip clip;
        ASSERT_TRUE(clip.Load(vx::IdString(c.m_Id))) << c.m_Id;
        EXPECT_EQ(GetClipDuration(clip), c.m_Duration) << c.m_Id;
    }
}

} // namespace
} // namespace game::test
