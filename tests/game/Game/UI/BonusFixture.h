#pragma once

#include "Game/LevelObjects.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/LevelScreenObjects.h"
#include "Game/levels/LevelInfo.h"
#include "GameWidgetKinds.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "LevelWindowFixture.h"
#include "../../profiles/ScopedPlayer.h"
#include "../FarmHarness.h"
#include "../GameLevelSources.h"

#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace game::test
{

// The level window over the tests' farm scene (its truck idle) on the test's clock, with the main package's
// layouts and the bonus clip "booster_ef" of our data, the game's widget kinds, the player "Player", a
// recording audio manager and a screen of the design's size. The player's six bonus items carry a name, a
// description and a duration of their own.
class CBonusFixture : public CLevelWindowFixture
{
protected:
    static constexpr int32_t ImmortalDuration = 5000; // ms

    CBonusFixture()
    {
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        LoadFarmTables();
        RegisterLevelScreenObjects();
        g_GuiFactory = &m_Gui;
        const std::filesystem::path data(VX_DATA_SOURCE "/main_package");
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Gui, "gui", vx::test::ReadXmlBody(data / "gui" / "gui.xml"),
                                          vx::test::ReadXmlBody(data / "gui" / "templates.xml")),
                  vx::res::ResOk);
        EXPECT_EQ(g_ClipsFactory->OnNewResource(
                      vx::test::CFactoryRecord(vx::res::AssetTypeClip, "booster_ef", "clip.xml").View(),
                      vx::test::ArrayData(vx::test::ReadTextFile(data / "clips" / "booster_ef.xml"))),
                  vx::res::ResOk);
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        const auto tree = std::make_shared<vx::core::CSettings>();
        // A goal not met yet, so the level is not won at its set-up.
        const std::string level = R"(<?xml version="1.0" encoding="UTF-8"?>
            <level Name="1" StartMoney="250"><Goals><goal Type="32" Val="5"/></Goals></level>)";
        EXPECT_TRUE(tree->LoadXmlText(level.data(), level.size(), vx::CPathString(u"levels")));
        m_Level.Load(*tree->FirstChild(), 1);
        for (int type = 0; type < 6; ++type)
        {
            CShopBonusItem& item = Item(type);
            item.m_Name = "Bonus " + std::to_string(type);
            item.m_Description = "What bonus " + std::to_string(type) + " does";
            item.m_Duration = type == CLevelObjects::IMMORTAL_ANIMALS ? ImmortalDuration : 0;
        }
    }
    ~CBonusFixture() override
    {
        g_GuiFactory = nullptr;
        CFarmHarness::ResetTables();
    }

    static CShopBonusItem& Item(int type)
    {
        return *CProfileManager::Instance().GetCurrentProfile()->GetShop().GetBonusItem(type);
    }

    vx::misc::CPtr<CGameWindow> MakeWindow() { return new CGameWindow(m_Level, nullptr); }

    // A press and release of the left button at the widget's centre on the screen (its window may be the
    // level window's modal one), as the level window gets them.
    static void Click(CGameWindow& window, const vx::gui::CWidget& widget)
    {
        const vx::core::CVector2 at = widget.GetAbsolutePosition(true);
        const vx::core::CVector2& size = widget.GetSize();
        const vx::core::CPoint point{static_cast<int32_t>(at.X + size.X / 2),
                                     static_cast<int32_t>(at.Y + size.Y / 2)};
        window.OnMouseDown(point, 0, 0, false);
        window.OnMouseUp(point, 0, 0, false);
    }

    vx::test::CResourceManagerScope m_Resources;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    const CScopedPlayer m_Player;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    CGameLevelSources m_Sources{m_Time.Time(), FarmSceneObjects()};
    CLevelInfo m_Level;
};

} // namespace game::test
