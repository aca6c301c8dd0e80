// The upgrade buttons' "config" group from any bytes, read as the level's buildings read it: the bytes are
// the group's XML text, merged into the application information as at start-up. For each of its elements
// (and for the usual "upgrade_button") a button is made over a farm scene whose prototypes are an upgrade
// button, a plain picture and a plain group, then stepped, clicked at its centre and given its cost.
#include "FuzzTarget.h"

#include "game/Game/GameLevelSources.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedTimeSystem.h"

#include "Game/UI/UpgradeButton.h"
#include "Game/Upgrade.h"
#include "SceneObjectKinds.h"

#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"
#include "vx/core/SettingsGroup.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

class CFuzzUpgrade final : public game::CUpgrade
{
public:
    void TryUpgrade() override {}
    void DoUpgrade() override {}
    int GetUpgradeCost() const override { return 150; }
    vx::IdString GetUpgradeButtonName() const override { return m_Name; }

    vx::IdString m_Name;
};

constexpr const char* s_Prototypes = R"(
    <group id="upgrade_button" guid="U1" ctype="upgrade_button" object_flags="2">
      <image id="image" guid="UI1" offset="300 300" size="180 80"/>
      <image id="upgrade_icon" guid="UC1" offset="250 300" size="48 48"/>
      <area id="label_pos" guid="UL1">
        <point offset="280 280"/><point offset="380 280"/><point offset="380 320"/><point offset="280 320"/>
      </area>
    </group>
    <image id="picture" guid="P1" object_flags="2" offset="100 100" size="10 10"/>
    <group id="plain" guid="G1" object_flags="2"><image id="image" guid="GI1" offset="100 100" size="10 10"/></group>)";

struct SWorld
{
    SWorld() { game::RegisterSceneObjects(); }

    vx::test::CScopedTimeSystem time;
    vx::graphics::CGraphicsFactory graphics{time.Time()}; // the pictures' factory
    vx::test::CScopedGlobal<vx::graphics::CGraphicsFactory> graphicsGlobal{g_GraphicsFactory, &graphics};
    game::test::CGameLevelSources sources{time.Time(), s_Prototypes};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SWorld* const s_World = new SWorld;
    (void)s_World;
    vx::test::CScopedApplicationInfo info("<settings/>");
    (void)info.Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::unique_ptr<CFuzzUpgrade>> upgrades; // outlive the buttons that point at them
    qe::CQuestDataFactory* const factory = qe::GetQuestDataFactory();
    const std::unique_ptr<qe::CLevel> level = factory ? factory->CreateLevel("GameLevel", nullptr) : nullptr;
    qe::CScene* const scene = level ? level->GetScene(vx::IdString("GameScene")) : nullptr;
    if (!scene)
        return 0;
    scene->Open();

    static const vx::core::CSettingsGroup::ChildList s_None;
    std::vector<vx::IdString> names = {vx::IdString("upgrade_button")};
    const vx::core::CSettingsGroup* const config =
        info.Info().GetSettings().FindChild(vx::IdString("config"), false);
    for (const vx::core::CSettingsGroup::Ptr& element : config ? config->Children() : s_None)
        names.emplace_back(std::string_view(element->Name().Text()));
    for (const vx::IdString& name : names)
    {
        upgrades.push_back(std::make_unique<CFuzzUpgrade>());
        upgrades.back()->m_Name = name;
        game::CUpgradeButton* const button = game::CUpgradeButton::Create(*scene, *upgrades.back());
        scene->Update();
        if (!button)
            continue;
        button->UpdateCostLabel();
        (void)button->OnClick(button->GetPosition());
        button->SetDisabled(true);
    }
    scene->Update();
    return 0;
}
