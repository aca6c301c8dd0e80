#include "vx/core/TimeSystem.h"
#include "vx/sound/openal/OpenAl.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/OggWriter.h"

#include <gtest/gtest.h>

namespace vx::sound
{
namespace
{

// The real streaming thread and device watcher on the null output, started and stopped over and over while
// sounds play and the device changes under them.
TEST(OpenAlThreadsTest, OutputsComeAndGoWhileSoundsPlay)
{
    test::CLogCapture log;
    test::CManualClock clock;
    core::CTimeSystem time(clock);
    const std::vector<uint8_t> data = test::COggWriter(2, 44100).Tone(0.3);
    SOpenAlSetup setup;
    setup.timeSystem = &time;
    setup.watchPeriod = std::chrono::milliseconds(1);
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        ASSERT_TRUE(InitOpenAl(true, setup));
        COpenAlPool* pool = GetOpenAlPool();
        ISoundSource* looping = pool->AcquireSource(data.data(), static_cast<uint32_t>(data.size()));
        ISoundSource* once = pool->AcquireSource(data.data(), static_cast<uint32_t>(data.size()));
        ASSERT_NE(looping, nullptr);
        ASSERT_NE(once, nullptr);
        looping->SetLooping(true);
        looping->Play();
        once->Play();
        if (cycle % 10 == 0)
            SimulateDefaultDeviceChange(u"cycle " + std::u16string(1, char16_t(u'a' + cycle / 10)));
        once->Update();
        looping->GetPosition();
        pool->ReleaseSource(once);
        ShutdownOpenAl();
    }
    EXPECT_EQ(log.CountContaining("OpenAL error"), 0u);
}

} // namespace
} // namespace vx::sound
