#include "Game/UI/BonusPanel.h"

#include "BonusFixture.h"

#include "Common/UI/ClipDuration.h"
#include "Common/UI/ToolTips/BonusToolTipWidget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/UI/BonusDialog.h"

#include "support/LogCapture.h"

#include "vx/gui/ClipWidget.h"
#include "vx/gui/LabelWidget.h"

#include <set>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

// The button's disabled look, in which it takes no presses.
bool IsOff(const vx::gui::CButtonWidget& button)
{
    return button.GetState() == vx::gui::CButtonWidget::StateDisabled;
}

constexpr int Transport = CLevelObjects::INSTANT_TRANSPORT;
constexpr int Grass = CLevelObjects::INSTANT_GRASS;
constexpr int Immortal = CLevelObjects::IMMORTAL_ANIMALS;

// The bonus events of the hub while it lives, in order: "activated" for the window's, "used <type>" for
// a unit spent.
class CBonusEvents
{
public:
    CBonusEvents()
    {
        CGameEvents& hub = CGameEvents::Instance();
        hub.GetUiEvents().LevelBonusApplied.Subscribe(this, [this](CGameWindow*)
                                                      { m_Lines.push_back("activated"); });
        hub.BonusApplied.Subscribe(this, [this](CShopBonusItem* item)
                                   { m_Lines.push_back("used " + std::to_string(item->m_BonusType)); });
    }
    ~CBonusEvents()
    {
        CGameEvents& hub = CGameEvents::Instance();
        hub.GetUiEvents().LevelBonusApplied.Unsubscribe(this);
        hub.BonusApplied.Unsubscribe(this);
    }
    CBonusEvents(const CBonusEvents&) = delete;
    CBonusEvents& operator=(const CBonusEvents&) = delete;

    std::vector<std::string> m_Lines;
};

class BonusPanel : public CBonusFixture
{
protected:
    BonusPanel() : m_Window(MakeWindow()) {}

    CBonusPanel& Panel() { return m_Window->GetBonusPanel(); }
    vx::gui::CButtonWidget& Button(int type) { return *Panel().GetButton(type); }
    vx::gui::CClipWidget& Clip()
    {
        return *m_Window->GetWidget<vx::gui::CClipWidget>(vx::IdString("booster_ef"));
    }
    CBaseWidget& Container()
    {
        return *m_Window->GetWidget<vx::gui::CWidget>(vx::IdString("bonuses_container"));
    }
    std::u16string Label(int type) { return Button(type).GetLabel()->GetText(); }
    int Pauses() { return m_Window->GetLevelView().GetPauseCount(); }

    CBonusEvents m_Events;
    vx::misc::CPtr<CGameWindow> m_Window;
};

// Each button shows the owned count of its bonus and takes presses only while a unit is owned; the window's
// "sync" refreshes every button at once (a roulette win reaches the panel without waiting for the next use).
TEST_F(BonusPanel, EachButtonShowsItsCountAndIsDisabledWithoutAUnit)
{
    const int counts[] = {0, 1, 0, 3, 0, 12};
    for (int type = 0; type < CBonusPanel::BonusCount; ++type)
    {
        EXPECT_EQ(Label(type), u"0") << type;
        EXPECT_TRUE(IsOff(Button(type))) << type;
        Item(type).m_Count = counts[type];
    }
    // Until the window hears of it, the panel keeps what it showed.
    EXPECT_EQ(Label(Immortal), u"0");
    m_Window->OnEvent("sync", nullptr);
    for (int type = 0; type < CBonusPanel::BonusCount; ++type)
    {
        EXPECT_EQ(Label(type), ToWString(counts[type])) << type;
        EXPECT_EQ(IsOff(Button(type)), counts[type] == 0) << type;
    }
}

// Set-up parks the panel one width to the left, hides the activation's clip and gives each button a tool tip
// of its bonus's name and description whose point lies half across and a quarter down the button.
TEST_F(BonusPanel, SetupParksThePanelHidesTheClipAndAttachesATipPerButton)
{
    EXPECT_FLOAT_EQ(Container().GetPosition().X, 0.0f);
    EXPECT_TRUE(Clip().m_Flags & CBaseWidget::FlagHidden);
    EXPECT_TRUE(Clip().m_Flags & CBaseWidget::FlagDisabled);
    std::set<std::u16string> titles;
    std::set<std::u16string> texts;
    const auto text = [](const CBaseWidget& tip, const char* id)
    { return dynamic_cast<vx::gui::CLabelWidget&>(*tip.FindChild(vx::IdString(id), true)).GetText(); };
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : m_Window->m_Children)
    {
        auto* const tip = dynamic_cast<CBonusToolTipWidget*>(child.Get());
        if (!tip)
            continue;
        titles.insert(text(*tip, "title"));
        texts.insert(text(*tip, "text"));
        const vx::core::CVector2& size = Button(0).GetSize();
        EXPECT_EQ(tip->m_TipPointSource(), (vx::core::CVector2{size.X * 0.5f, size.Y * 0.25f}));
    }
    EXPECT_EQ(titles, (std::set<std::u16string>{u"Bonus 0", u"Bonus 1", u"Bonus 2", u"Bonus 3", u"Bonus 4",
                                                u"Bonus 5"}));
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts.count(u"What bonus 5 does"), 1u);
}

// A press pauses the level for exactly the clip's running time on the clock "game": still paused one ms
// before it, resumed at it. Meanwhile the panel and "bonuses_button" take no presses; at the end the effect
// acts, one unit is spent and each event is raised once.
TEST_F(BonusPanel, AnActivationPausesTheLevelForExactlyTheClipsTime)
{
    const vx::misc::CPtr<CWindow> parent = new CWindow();
    StartLevel(*parent, *m_Window);
    Item(Immortal).m_Count = 2;
    m_Window->OnEvent("sync", nullptr);
    const int32_t duration = GetClipDuration(Clip().m_Clip);
    ASSERT_GT(duration, 100);

    Click(*m_Window, Button(Immortal));
    EXPECT_TRUE(Panel().IsApplying());
    EXPECT_EQ(Pauses(), 1);
    EXPECT_TRUE(Container().m_Flags & CBaseWidget::FlagDisabled);
    EXPECT_FALSE(Clip().m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled));
    EXPECT_EQ(m_Events.m_Lines, std::vector<std::string>{"activated"});

    // The disabled panel and the dialog's button take nothing.
    Frame(*m_Window, duration - 1);
    Click(*m_Window, Button(Immortal));
    Click(*m_Window, *m_Window->GetWidget<vx::gui::CButtonWidget>(vx::IdString("bonuses_button")));
    EXPECT_EQ(m_Window->GetModal().Get(), nullptr);
    EXPECT_EQ(Pauses(), 1);
    EXPECT_FALSE(m_Window->GetLevelView().IsImmortal());
    EXPECT_EQ(Item(Immortal).m_Count, 2);

    Frame(*m_Window, 1);
    EXPECT_FALSE(Panel().IsApplying());
    EXPECT_EQ(Pauses(), 0);
    EXPECT_FALSE(Container().m_Flags & CBaseWidget::FlagDisabled);
    EXPECT_TRUE(Clip().m_Flags & CBaseWidget::FlagHidden);
    EXPECT_TRUE(m_Window->GetLevelView().IsImmortal());
    EXPECT_EQ(m_Window->GetLevelView().TimedBonuses()[Immortal], ImmortalDuration);
    EXPECT_EQ(Item(Immortal).m_Count, 1);
    EXPECT_EQ(Label(Immortal), u"1");
    EXPECT_EQ(m_Events.m_Lines, (std::vector<std::string>{"activated", "used 5"}));
}

// Nothing starts when the level cannot take the bonus (no truck on its way) or no unit is owned.
TEST_F(BonusPanel, ABonusTheLevelCannotTakeOrWithoutAUnitChangesNothing)
{
    const struct
    {
        int m_Type;
        int m_Count;
    } cases[] = {{Transport, 1}, {Grass, 0}};
    for (const auto& c : cases)
    {
        Item(c.m_Type).m_Count = c.m_Count;
        Panel().ApplyBonus(c.m_Type);
        EXPECT_FALSE(Panel().IsApplying()) << c.m_Type;
        EXPECT_EQ(Pauses(), 0) << c.m_Type;
        EXPECT_TRUE(Clip().m_Flags & CBaseWidget::FlagHidden) << c.m_Type;
        Frame(*m_Window, 5000);
        EXPECT_EQ(Item(c.m_Type).m_Count, c.m_Count) << c.m_Type;
    }
    EXPECT_TRUE(m_Events.m_Lines.empty());
}

// A bonus whose last unit went while its clip played acts on nothing and spends nothing; the level goes on
// and the button shows the empty count.
TEST_F(BonusPanel, ABonusWhoseLastUnitWentDuringItsActivationActsOnNothing)
{
    vx::test::CLogCapture log;
    Item(Immortal).m_Count = 1;
    Panel().ApplyBonus(Immortal);
    Item(Immortal).m_Count = 0;
    Frame(*m_Window, GetClipDuration(Clip().m_Clip));
    EXPECT_FALSE(Panel().IsApplying());
    EXPECT_FALSE(m_Window->GetLevelView().IsImmortal());
    EXPECT_EQ(m_Window->GetLevelView().TimedBonuses()[Immortal], 0);
    EXPECT_EQ(Pauses(), 0);
    EXPECT_EQ(Label(Immortal), u"0");
    EXPECT_TRUE(IsOff(Button(Immortal)));
    EXPECT_EQ(m_Events.m_Lines, std::vector<std::string>{"activated"});
    EXPECT_EQ(log.CountContaining("Assertion failed"), 0u);
}

// Applied twice in a row, the timed bonus starts again at the item's duration; a second activation begun
// before the first has ended takes its place without pausing the level twice.
TEST_F(BonusPanel, ImmortalAnimalsAppliedAgainRestartsItsTime)
{
    Item(Immortal).m_Count = 3;
    const int32_t duration = GetClipDuration(Clip().m_Clip);
    Panel().ApplyBonus(Immortal);
    Frame(*m_Window, duration);
    auto& timed = m_Window->GetLevelView().TimedBonuses();
    ASSERT_EQ(timed[Immortal], ImmortalDuration);
    timed[Immortal] = 1234; // as if the level had played on

    Panel().ApplyBonus(Immortal);
    Frame(*m_Window, duration / 2);
    Panel().ApplyBonus(Immortal);
    EXPECT_EQ(Pauses(), 1);
    Frame(*m_Window, duration / 2 + 1);
    EXPECT_TRUE(Panel().IsApplying()); // the second one runs its whole time
    Frame(*m_Window, duration);
    EXPECT_FALSE(Panel().IsApplying());
    EXPECT_EQ(Pauses(), 0);
    EXPECT_EQ(timed[Immortal], ImmortalDuration);
    EXPECT_EQ(Item(Immortal).m_Count, 1);
}

} // namespace
} // namespace game::test
