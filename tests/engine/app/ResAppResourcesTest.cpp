#include "vx/app/ResAppResources.h"

#include "vx/res/ResourceManager.h"
#include "vx/sound/BaseAudioManager.h"

#include <gtest/gtest.h>

namespace vx::app
{
namespace
{

class CRecordingAudio final : public sound::CBaseAudioManager
{
public:
    CRecordingAudio() { g_AudioManager = this; }
    ~CRecordingAudio() override { g_AudioManager = nullptr; }
    void StopAndClearAll() override { ++m_Stops; }
    int m_Stops = 0;
};

// The resource manager knows nothing of sound: the application's resource steps make it stop every sound
// before it releases the assets they play from.
TEST(appResources, TheManagerTheyMakeStopsEverySoundWhenItReleasesAll)
{
    CRecordingAudio audio;
    CAppResources resources;
    resources.CreateResourceManager();
    ASSERT_NE(g_ResourceManager, nullptr);
    g_ResourceManager->ReleaseAllResources();
    EXPECT_EQ(audio.m_Stops, 1);
    resources.DeleteResourceManager();
}

} // namespace
} // namespace vx::app
