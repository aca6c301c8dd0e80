#include "MainMenu/MainMenuWindow.h"

#include "Common/UI/GameWidgetKinds.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"

#include "support/PrivateDataHome.h"
#include "support/ResourceManagerScope.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

// A file of the game's data without its XML declaration.
std::string DataFile(const std::string& name)
{
    std::string body = vx::test::ReadTextFile(std::string(VX_DATA_SOURCE) + "/" + name);
    if (body.starts_with("<?xml"))
        body.erase(0, body.find("?>") + 2);
    return body;
}

// The main package's GUI data in a GUI factory of its own, the engine's and the game's widget kinds known.
class MainMenuTest : public CUiFixture
{
protected:
    MainMenuTest()
    {
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        g_GuiFactory = &m_Gui;
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Gui, "gui", DataFile("main_package/gui/gui.xml"),
                                          DataFile("main_package/gui/templates.xml")),
                  vx::res::ResOk);
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
    }
    ~MainMenuTest() override { g_GuiFactory = nullptr; }

    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
};

TEST_F(MainMenuTest, OpensOnItsLayoutWithThePlayersName)
{
    vx::test::UsePrivateDataHome();
    vx::test::TestCursors(); // a current profile applies its cursor choice
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Player")));
    std::vector<std::string> opened;
    CGameEvents::Instance().GetUiEvents().WindowOpened.Subscribe(
        this, [&](CWindow* window) { opened.push_back(window->GetId().CStr()); });

    const vx::misc::CPtr<CMainMenuWindow> menu = new CMainMenuWindow();
    menu->Open();
    EXPECT_EQ(opened, std::vector<std::string>{"main_menu_window"});
    EXPECT_TRUE(menu->m_Fullscreen);
    for (const char* id : {"back", "windmill", "main_container"})
        EXPECT_NE(menu->FindDescendant(vx::IdString(id)), nullptr) << id;
    const auto* label = menu->GetWidget<vx::gui::CLabelWidget>(vx::IdString("message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Player");

    CGameEvents::Instance().GetUiEvents().WindowOpened.Unsubscribe(this);
    profiles.ClearProfiles();
}

} // namespace
} // namespace game::test
