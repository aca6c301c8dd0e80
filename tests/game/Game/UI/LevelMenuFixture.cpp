/*
 * Puts a level window over a recording host, connects that host to a real input manager fed by a
 * fake input host, and runs the opening effects before a test begins. Tests then move time on with
 * Run, and reach buttons either directly with Press or through window messages with Click. The
 * clock, the message time and the input manager advance together in a click.
 */
#include "LevelMenuFixture.h"

#include "GameWidgetKinds.h"

#include "game/ShippedGui.h"
#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "vx/app/WindowMessages.h"
#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"

#include <memory>
#include <utility>

namespace game::test
{

CLevelMenuFixture::CLevelMenuFixture()
{
    EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
    m_Host.m_ScreenSize = {2732.0f, 1536.0f};
    const auto tree = std::make_shared<vx::core::CSettings>();
    // A goal not met yet, so the level is not won at its set-up.
    const std::string level = R"(<?xml version="1.0" encoding="UTF-8"?>
        <level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)";
    EXPECT_TRUE(tree->LoadXmlText(level.data(), level.size(), vx::CPathString(u"levels")));
    m_Level.Load(*tree->FirstChild(), 1);
    m_Window = new CGameWindow(m_Level, nullptr);
    m_LevelHost->ShowModal(m_Window);
    // The same size as the screen with no offset, so widget positions can serve as mouse positions
    // unchanged.
    m_InputHost.SetMapping(2732, 1536, 0, 0);
    // The input manager opens its root as it takes it over.
    m_Input.SetRootWidget(vx::misc::CPtr<vx::gui::CBaseWidget>(m_LevelHost.Get()));
    m_Input.Update();
    Run(700);
    // Tests count assertions in the log, so whatever the set-up wrote must not be among them.
    m_Log.Clear();
}

CLevelMenuFixture::~CLevelMenuFixture()
{
    // The input manager has the host as its root widget, so it lets go before the windows do.
    m_Input.Reset();
    m_Window = nullptr;
    m_LevelHost = nullptr;
    g_GuiFactory = nullptr;
}

void CLevelMenuFixture::Run(int ms)
{
    // Lengths round up to whole frames: 15 ms runs two.
    for (int t = 0; t < ms; t += 10)
        Frame(*m_LevelHost, 10);
}

void CLevelMenuFixture::Press(const CWindow& window, const char* id)
{
    vx::gui::CButtonWidget* button = window.GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
    ASSERT_NE(button, nullptr) << id;
    button->Press();
}

void CLevelMenuFixture::Click(const CWindow& window, const char* id)
{
    const vx::misc::CPtr<vx::gui::CWidget> button = window.FindChild(vx::IdString(id), true);
    ASSERT_TRUE(button) << id;
    // The absolute position counts the parents' offsets, as the mouse message needs; half the size
    // is added to reach the middle.
    const vx::core::CVector2 at = button->GetAbsolutePosition(true);
    const vx::core::CVector2 size = button->GetSize();
    const uint32_t point =
        vx::platform::win32::MakeLong(static_cast<int>(at.X + size.X / 2), static_cast<int>(at.Y + size.Y / 2));
    // The move comes first, so the button is under the pointer when the press arrives, and the
    // release at the same point completes the click.
    for (const auto& [message, buttons] :
         {std::pair{vx::platform::win32::WM_MOUSEMOVE, 0u}, std::pair{vx::platform::win32::WM_LBUTTONDOWN, vx::platform::win32::MK_LBUTTON},
          std::pair{vx::platform::win32::WM_LBUTTONUP, 0u}})
    {
        m_Input.OnWindowMessage(message, buttons, point);
        // The message time moves with the test's clock, so both show 10 ms between messages.
        m_InputHost.m_Shell.m_LastMessageTime += 10;
        m_Time.Advance(10);
        m_Input.Update();
    }
}

} // namespace game::test
