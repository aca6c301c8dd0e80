/*
 * Loads the main package from the built game pack, plays one of its sounds by name and polls the
 * audio manager until the sound is gone. The factories are created before the pack is registered
 * and prefetched, and the teardown undoes these steps in reverse, with the audio manager reachable
 * through its global until the package is unloaded.
 */
#include "support/ResTestSupport.h"

#include "vx/app/ResAppResources.h"
#include "vx/core/TimeSystem.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"
#include "vx/sound/AudioManager.h"
#include "vx/sound/SoundsFactory.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace
{

using namespace vx;

// The game's sounds from the built "game.pack", played by name on the null output with the real threads.
TEST(MainPackageSoundsTest, TheClickPlaysByNameAndIsGoneOnceItHasPlayed)
{
    test::CLogCapture log;
    test::CTempDir temp;
    test::CMappedFilesEnvironment environment(temp.Path());
    app::CAppResources resources;
    resources.CreateResourceManager();
    resources.InitResourceManager(IdString("Windows"));
    resources.CreateFactories();
    {
        sound::CAudioManager audio;
        g_AudioManager = &audio;
        test::CBuiltGamePacks game(resources.GetPackageRegistrar());
        ASSERT_TRUE(game.packs.RegisterPackages(res::GamePackName));
        resources.PrefetchMainPackage();

        EXPECT_TRUE(audio.IsInitialized());
        for (const char* id : {"snd_click", "snd_twinkle", "snd_meadow_theme"})
            EXPECT_TRUE(audio.HasSoundType(IdString(id))) << id;
        EXPECT_EQ(audio.GetRepeatCount(IdString("snd_meadow_theme")), 255);
        // Asked by name before any play, the duration is -1.0; asked by the id of the playing
        // sound it is about 60.
        EXPECT_EQ(audio.GetDuration(IdString("snd_click")), -1.0);

        const int32_t id = audio.PlaySound(IdString("snd_click"), -2.0f, -2.0f, -2, -2, -2.0f);
        ASSERT_NE(id, 0);
        EXPECT_NEAR(audio.GetDuration(id), 60.0, 1.0);
        EXPECT_EQ(audio.GetVolume(id), 80.0f);
        // The click lasts 60 ms; the null output plays it in about that time.
        for (int frame = 0; frame < 200 && audio.HasSound(id); ++frame)
        {
            // At most 200 waits of 10 ms, so a sound that never ends fails the check after about
            // two seconds instead of hanging.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            audio.Update();
        }
        EXPECT_FALSE(audio.HasSound(id));

        resources.ReleaseMainPackage();
        resources.UnloadAll();
        game.packs.UnregisterPackages(res::GamePackName);
        // Cleared before audio leaves its scope, or the global would point to a destroyed object.
        g_AudioManager = nullptr;
    }
    resources.DeleteFactories();
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
    EXPECT_EQ(log.CountContaining("OpenAL error"), 0u);
}

} // namespace
