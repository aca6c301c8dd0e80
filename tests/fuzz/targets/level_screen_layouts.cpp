// The level screen's GUI asset from any bytes: the GUI text up to the first zero byte, the templates text
// after it, handed to the GUI factory as a package hands them. The level window is built over a farm level
// of the tests through the real factory, then each of the level screen's windows of the table below is
// opened over it; every window runs a frame, is drawn on the recording device and has each of its buttons
// pressed.
#include "FuzzTarget.h"
#include "InputParts.h"
#include "ReadOnlyCopy.h"

#include "game/Game/GameLevelSources.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestRendering.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "Game/GameObjects.h"
#include "Game/GameTypes.h"
#include "Game/UI/BonusDialog.h"
#include "Game/UI/GameMenuDialog.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/HelpWindow.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/UI/OptionsDialog.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/levels/LevelInfo.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "GameWidgetKinds.h"
#include "Shop/ShopWindow.h"
#include "map/StartLevelWindow.h"

#include "qe/Scene.h"
#include "qe/actions/Action.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Ptr.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr const char* s_Level = R"(<level Name="1" StartMoney="250" GoldTime="60" SilverTime="120">)"
                                R"(<Goals><goal Type="0" Val="100"/><goal Type="10" Val="12000"/>)"
                                R"(<goal Type="32" Val="5"/></Goals></level>)";

// The level screen's windows over the level window, one entry per window, and the shop and start-level
// windows the map shows; the level window itself comes first, with its goals table filled as the level
// starts, the end-level dialog last.
const struct
{
    const char* m_Name;
    std::function<void(game::CGameWindow&)> m_Open;
} s_Windows[] = {
    {"level window",
     [](game::CGameWindow& window)
     {
         window.GetLevelView().Deactivate();
         window.GetLevelView().Start();
         window.UpdateGoalsTable();
     }},
    {"goals dialog", [](game::CGameWindow& window) { window.GetLevelView().ShowGoals(); }},
    {"start-level dialog", [](game::CGameWindow& window) { window.OpenStartLevelDialog(); }},
    {"bonus dialog", [](game::CGameWindow& window) { game::CBonusDialog::Show(window); }},
    {"in-game menu", [](game::CGameWindow&) { game::CGameMenuDialog::Show(); }},
    {"help", [](game::CGameWindow& window) { game::CHelpWindow::Show(window); }},
    {"options", [](game::CGameWindow& window) { game::COptionsDialog::Show(window, true); }},
    {"plane dialog",
     [](game::CGameWindow& window)
     {
         if (game::CAirplane* airplane = game::CAirplane::Find(*window.GetLevelView().GetScene()))
             game::CPlaneDialog::Show(*airplane, window);
     }},
    {"shipment dialog",
     [](game::CGameWindow& window)
     {
         const qe::CScene& scene = *window.GetLevelView().GetScene();
         game::CDepot* const depot = game::CDepot::Find(scene);
         game::CCar* const truck = game::CCar::Find(scene);
         if (depot && truck)
             game::CShipmentDialog::Show(*depot, *truck, window);
     }},
    {"shop window", [](game::CGameWindow& window) { game::CShopWindow::Show(window, 1); }},
    {"start-level window",
     [](game::CGameWindow& window) { game::CStartLevelWindow::OpenForLevel(window, 1); }},
    {"end-level dialog", [](game::CGameWindow& window) { window.OpenEndLevelDialog(); }},
};

// The farm level's world, made once and never torn down.
struct SWorld
{
    SWorld() : game(time.Time().CreateGroup("game"))
    {
        qe::actions::ActionsGroup(time.Time());
        vx::test::TestCursors();
        vx::gui::RegisterEngineWidgets();
        game::RegisterGameWidgets();
        game::RegisterLevelScreenObjects();
        game::test::LoadFarmTables();
        host.m_ScreenSize = {2732.0f, 1536.0f};
        definition.Load(*game::test::ParseSettings(s_Level)->FirstChild(), 1);
    }

    vx::test::CScopedTimeSystem time;
    vx::core::CTimeGroup* game;
    vx::test::CResourceManagerScope resources;
    vx::test::CRecordingAudioManager audio{time.Time()};
    vx::test::CTestRendering rendering{vx::platform::gfx::Backend::Recording};
    vx::test::CFakeGuiHost host;
    game::test::CGameLevelSources sources{time.Time(), game::test::FarmSceneObjects()};
    game::CLevelInfo definition;
};

// Every button of the window's tree.
void CollectButtons(const vx::gui::CBaseWidget& widget, std::vector<vx::misc::CPtr<vx::gui::CWidget>>& out)
{
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : widget.m_Children)
    {
        if (dynamic_cast<vx::gui::CButtonWidget*>(child.Get()))
            out.push_back(child);
        CollectButtons(*child, out);
    }
}

// A frame of the parent, the top-most window drawn, then each of its buttons pressed with a frame after
// each press.
void Exercise(SWorld& world, vx::gui::CWindow& parent)
{
    vx::gui::CWindow* top = &parent;
    while (top->GetModal())
        top = top->GetModal().Get();
    const vx::misc::CPtr<vx::gui::CWindow> held(top);
    world.time.Advance(16);
    parent.Update();
    parent.Draw(world.rendering.Renderer());
    (void)world.rendering.Drawn();
    std::vector<vx::misc::CPtr<vx::gui::CWidget>> buttons;
    CollectButtons(*held, buttons);
    for (const vx::misc::CPtr<vx::gui::CWidget>& button : buttons)
    {
        held->OnEvent(vx::gui::CPushBehaviour::EventPressed, button.Get());
        world.time.Advance(16);
        parent.Update();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SWorld* const s_World = new SWorld;
    const vx::fuzz::CReadOnlyCopy bytes(data, size);
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(bytes.Data(), bytes.Size(), 2);

    vx::gui::CGuiFactory factory;
    g_GuiFactory = &factory;
    (void)vx::test::OfferGuiAsset(factory, "gui", std::string(parts[0]),
                                  std::string(parts.size() > 1 ? parts[1] : std::string_view()));
    {
        const vx::misc::CPtr<game::CWindow> parent = new game::CWindow();
        const vx::misc::CPtr<game::CGameWindow> window = new game::CGameWindow(s_World->definition, nullptr);
        parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(window.Get()));
        for (const auto& entry : s_Windows)
        {
            entry.m_Open(*window);
            Exercise(*s_World, *parent);
        }
    }
    factory.ReleaseAll();
    g_GuiFactory = nullptr;
    return 0;
}
