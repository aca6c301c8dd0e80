#pragma once

#include "support/LevelSources.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedGlobal.h"

#include "qe/QuestDataFactory.h"
#include "qe/objects/AreaObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/core/Settings.h"
#include "vx/core/TimeSystem.h"

#include <memory>
#include <string>

namespace game::test
{

// The quest data factory of the process while it lives, over a level "GameLevel" whose scene "GameScene"
// holds the objects given.
class CGameLevelSources
{
public:
    explicit CGameLevelSources(
        vx::core::CTimeSystem& time, const std::string& objects = "",
        const std::string& sceneAttributes = "guid=\"S1\" flags=\"1\" size=\"2732 1536\"");
    ~CGameLevelSources();
    CGameLevelSources(const CGameLevelSources&) = delete;
    CGameLevelSources& operator=(const CGameLevelSources&) = delete;

private:
    // The level's clips come from a factory of its own (under a resource manager of its own when none is
    // installed): opening a scene with a clip makes no factory that outlives the sources.
    std::unique_ptr<vx::test::CResourceManagerScope> m_Resources;
    vx::anim::CClipsFactory m_Clips;
    vx::test::CScopedGlobal<vx::anim::CClipsFactory> m_ClipsGlobal{g_ClipsFactory, &m_Clips};
    vx::test::CLevelSources m_Sources;
    std::unique_ptr<qe::CQuestDataFactory> m_Factory;
    qe::CQuestDataFactory* m_Previous = nullptr;
};

// An area of the farm scene of the tests ("probe", over 100..200 on both axes) that counts its clicks.
class CClickProbe final : public qe::CAreaObject
{
public:
    explicit CClickProbe(qe::CScene& scene) : CAreaObject(scene) {}
    std::unique_ptr<qe::CSceneObject> Clone() const override { return std::make_unique<CClickProbe>(*this); }
    bool OnClick(const vx::core::CVector2&) override
    {
        ++s_Clicks;
        return true;
    }

    static inline int s_Clicks = 0;
};

// A settings tree from XML text (the declaration is added); empty when the text does not parse.
std::shared_ptr<vx::core::CSettings> ParseSettings(const std::string& text);

// The farm scene of the tests: the depot, the truck, the well and the airplane, the hidden prototypes of a
// house "mill", a chicken, the two predators and a product, the click probe and the meadow.
std::string FarmSceneObjects();
// The scene-object classes (with "click_probe"), the type tables (a chicken of type 0, a mill of type 0, an
// egg of type 1) and the goal descriptors of the tests, process-wide.
void LoadFarmTables();

} // namespace game::test
