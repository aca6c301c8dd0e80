#include "vx/graphics/WebMOpaqueVideo.h"

#include "support/ManualClock.h"
#include "support/TestVideo.h"

#include <gtest/gtest.h>

namespace vx::graphics
{
namespace
{

TEST(VideoTest, AdvanceMovesByTheLastFrameDelta)
{
    test::SWebmLayout layout;
    layout.width = 64;
    layout.height = 48;
    layout.duration = 480;
    const std::vector<uint8_t> bytes = test::WriteWebm(layout, test::EncodeClip({}));
    test::CManualClock clock;
    core::CTimeSystem time(clock);
    CWebMOpaqueVideo video(nullptr, time);
    ASSERT_TRUE(video.Load(bytes.data(), bytes.size()));

    uint32_t expected = 0;
    for (const int64_t step : {40, 16, 200})
    {
        clock.Advance(step);
        time.Advance();
        ASSERT_GT(time.GetLastFrameDelta(), 0);
        expected += static_cast<uint32_t>(time.GetLastFrameDelta());
        video.Advance();
        EXPECT_EQ(video.GetTime(), expected);
    }

    video.Pause();
    clock.Advance(40);
    time.Advance();
    video.Advance();
    EXPECT_EQ(video.GetTime(), expected);
}

} // namespace
} // namespace vx::graphics
