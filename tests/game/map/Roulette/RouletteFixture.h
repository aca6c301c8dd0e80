#pragma once

#include "GameWidgetKinds.h"
#include "Shop/Shop.h"
#include "map/Roulette/RouletteWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../../Common/UI/UiFixture.h"
#include "game/Shop/CatalogueFiles.h"

#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/ScopedStrings.h"
#include "support/gui/TestCursorHost.h"

#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::test
{

// Quick reels: a spin ends within a second of the manual clock. Each set has a screw of its own, so that a
// reel's floor speed tells which set it took.
inline const std::string RouletteRollParams = R"(
    <roulette_roll_params>
      <roll id="roll1" velocity_min_bound="3000" velocity_max_bound="3500" screw="1000" decrement="20000" count="1"/>
      <roll id="roll2" velocity_min_bound="3000" velocity_max_bound="3500" screw="1100" decrement="20000" count="1"/>
      <roll id="roll3" velocity_min_bound="3000" velocity_max_bound="3500" screw="1200" decrement="20000" count="1"/>
    </roulette_roll_params>)";

// A record of every name the cheat looks for.
inline const std::string RouletteItems = R"(
    <roulette_items>
      <item name="token" type="token" image="roulet_item_8"/>
      <item name="stars" type="star" image="roulet_item_7"/>
      <item name="bonus_0" type="bonus" value="0" image="b0"/>
      <item name="bonus_1" type="bonus" value="1" image="b1"/>
      <item name="bonus_2" type="bonus" value="2" image="b2"/>
      <item name="none" type="none" image="roulette_blank"/>
      <item name="bonus_3" type="bonus" value="3" image="b3"/>
      <item name="star" type="star" image="roulet_item_7"/>
      <item name="bonus_4" type="bonus" value="4" image="b4"/>
      <item name="bonus_5" type="bonus" value="5" image="b5"/>
    </roulette_items>)";

// The roulette over a plain game window on the test's clock: the main package's layouts, the game's widget
// kinds, the configuration given, debugging on (the cheats listen), a recording audio manager, string 1026
// and the player "Player", whose shop sells the game's catalogue, in a profile manager over a folder of the
// test's own.
class CRouletteFixture : public CUiFixture
{
protected:
    explicit CRouletteFixture(const std::string& config = "<config>" + RouletteRollParams + RouletteItems +
                                                          "</config>")
    {
        vx::gui::RegisterEngineWidgets();
        RegisterGameWidgets();
        g_GuiFactory = &m_Gui;
        const std::filesystem::path data(VX_DATA_SOURCE "/main_package");
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Gui, "gui", vx::test::ReadXmlBody(data / "gui" / "gui.xml"),
                                          vx::test::ReadXmlBody(data / "gui" / "templates.xml")),
                  vx::res::ResOk);
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        m_Parent->SetSize(2732.0f, 1536.0f);
        EXPECT_TRUE(m_Info.Merge(config));
        m_Audio.AddSound("roulette", 600.0);
        m_Audio.AddSound("fanfare_aim", 1500.0);
        vx::test::TestCursors();
        m_Profiles.SetCurrentProfile(m_Profiles.AddProfile(CProfile::Name(u"Player")));
        m_Profiles.SaveSettings();
    }
    ~CRouletteFixture() override { g_GuiFactory = nullptr; }

    static CShop& Shop() { return CProfileManager::Instance().GetCurrentProfile()->GetShop(); }
    static void SetTokens(int32_t tokens) { Shop().GetMoney().SetTokens(tokens); }
    static int32_t BonusCount(int type) { return Shop().GetBonusItem(type)->m_Count; }

    CRouletteWindow* OpenRoulette() { return CRouletteWindow::Open(*m_Parent, true); }
    // Frames of 16 ms until the window's effect has ended.
    void Settle(int frames = 60)
    {
        for (int frame = 0; frame < frames; ++frame)
            Frame(*m_Parent, 16);
    }
    // Frames of 16 ms while the reels turn, at most 10 s of them; answers whether they stopped.
    bool RunSpin(const CRouletteWindow& window)
    {
        for (int frame = 0; frame < 625 && window.IsRolling(); ++frame)
            Frame(*m_Parent, 16);
        return !window.IsRolling();
    }
    static void Press(CRouletteWindow& window, const char* id)
    {
        window.OnEvent(vx::gui::CPushBehaviour::EventPressed, window.FindChild(vx::IdString(id), true).Get());
    }

    vx::test::CResourceManagerScope m_Resources;
    const CCatalogueFiles m_Catalogue; // the game's own, for the profile's shop
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"1\"/>"};
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CScopedStrings m_Strings{{{1026, u"Win a token first"}}};
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    const bool m_PrivateHome = (vx::test::UsePrivateDataHome(), true);
    const vx::test::CTempDir m_Folder;
    CProfileManager m_Profiles{vx::CPathString(m_Folder.Path().u16string())};
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
};

} // namespace game::test
