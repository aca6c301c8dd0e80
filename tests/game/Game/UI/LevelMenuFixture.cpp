#include "LevelMenuFixture.h"

#include "GameWidgetKinds.h"

#include "support/TextFiles.h"
#include "support/gui/GuiAssets.h"

#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"

#include <memory>

namespace game::test
{

CLevelMenuFixture::CLevelMenuFixture()
{
    vx::gui::RegisterEngineWidgets();
    RegisterGameWidgets();
    g_GuiFactory = &m_Gui;
    EXPECT_EQ(vx::test::OfferGuiAsset(m_Gui, "gui",
                                      vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/gui.xml"),
                                      vx::test::ReadXmlBody(VX_DATA_SOURCE "/main_package/gui/templates.xml")),
              vx::res::ResOk);
    m_Host.m_ScreenSize = {2732.0f, 1536.0f};
    const auto tree = std::make_shared<vx::core::CSettings>();
    // A goal not met yet, so the level is not won at its set-up.
    const std::string level = R"(<?xml version="1.0" encoding="UTF-8"?>
        <level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)";
    EXPECT_TRUE(tree->LoadXmlText(level.data(), level.size(), vx::CPathString(u"levels")));
    m_Level.Load(*tree->FirstChild(), 1);
    m_Window = new CGameWindow(m_Level, nullptr);
    m_LevelHost->ShowModal(m_Window);
    Run(700);
    m_Log.Clear();
}

CLevelMenuFixture::~CLevelMenuFixture()
{
    m_Window = nullptr;
    m_LevelHost = nullptr;
    g_GuiFactory = nullptr;
}

void CLevelMenuFixture::Run(int ms)
{
    for (int t = 0; t < ms; t += 10)
        Frame(*m_LevelHost, 10);
}

void CLevelMenuFixture::Press(const CWindow& window, const char* id)
{
    vx::gui::CButtonWidget* button = window.GetWidget<vx::gui::CButtonWidget>(vx::IdString(id));
    ASSERT_NE(button, nullptr) << id;
    button->Press();
}

} // namespace game::test
