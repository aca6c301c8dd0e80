#include "MapFixture.h"

#include "Awards/Awards.h"
#include "Common/UI/GenericDialog.h"
#include "Common/UI/ScreenOpeners.h"
#include "Common/UI/WindowOverlays.h"
#include "Core/GameEvents.h"
#include "Core/MapEvents.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialogueWidget.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/CheatEngine.h"
#include "Shop/Shop.h"
#include "Shop/ShopBonusItem.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"

#include "../Game/UI/FarmLevelGoldenFixture.h"
#include "../Shop/ShopItemLevels.h"
#include "game/Awards/AwardsFixture.h"

#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

std::vector<int> s_Opened; // the levels the level opener was asked for

class MapWindow : public CMapFixture
{
protected:
    MapWindow()
    {
        s_Opened.clear();
        CScreenOpeners::Install(CScreenOpeners::EScreen::Level,
                                [](vx::gui::CWindow&, int level) { s_Opened.push_back(level); });
    }
    ~MapWindow() override { CScreenOpeners::Install(CScreenOpeners::EScreen::Level, nullptr); }

    // Level n of the table, of that Name.
    void Rename(int position, int name) { Define(position, name, ""); }
    // Level n of the table, of that Name and with those elements.
    void Define(int position, int name, const std::string& elements)
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><level Name=\"" +
                                std::to_string(name) + "\" StartMoney=\"100\">" + elements + "</level>";
        const auto tree = std::make_shared<vx::core::CSettings>();
        ASSERT_TRUE(tree->LoadXmlText(xml.data(), xml.size(), vx::CPathString(u"levels")));
        m_Levels.Get(position).Load(*tree->FirstChild(), position);
    }
    // A saved level file of the Name in the player's folder.
    void SaveLevelFile(int name)
    {
        const std::filesystem::path path(m_Profile->GetLevelFilePath(name).Text());
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "{}";
    }
    void Press(vx::gui::CWindow& window, const char* id)
    {
        vx::gui::CWidget* button = FindDescendantAs<vx::gui::CWidget>(window, vx::IdString(id));
        ASSERT_NE(button, nullptr) << id;
        window.OnEvent(vx::gui::CPushBehaviour::EventPressed, button);
    }
    CGenericDialog* Dialog() const { return dynamic_cast<CGenericDialog*>(m_Map->GetModal().Get()); }
    // The map's widget is there, visible and enabled.
    bool Shown(const char* id) const
    {
        const vx::gui::CWidget* button = m_Map->GetWidget<vx::gui::CWidget>(vx::IdString(id));
        return button && (button->m_Flags &
                          (vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled)) == 0;
    }
};

// The continue dialog shows only when the last level has a saved file; Yes starts that level at the next
// frame, by the position of its Name; No starts nothing.
TEST_F(MapWindow, TheContinueDialogShowsForASavedLastLevelAndYesStartsIt)
{
    const struct
    {
        int renamed;  // level 2 takes this Name; 0 keeps the table
        int last;     // the profile's last level, a Name
        bool saved;   // its file exists
        bool accept;  // Yes, else No
        bool dialog;  // the dialog shows
        int position; // the level started; 0: none
    } cases[] = {
        {0, 1, true, true, true, 1}, {0, 1, false, true, false, 0}, {0, 1, true, false, true, 0},
        {7, 7, true, true, true, 2}, {0, 0, true, true, false, 0},  {0, 9, true, true, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "last " << c.last << " renamed " << c.renamed);
        s_Opened.clear();
        if (c.renamed != 0)
            Rename(2, c.renamed);
        m_Profile->SetLastLevel(c.last);
        if (c.saved)
            SaveLevelFile(c.last);
        OpenMap();
        CGenericDialog* dialog = Dialog();
        ASSERT_EQ(dialog != nullptr, c.dialog);
        if (dialog)
        {
            EXPECT_EQ(dialog->m_MessageId, CMapWindow::ContinueString);
            Press(*dialog, c.accept ? "yes_button" : "no_button");
            for (int frame = 0; frame < 100 && Dialog(); ++frame)
                Play(16);
            EXPECT_EQ(Dialog(), nullptr);
        }
        Play(16);
        EXPECT_EQ(s_Opened, c.position != 0 ? std::vector<int>{c.position} : std::vector<int>{});
        std::filesystem::remove_all(std::filesystem::path(m_Profile->GetFolder().Text()));
        LoadGameFolderTables(m_Levels);
    }
}

// A restart asked by the level window starts the level of that Name at the map's next update; a level number
// outside 1 to 90 is reported and starts nothing, as do the continue event without a last level and the
// award cheats of numbers no award has.
TEST_F(MapWindow, ARestartStartsTheLevelOfItsNameAtTheNextUpdateAndBadNumbersStartNothing)
{
    Rename(3, 11);
    OpenMap();
    m_Map->RequestRestart(11);
    EXPECT_TRUE(s_Opened.empty()) << "served at the next update";
    Play(16);
    EXPECT_EQ(s_Opened, std::vector<int>{3});
    EXPECT_EQ(m_Profile->GetLastLevel(), 11);

    s_Opened.clear();
    m_Log.Clear();
    m_Map->StartLevel(0);
    m_Map->StartLevel(91);
    EXPECT_EQ(m_Log.CountAssertions("_num > 0 && _num <= LEVELS_COUNT"), 2u);
    m_Profile->SetLastLevel(0);
    m_Map->OnEvent("continue_game", nullptr);
    Play(16);
    EXPECT_TRUE(s_Opened.empty());
}

// The upgrade look of the shop button shows exactly when a criterion of the next level names a house the shop
// sells below the criterion's level; a house type the shop does not sell needs nothing.
TEST_F(MapWindow, TheShopButtonAsksForAnUpgradeExactlyWhenTheNextLevelNeedsOne)
{
    const struct
    {
        int owned; // the house item's level; -1: the shop does not sell the house
        bool upgrade;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.owned);
        Win(1, 2);
        // The shop sells the mill (house 0); house 9 it has never sold.
        const std::string type = c.owned >= 0 ? "0" : "9";
        Define(2, 2, "<Accessibility><criterion CritID=\"" + type + "\" Value=\"2\"/></Accessibility>");
        test::SetHouseLevel(m_Profile->GetShop(), 0, std::max(c.owned, 0));
        OpenMap();
        EXPECT_EQ(Shown("shop_button_upgrade"), c.upgrade);
        EXPECT_EQ(Shown("shop_button"), !c.upgrade);
    }
}

// The highlighted awards button shows exactly while some complete award still holds its prize, one complete
// from the start (no target) included; an award completed while the map is open lights it at the next "sync".
TEST_F(MapWindow, TheAwardsButtonIsHighlightedWhileAPrizeWaits)
{
    const struct
    {
        const char* target; // award1's; "" is none
        int32_t progress;
        bool collected;
        bool highlighted;
    } cases[] = {
        {"3", 0, false, false}, {"3", 2, false, false}, {"3", 3, false, true},
        {"3", 3, true, false},  {"", 0, false, true},   {"", 0, true, false},
    };
    for (size_t n = 0; n < std::size(cases); ++n)
    {
        const auto& c = cases[n];
        SCOPED_TRACE(testing::Message() << "target '" << c.target << "' progress " << c.progress
                                        << (c.collected ? " collected" : ""));
        AwardSpecs specs;
        specs[0].m_Target = c.target;
        const CScopedAwardsCatalogue catalogue(AwardsXml(specs));
        const std::u16string name = u"Awarded" + std::u16string(1, static_cast<char16_t>(u'a' + n));
        CProfile* const profile = m_Profiles.AddProfile(CProfile::Name(name.c_str()));
        m_Profiles.SetCurrentProfile(profile);
        CAward* const award = profile->GetAwards().GetAward("award1");
        ASSERT_NE(award, nullptr);
        award->m_Progress = c.progress;
        award->m_TokensCollected = c.collected;
        OpenMap();
        EXPECT_EQ(Shown("awards_button_highlighted"), c.highlighted);
        EXPECT_EQ(Shown("awards_button"), !c.highlighted);
    }

    CAwards& awards = m_Profiles.GetCurrentProfile()->GetAwards();
    awards.AddProgress("award2", 100);
    EXPECT_TRUE(Shown("awards_button"));
    m_Map->OnEvent("sync", nullptr);
    EXPECT_TRUE(Shown("awards_button_highlighted"));
    EXPECT_FALSE(Shown("awards_button"));
}

// The bonus code adds ten units of its bonus; a kind the shop lacks is logged and changes nothing.
TEST_F(MapWindow, TheBonusCheatAddsTenUnitsAndAnUnknownKindNothing)
{
    const vx::test::CScopedApplicationInfo debug("<settings debug=\"1\"/>");
    OpenMap();
    CShop& shop = m_Profile->GetShop();
    const int32_t before = shop.GetBonusItem(2)->m_Count;
    CCheatEngine::Instance().Fire(CCheatEngine::CheatAddBonus, 2);
    EXPECT_EQ(shop.GetBonusItem(2)->m_Count, before + 10);
    m_Log.Clear();
    CCheatEngine::Instance().Fire(CCheatEngine::CheatAddBonus, 9);
    EXPECT_EQ(m_Log.CountContaining("the shop has no bonus of kind 9"), 1u);
    EXPECT_EQ(m_Log.CountAtLeast(3), 0u) << "no assertion";
}

TEST_F(MapWindow, TheMenuButtonAsksAndYesClosesTheMap)
{
    OpenMap();
    Press(*m_Map, "menu_button");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->m_MessageId, CMapWindow::LeaveString);
    Press(*Dialog(), "yes_button");
    for (int frame = 0; frame < 100 && m_Parent->GetModal(); ++frame)
        Play(16);
    EXPECT_EQ(m_Parent->GetModal().Get(), nullptr);
}

TEST_F(MapWindow, APressCompletesAShownDialogue)
{
    CWindowOverlays::Install({&CDialogueWidget::MakeOverlay});
    OpenMap();
    CWindowOverlays::Install({});
    CDialogueWidget* bubble = nullptr;
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : m_Map->m_Children)
        if (auto* found = dynamic_cast<CDialogueWidget*>(child.Get()))
            bubble = found;
    ASSERT_NE(bubble, nullptr);
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<d id=\"D\" window_id=\"bigmap_window\">"
                             "<phrases><p text_id=\"1\"/></phrases></d>";
    vx::core::CSettings settings;
    ASSERT_TRUE(settings.LoadXmlText(text.data(), text.size(), vx::CPathString(u"dialogue")));
    const auto dialogue = std::make_shared<CDialogue>();
    dialogue->Load(settings.FirstChild());
    bubble->SetDialogue(dialogue.get());
    ASSERT_EQ(bubble->m_Flags & vx::gui::CBaseWidget::FlagHidden, 0u);
    Press(*m_Map, "bonus_button");
    EXPECT_TRUE(dialogue->IsCompleted());
}

// The all-levels code completes every level with gold, refreshes the markers and tells the hub 90 times; the
// award code of a number no award has does nothing.
TEST_F(MapWindow, TheAllLevelsCheatCompletesEveryLevelWithGold)
{
    const vx::test::CScopedApplicationInfo debug("<settings debug=\"1\"/>");
    OpenMap();
    int finished = 0;
    CGameEvents::Instance().GetMapEvents().LevelFinished.Subscribe(this, [&](int) { ++finished; });
    for (const char key : std::string("BRAKEWOP"))
        CCheatEngine::Instance().OnKey(key);
    CGameEvents::Instance().UnsubscribeAll(this);
    EXPECT_EQ(finished, 90);
    for (int level = 1; level <= 90; ++level)
    {
        EXPECT_TRUE(m_Profile->GetLevelInfo(level).m_Complete) << level;
        EXPECT_EQ(m_Profile->GetLevelInfo(level).m_Prize, 2) << level;
    }
    EXPECT_EQ(m_Profile->GetLevelInfo(1).m_BestTime, m_Levels.Get(1).GetGoldTime());
    // The markers of the levels the table defines.
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(Marker(level).GetState(), CMapMissionObject::StateCompleted) << level;
    m_Log.Clear();
    for (const int award : {0, 16})
        CCheatEngine::Instance().Fire(CCheatEngine::CheatCompleteAward, award);
    EXPECT_EQ(m_Log.CountContaining("is not in the catalogue"), 2u);
    EXPECT_EQ(m_Log.CountAtLeast(3), 0u) << "no assertion";
}

} // namespace
} // namespace game::test
