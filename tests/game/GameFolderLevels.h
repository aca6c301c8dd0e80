#pragma once

#include "support/ScopedApplicationInfo.h"
#include "support/ScopedEffectsRegistry.h"

#include "qe/QuestDataFactory.h"
#include "vx/app/ResAppResources.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::test
{

// The built game folder as the game opens it: the resource manager and every factory, the packages of its
// "game.pack", the project's render effects and a quest data factory over its working folder, with
// application information of its own, so that nothing looks for "game.xml" in the test's folder.
class CGameFolderLevels
{
public:
    explicit CGameFolderLevels(const vx::CPathString& folder = vx::CPathString(u"" VX_GAME_DIR))
    {
        m_Resources.CreateResourceManager();
        m_Resources.InitResourceManager(vx::IdString("Windows"));
        m_Resources.CreateFactories();
        vx::fs::CFileAccessProviders::SRoots roots;
        roots.workingDir = CPathString(folder.Text() + u"/");
        m_Providers = std::make_unique<vx::fs::CFileAccessProviders>(roots, m_Packs);
        m_Packs.Init(*m_Providers);
        m_Packs.SetPackageRegistrar(m_Resources.GetPackageRegistrar());
        EXPECT_TRUE(m_Packs.RegisterPackages(vx::res::GamePackName));
        m_Factory = std::make_unique<qe::CQuestDataFactory>(*m_Providers, m_Time);
        g_QuestDataFactory = m_Factory.get();
    }
    ~CGameFolderLevels()
    {
        g_QuestDataFactory = nullptr;
        m_Factory.reset();
        m_Packs.UnregisterPackages(vx::res::GamePackName);
        m_Resources.UnloadAll();
        m_Resources.DeleteFactories();
        m_Resources.DeleteResourceManager();
    }
    CGameFolderLevels(const CGameFolderLevels&) = delete;
    CGameFolderLevels& operator=(const CGameFolderLevels&) = delete;

    qe::CQuestDataFactory& Factory() { return *m_Factory; }
    vx::core::CTimeSystem& Time() { return m_Time; }

private:
    using CPathString = vx::CPathString;

    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
    vx::test::CScopedEffectsRegistry m_Effects{vx::misc::Utf8ToWide(VX_RENDER_EFFECTS)};
    vx::app::CAppResources m_Resources;
    vx::fs::CGamePackManager m_Packs;
    std::unique_ptr<vx::fs::CFileAccessProviders> m_Providers;
    vx::core::CTimeSystem& m_Time = vx::core::CTimeSystem::Instance();
    std::unique_ptr<qe::CQuestDataFactory> m_Factory;
};

} // namespace game::test
