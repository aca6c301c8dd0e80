#include "vx/app/ResAppResources.h"

#include "support/HeapWatch.h"
#include "support/LogCapture.h"
#include "support/ScopedApplicationInfo.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/factories/VideosFactory.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/factories/FilesFactory.h"
#include "vx/res/factories/StringsFactory.h"
#include "vx/sound/BaseAudioManager.h"
#include "vx/sound/SoundsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

using CNamedFactories = std::vector<std::pair<std::string, const void*>>;

// The factories the steps make, by the name of what they make.
CNamedFactories MadeFactories()
{
    return {{"strings", g_StringsFactory},
            {"graphics", g_GraphicsFactory},
            {"alpha masks", g_AlphamasksFactory},
            {"sounds", g_SoundsFactory},
            {"videos", g_VideosFactory},
            {"fonts", g_FontsFactory},
            {"particles", g_ParticlesFactory},
            {"clips", g_ClipsFactory},
            {"files", g_FilesFactory},
            {"shaders", g_ShadersFactory},
            {"gui", g_GuiFactory}};
}

// The names of the factories the watch saw, in the order the position function gives them.
template <typename Position>
std::vector<std::string> InOrder(const CNamedFactories& factories, Position position)
{
    std::vector<std::pair<ptrdiff_t, std::string>> seen;
    for (const auto& [name, factory] : factories)
    {
        if (position(factory) >= 0)
            seen.emplace_back(position(factory), name);
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> names;
    for (const auto& entry : seen)
        names.push_back(entry.second);
    return names;
}

// Fonts and the GUI use strings and graphics from their constructors: those come first, and every factory
// goes in the reverse of its making. The files factory stays to the end of the process.
TEST(appResources, FactoriesAreMadeWithStringsAndGraphicsFirstAndDeletedInReverse)
{
    if (!test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "the order is read from the sanitizer runtime's allocation hooks";
    CAppResources resources;
    resources.CreateResourceManager();
    CNamedFactories factories;
    {
        const test::CHeapWatch making;
        resources.CreateFactories();
        factories = MadeFactories();
        EXPECT_EQ(InOrder(factories, [&](const void* f) { return making.AllocationOrder(f); }),
                  (std::vector<std::string>{"strings", "graphics", "alpha masks", "sounds", "videos", "fonts",
                                            "particles", "clips", "files", "shaders", "gui"}));
    }
    {
        const test::CHeapWatch deleting;
        resources.DeleteFactories();
        EXPECT_EQ(InOrder(factories, [&](const void* f) { return deleting.ReleaseOrder(f); }),
                  (std::vector<std::string>{"gui", "shaders", "clips", "particles", "fonts", "videos", "sounds",
                                            "alpha masks", "graphics", "strings"}));
    }
    EXPECT_NE(g_FilesFactory, nullptr);
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
}

// An application started again in the same process makes a new manager; the files factory of the first
// serves it, or no file asset (the game's "levels" among them) would ever arrive.
TEST(appResources, AManagerMadeAgainReachesTheFilesFactoryKeptFromTheFirst)
{
    CAppResources first;
    first.CreateResourceManager();
    first.CreateFactories();
    first.DeleteFactories();
    first.DeleteResourceManager();
    ASSERT_NE(g_FilesFactory, nullptr);

    CAppResources second;
    second.CreateResourceManager();
    second.CreateFactories();
    EXPECT_EQ(g_ResourceManager->FindFactory(res::AssetTypeFile), g_FilesFactory);
    second.DeleteFactories();
    delete std::exchange(g_FilesFactory, nullptr);
    second.DeleteResourceManager();
}

// With "debug" 3 in "game.xml" every string lookup is logged, found or not.
TEST(appResources, AtDebugLevelThreeTheStringsFactoryLogsEveryLookup)
{
    const test::CScopedApplicationInfo info(R"(<settings debug="3"/>)");
    CAppResources resources;
    resources.CreateResourceManager();
    resources.CreateFactories();
    const test::CLogCapture log;
    g_StringsFactory->GetString(9000);
    EXPECT_EQ(log.Count("sre", misc::LogInfo, "String 9000 - failed."), 1u);

    resources.DeleteFactories();
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
}

} // namespace
} // namespace vx::app
