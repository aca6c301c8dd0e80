#pragma once

#include "FakeLevelWindow.h"

#include "Game/LevelView.h"
#include "Game/levels/LevelInfo.h"

#include "support/LevelSources.h"
#include "support/ScopedTimeSystem.h"

#include "qe/QuestDataFactory.h"

#include <memory>
#include <optional>
#include <string>

namespace game::test
{

// The quest data factory of the process while it lives, over a level "GameLevel" whose scene "GameScene"
// holds the objects given; a view is built over it with a fake window.
class CGameLevelSources
{
public:
    explicit CGameLevelSources(vx::core::CTimeSystem& time, const std::string& objects = "",
                               const std::string& sceneAttributes = "guid=\"S1\" flags=\"1\" size=\"2732 1536\"")
    {
        m_Sources.WriteLevel("game", vx::test::LevelXml("GameLevel", "", {"GameScene"}),
                             {{"GameScene", vx::test::SceneXml("GameScene", sceneAttributes, objects)}});
        m_Factory = std::make_unique<qe::CQuestDataFactory>(m_Sources.Providers(), time);
        m_Factory->LoadLevels();
        m_Previous = g_QuestDataFactory;
        g_QuestDataFactory = m_Factory.get();
    }
    ~CGameLevelSources() { g_QuestDataFactory = m_Previous; }
    CGameLevelSources(const CGameLevelSources&) = delete;
    CGameLevelSources& operator=(const CGameLevelSources&) = delete;

private:
    vx::test::CLevelSources m_Sources;
    std::unique_ptr<qe::CQuestDataFactory> m_Factory;
    qe::CQuestDataFactory* m_Previous = nullptr;
};

} // namespace game::test
