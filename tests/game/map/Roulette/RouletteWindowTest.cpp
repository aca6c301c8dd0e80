#include "map/Roulette/RouletteAwardDialog.h"
#include "map/Roulette/RouletteRollWidgetBase.h"

#include "RouletteFixture.h"

#include "game/Awards/AwardsFixture.h"

#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Misc/CheatEngine.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Random.h"

#include <set>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

std::string Strip(const std::string& records)
{
    return "<config>" + RouletteRollParams + "<roulette_items>" + records + "</roulette_items></config>";
}

// The roulette window opened over the parent, its show effect over; RouletteRolled counted.
class RouletteWindow : public CRouletteFixture
{
protected:
    explicit RouletteWindow(const std::string& config = "<config>" + RouletteRollParams + RouletteItems +
                                                        "</config>")
        : CRouletteFixture(config)
    {
        CGameEvents::Instance().GetUiEvents().RouletteRolled.Subscribe(this, [this](CRouletteWindow*) { ++m_Rolled; });
    }
    ~RouletteWindow() override { CGameEvents::Instance().GetUiEvents().RouletteRolled.Unsubscribe(this); }

    CRouletteWindow& Open()
    {
        m_Window = OpenRoulette();
        Settle();
        return *m_Window;
    }
    vx::gui::CButtonWidget& Button(const char* id) const
    {
        return dynamic_cast<vx::gui::CButtonWidget&>(*m_Window->FindChild(vx::IdString(id), true));
    }
    bool Disabled(const char* id) const { return Button(id).GetState() == vx::gui::CButtonWidget::StateDisabled; }
    std::u16string Label(const char* id) const
    {
        return dynamic_cast<vx::gui::CLabelWidget&>(*m_Window->FindChild(vx::IdString(id), true)).GetText();
    }
    // The window's tips of string 1026.
    std::vector<CSimpleToolTipWidget*> NoTokenTips() const
    {
        std::vector<CSimpleToolTipWidget*> tips;
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : m_Window->m_Children)
            if (auto* const tip = dynamic_cast<CSimpleToolTipWidget*>(child.Get());
                tip && !(tip->m_Flags & CBaseWidget::FlagDetached))
                tips.push_back(tip);
        return tips;
    }
    bool Closed() const { return m_Parent->GetModal().Get() != m_Window.Get(); }

    vx::misc::CPtr<CRouletteWindow> m_Window; // kept past its closing
    int m_Rolled = 0;
};

// Without tokens the spin button is disabled and tells why; tokens won meanwhile ("update_vals", "sync")
// enable it and take the tip away. The labels show the tokens and the owned bonuses.
TEST_F(RouletteWindow, NoTokensDisableTheSpinUntilTokensCome)
{
    Shop().GetBonusItem(3)->m_Count = 4;
    Open();
    EXPECT_TRUE(Disabled("button_roll"));
    ASSERT_EQ(NoTokenTips().size(), 1u);
    EXPECT_EQ(dynamic_cast<vx::gui::CLabelWidget&>(*NoTokenTips()[0]->FindChild(vx::IdString("text"), true))
                  .GetText(),
              u"Win a token first");
    EXPECT_EQ(Label("tokens"), u"0");
    EXPECT_EQ(Label("bonus_3"), u"4");

    for (const char* command : {"update_vals", "sync"})
    {
        SCOPED_TRACE(command);
        SetTokens(2);
        m_Window->OnEvent(command, nullptr);
        Frame(*m_Parent, 16);
        EXPECT_FALSE(Disabled("button_roll"));
        EXPECT_TRUE(NoTokenTips().empty());
        EXPECT_EQ(Label("tokens"), u"2");
        SetTokens(0);
        m_Window->OnEvent(command, nullptr);
        EXPECT_TRUE(Disabled("button_roll"));
        EXPECT_EQ(NoTokenTips().size(), 1u);
    }
}

class RouletteWindowOfBlanks : public RouletteWindow
{
protected:
    RouletteWindowOfBlanks()
        : RouletteWindow(Strip(R"(<item name="none" type="none" image="n"/><item name="none" type="none" image="n"/>)"))
    {
    }
};

// A spin takes one token and turns the reels, with the "roulette" sound looping; "close" and Escape do
// nothing meanwhile. A spin that wins nothing stops the sound, saves and lets the window close at once.
TEST_F(RouletteWindowOfBlanks, CloseWaitsForTheReelsOnlyWhileTheyTurn)
{
    SetTokens(1);
    Open();
    // Two records would never turn past the reel, which shows one: the strip carries them twice.
    EXPECT_EQ(m_Window->GetReel(0)->GetSymbols().size(), 4u);
    Press(*m_Window, "button_roll");
    ASSERT_TRUE(m_Window->IsRolling());
    EXPECT_EQ(Shop().GetMoney().GetTokens(), 0);
    EXPECT_EQ(m_Audio.CallsStartingWith("PlaySound roulette").size(), 1u);
    ASSERT_EQ(m_Audio.LiveIds().size(), 1u);
    for (int n = 1; n <= 3; ++n)
    {
        EXPECT_FALSE(m_Window->GetReel(static_cast<size_t>(n - 1))->m_Flags & CBaseWidget::FlagHidden);
        EXPECT_TRUE(m_Window->FindChild(vx::IdString(("wtf" + std::to_string(n)).c_str()), true)->m_Flags &
                    CBaseWidget::FlagHidden);
    }
    Press(*m_Window, "close");
    m_Window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
    Settle(5);
    EXPECT_FALSE(Closed());

    ASSERT_TRUE(RunSpin(*m_Window));
    EXPECT_TRUE(m_Audio.LiveIds().empty());
    EXPECT_EQ(m_Rolled, 1);
    EXPECT_EQ(m_Window->GetModal(), nullptr);
    EXPECT_FALSE(Disabled("close"));
    Press(*m_Window, "close");
    Settle();
    EXPECT_TRUE(Closed());
}

// A window that goes while its reels turn takes their sound with it.
TEST_F(RouletteWindowOfBlanks, TheSpinSoundEndsWithTheWindow)
{
    SetTokens(1);
    {
        const vx::misc::CPtr<CRouletteWindow> window = CRouletteWindow::Create(true);
        window->Spin();
        ASSERT_TRUE(window->IsRolling());
        ASSERT_EQ(m_Audio.LiveIds().size(), 1u);
    }
    EXPECT_TRUE(m_Audio.LiveIds().empty());
}

// The cheat's code 2 ends a spin that wins nothing: it only raises RouletteRolled, saves and refreshes.
TEST_F(RouletteWindow, TheCheatOfCodeTwoOnlyRaisesSavesAndRefreshes)
{
    Open();
    SetTokens(3);
    const std::filesystem::path settings(m_Profiles.MakeSettingsPath().Text());
    std::filesystem::remove(settings);
    CCheatEngine::Instance().Fire(CCheatEngine::CheatRollPrize, 2);
    EXPECT_EQ(m_Rolled, 1);
    EXPECT_TRUE(std::filesystem::exists(settings));
    EXPECT_EQ(m_Window->GetModal(), nullptr);
    EXPECT_EQ(Shop().GetMoney().GetTokens(), 3);
    EXPECT_EQ(Label("tokens"), u"3");
}

// Each spin hands the three reel settings to the reels in a new order.
TEST_F(RouletteWindowOfBlanks, EachSpinDealsTheSettingsAnew)
{
    Open();
    std::set<float> firstReelFloors;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        vx::misc::Srand(seed);
        SetTokens(1);
        Press(*m_Window, "button_roll");
        std::set<float> floors;
        for (size_t reel = 0; reel < 3; ++reel)
            floors.insert(m_Window->GetReel(reel)->m_FloorSpeed);
        EXPECT_EQ(floors, (std::set<float>{1000.0f, 1100.0f, 1200.0f}));
        firstReelFloors.insert(m_Window->GetReel(0)->m_FloorSpeed);
        ASSERT_TRUE(RunSpin(*m_Window));
    }
    EXPECT_EQ(firstReelFloors.size(), 3u);
}

struct SMissingCase
{
    const char* m_Name;
    std::string m_Config;
};

void PrintTo(const SMissingCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

class RouletteWithoutConfiguration : public RouletteWindow, public testing::WithParamInterface<SMissingCase>
{
protected:
    RouletteWithoutConfiguration() : RouletteWindow(GetParam().m_Config) {}
};

// Without a prize record or a reel setting the reels would never stop: the spin logs, spends nothing and
// starts nothing, and the window still closes.
TEST_P(RouletteWithoutConfiguration, ASpinSpendsNothing)
{
    SetTokens(1);
    Open();
    vx::test::CLogCapture log;
    Press(*m_Window, "button_roll");
    EXPECT_FALSE(m_Window->IsRolling());
    EXPECT_EQ(Shop().GetMoney().GetTokens(), 1);
    EXPECT_EQ(log.CountContaining("The roulette cannot spin"), 1u);
    EXPECT_TRUE(m_Audio.CallsStartingWith("PlaySound roulette").empty());
    Press(*m_Window, "close");
    Settle();
    EXPECT_TRUE(Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Roulette, RouletteWithoutConfiguration,
    testing::Values(SMissingCase{"NoRecords", "<config>" + RouletteRollParams + "</config>"},
                    SMissingCase{"EmptyStrip", Strip("")},
                    SMissingCase{"NoSettings", "<config>" + RouletteItems + "</config>"},
                    SMissingCase{"NoSettingOfItsId",
                                 "<config><roulette_roll_params><roll id=\"roll9\" screw=\"100\"/>"
                                 "</roulette_roll_params>" + RouletteItems + "</config>"}),
    [](const testing::TestParamInfo<SMissingCase>& info) { return info.param.m_Name; });

class RouletteWithTwoSettings : public RouletteWindow
{
protected:
    RouletteWithTwoSettings()
        : RouletteWindow(R"(<config><roulette_roll_params>
              <roll id="roll1" velocity_min_bound="3000" velocity_max_bound="3500" screw="1000" decrement="20000"/>
              <roll id="roll2" velocity_min_bound="3000" velocity_max_bound="3500" screw="1100" decrement="20000"/>
            </roulette_roll_params>)" + RouletteItems + "</config>")
    {
    }
};

// Fewer than three settings: the reel dealt the missing one takes the first one read, and every spin ends.
TEST_F(RouletteWithTwoSettings, AReelWithoutItsSettingTakesTheFirst)
{
    Open();
    ASSERT_EQ(m_Window->GetRollParams().size(), 2u);
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(seed);
        vx::misc::Srand(seed);
        SetTokens(1);
        CCheatEngine::Instance().Fire(CCheatEngine::CheatRollPrize, 2); // no dialog in the way
        Press(*m_Window, "button_roll");
        ASSERT_TRUE(m_Window->IsRolling());
        int first = 0;
        for (size_t reel = 0; reel < 3; ++reel)
            first += m_Window->GetReel(reel)->m_FloorSpeed == 1000.0f ? 1 : 0;
        EXPECT_EQ(first, 2);
        ASSERT_TRUE(RunSpin(*m_Window));
        Settle(70);
        if (auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(m_Window->GetModal().Get()))
            dialog->Dismiss();
        Settle();
    }
}

// A strip of tokens alone, so that every spin wins (three tokens), for a player whose award of the first
// spin ("award10", target 1) completes when the reels stop.
class RouletteWindowWithAwards : public RouletteWindow
{
protected:
    explicit RouletteWindowWithAwards(
        const std::string& strip = Strip(R"(<item name="token" type="token" image="roulet_item_8"/>)"))
        : RouletteWindow(strip)
    {
        m_Profiles.SetCurrentProfile(m_Profiles.AddProfile(CProfile::Name(u"Awarded")));
    }
    static AwardSpecs FirstSpinCompletes()
    {
        AwardSpecs specs;
        specs[9].m_Target = "1";
        return specs;
    }
    static CAwards& Awards() { return CProfileManager::Instance().GetCurrentProfile()->GetAwards(); }

    CScopedAwardsCatalogue m_Catalogue{AwardsXml(FirstSpinCompletes())}; // alive while the profile is built
};

// An award the spin completes waits through the prize's pause and its dialog, and pops up on the roulette
// only once the dialog has closed.
TEST_F(RouletteWindowWithAwards, AnAwardOfTheSpinPopsUpAfterThePrizeDialogCloses)
{
    SetTokens(1);
    Open();
    Press(*m_Window, "button_roll");
    ASSERT_TRUE(RunSpin(*m_Window));
    ASSERT_EQ(Awards().GetWaiting().size(), 1u);
    for (int frame = 0; frame < 120 && !m_Window->GetModal(); ++frame)
    {
        Frame(*m_Parent, 16);
        ASSERT_EQ(m_Window->m_AwardMessage, nullptr) << "during the prize's pause, frame " << frame;
    }
    auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    Settle();
    EXPECT_EQ(m_Window->m_AwardMessage, nullptr) << "under the prize dialog";
    EXPECT_EQ(Awards().GetWaiting().size(), 1u);

    dialog->OnEvent(vx::gui::CPushBehaviour::EventPressed, dialog->FindChild(vx::IdString("ok"), true).Get());
    Settle();
    EXPECT_EQ(m_Window->GetModal(), nullptr);
    EXPECT_NE(m_Window->m_AwardMessage, nullptr);
    EXPECT_TRUE(Awards().GetWaiting().empty());
}

// A window below the roulette that notes, at each "sync", whether an award waits for its pop-up.
class CSyncWatcher final : public CWindow
{
public:
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override
    {
        if (name == "sync")
            m_AwardWaitedAtSync.push_back(
                !CProfileManager::Instance().GetCurrentProfile()->GetAwards().GetWaiting().empty());
        CWindow::OnEvent(name, sender);
    }
    std::vector<bool> m_AwardWaitedAtSync;
};

class RouletteWindowOfBlanksWithAwards : public RouletteWindowWithAwards
{
protected:
    RouletteWindowOfBlanksWithAwards()
        : RouletteWindowWithAwards(
              Strip(R"(<item name="none" type="none" image="n"/><item name="none" type="none" image="n"/>)"))
    {
    }
};

// A spin that wins nothing tells the windows below once the spin has been counted, so that the map's
// buttons see the award it completed.
TEST_F(RouletteWindowOfBlanksWithAwards, ASpinWithoutAPrizeSyncsAfterItsAwards)
{
    const vx::misc::CPtr<CSyncWatcher> watcher = new CSyncWatcher();
    m_Parent->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(watcher.Get()));
    SetTokens(1);
    m_Window = CRouletteWindow::Open(*watcher, true);
    Settle();
    watcher->m_AwardWaitedAtSync.clear();
    Press(*m_Window, "button_roll");
    ASSERT_TRUE(RunSpin(*m_Window));
    ASSERT_FALSE(watcher->m_AwardWaitedAtSync.empty());
    EXPECT_TRUE(watcher->m_AwardWaitedAtSync.back());
}

} // namespace
} // namespace game::test
