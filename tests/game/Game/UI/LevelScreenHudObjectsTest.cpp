#include "Game/UI/ArrowPointer.h"
#include "Game/UI/Balance.h"
#include "Game/UI/TransportLabel.h"
#include "Game/UI/UpgradeButton.h"

#include "Game/SceneFit.h"
#include "Game/Upgrade.h"
#include "Game/objects/CoinObject.h"
#include "Misc/GameConstants.h"

#include "../FarmHarness.h"
#include "../GameObjectFixture.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

// An upgrade whose price, lock and button element the test sets; it counts the purchases offered.
class CTestUpgrade final : public CUpgrade
{
public:
    void TryUpgrade() override { ++m_Tries; }
    void DoUpgrade() override {}
    int GetUpgradeCost() const override { return m_Cost; }
    bool IsUpgradeUnlocked() const override { return m_Unlocked; }
    vx::IdString GetUpgradeButtonName() const override { return m_Name; }

    int m_Cost = 100;
    bool m_Unlocked = true;
    vx::IdString m_Name{"upgrade_button"};
    int m_Tries = 0;
};

// Level 1 with 120 coins, a goal not met and only the depot to drop, over a scene with the money panel and
// its arrow, the flying coin and two hidden upgrade-button prototypes whose areas take the pointer without
// pictures. The configuration names four buttons: the normal one with its cost, an available-mode one, one
// without a label and one whose prototype is missing.
SFarmContent HudLevel()
{
    SFarmContent content;
    content.m_Files = {
        {"levels",
         R"(<Levels><Levels><level Name="1" StartMoney="120"><Goals><goal Type="32" Val="5"/></Goals>
                      </level></Levels></Levels>)"},
        {"goals",
         R"(<Goals><goal type="32" image="goal_animals" name="animals" tip="more animals"/></Goals>)"},
        {"products", "<products/>"},
        {"pets", "<pets/>"},
        {"houses", "<houses/>"},
    };
    content.m_Config = R"(<config>
        <upgrade_button prototype_id="upgrade_button"><label font="number_font"/></upgrade_button>
        <offer_button prototype_id="upgrade_button" available="true"><label font="number_font"/></offer_button>
        <plain_button/>
        <lost_button prototype_id="no_such_button"/>
      </config>)";
    const auto button = [](const char* id, int n)
    {
        const std::string g = std::to_string(n);
        return std::string(R"(<group id=")") + id + R"(" guid="UB)" + g +
               R"(" ctype="upgrade_button" object_flags="2">
              <image id="image" guid="UBI)" +
               g + R"(" offset="1366 900" size="180 80"/>
              <image id="upgrade_icon" guid="UBC)" +
               g + R"(" offset="1310 900" size="48 48"/>
              <area id="reach" guid="UBR)" +
               g + R"(">
                <point offset="1276 860"/><point offset="1456 860"/><point offset="1456 940"/><point offset="1276 940"/>
              </area>
            </group>)";
    };
    content.m_SceneObjects = R"(
        <group id="coin_fx" guid="C1" ctype="coin_object" object_flags="2">
          <image id="coin" guid="CI1" offset="1366 768" size="64 64"/>
        </group>
        <group id="balance" guid="B1" ctype="balance">
          <image id="balance_arrow" guid="BA1" ctype="arrow_pointer" object_flags="2" offset="2170 170" size="64 96"/>
        </group>
        <image id="transport_label" guid="T1" ctype="transport_label" offset="600 400" size="96 64"/>
        <group id="depot" guid="D1" ctype="depot">
          <image id="image" guid="DI1" offset="1366 330" size="360 280"/>
        </group>)" + button("upgrade_button", 1) +
                             button("plain_button", 2);
    return content;
}

class LevelScreenHudObjects : public testing::Test
{
protected:
    // A fresh level 1, played until its depot has landed.
    CLevelView& Play()
    {
        m_Farm.reset();
        m_Farm.emplace(HudLevel(), 7);
        CLevelView& view = m_Farm->Enter(1);
        EXPECT_TRUE(m_Farm->RunUntil([&] { return view.IsStarted(); }, 16, 1000));
        return view;
    }

    qe::CScene& Scene() { return *m_Farm->View()->GetScene(); }
    CBalance& Balance()
    {
        CBalance* balance = CBalance::Find(Scene());
        EXPECT_NE(balance, nullptr);
        return *balance;
    }
    CArrowPointer& Arrow()
    {
        CArrowPointer* arrow = Balance().GetArrowPointer();
        EXPECT_NE(arrow, nullptr);
        return *arrow;
    }
    // The flying coins in the scene.
    size_t Coins()
    {
        return size_t(std::count_if(Scene().GetObjects().begin(), Scene().GetObjects().end(),
                                    [](const auto& object)
                                    { return dynamic_cast<const CCoinObject*>(object.get()) != nullptr; }));
    }
    size_t Sounds(const std::string& name)
    {
        const std::vector<std::string> calls = m_Farm->Audio().CallTexts();
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [&](const std::string& call)
                                    { return call.rfind("PlaySound " + name + " ", 0) == 0; }));
    }
    // The button of the element, in the scene after a frame.
    CUpgradeButton* MakeButton(const char* element)
    {
        m_Upgrade.m_Name = vx::IdString(element);
        IUpgradeButton* made = IUpgradeButton::Create(Scene(), m_Upgrade);
        m_Farm->Step(16);
        return dynamic_cast<CUpgradeButton*>(made);
    }
    void SetCoins(int coins)
    {
        CLevelView& view = *m_Farm->View();
        view.AddCoins(coins - view.GetCoinsCount());
    }

    CTestUpgrade m_Upgrade; // outlives the level's buttons
    std::optional<CFarmHarness> m_Farm;
};

// Coins equal to the price pay: ten coins fly to the point and the money drops at once. One coin short, the
// money stays, the panel's arrow blinks and the fool action sounds.
TEST_F(LevelScreenHudObjects, PayingTakesThePriceWhenTheCoinsReachItAndOtherwisePointsAtTheMoney)
{
    const struct
    {
        int m_Price;
        bool m_Paid;
        int m_Coins;
    } cases[] = {{120, true, 0}, {121, false, 120}, {0, true, 120}};
    for (const auto& c : cases)
    {
        CLevelView& view = Play();
        const size_t coins = Coins();
        EXPECT_EQ(Balance().Pay(c.m_Price, {500.0f, 500.0f}), c.m_Paid) << c.m_Price;
        EXPECT_EQ(view.GetCoinsCount(), c.m_Coins) << c.m_Price;
        EXPECT_EQ(Arrow().HasAnyFlag(qe::CSceneObject::FlagHidden), c.m_Paid) << c.m_Price;
        EXPECT_EQ(Arrow().GetBlink() != nullptr, !c.m_Paid) << c.m_Price;
        EXPECT_EQ(view.Flags().m_Careful, c.m_Paid) << c.m_Price;
        m_Farm->Step(16);
        EXPECT_EQ(Sounds("fool_action"), c.m_Paid ? 0u : 1u) << c.m_Price;
        EXPECT_EQ(Coins(), coins + (c.m_Paid ? CLevelView::FlyingCoinsCount : 0)) << c.m_Price;
    }
}

// The arrow fades from full opacity over two seconds of the level clock, holds two more and stays shown at
// alpha 0. A second Show restarts from full opacity; Hide stops the blink where it is.
TEST_F(LevelScreenHudObjects, ShowRestartsTheArrowsFadeAndHideStopsIt)
{
    Play();
    CArrowPointer& arrow = Arrow();
    arrow.Show();
    EXPECT_FALSE(arrow.HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_FLOAT_EQ(arrow.m_Alpha, 1.0f);
    for (int i = 0; i < 63; ++i)
        m_Farm->Step(16);
    EXPECT_NEAR(arrow.m_Alpha, 0.5f, 0.02f);
    const qe::actions::ActionPtr first = arrow.GetBlink();

    arrow.Show();
    EXPECT_FLOAT_EQ(arrow.m_Alpha, 1.0f);
    EXPECT_NE(arrow.GetBlink(), first);
    EXPECT_TRUE(first->IsCancelled());
    m_Farm->Step(16);
    m_Farm->Step(16);
    EXPECT_GT(arrow.m_Alpha, 0.95f);
    for (int i = 0; i < 240; ++i)
        m_Farm->Step(16);
    EXPECT_NE(arrow.GetBlink(), nullptr) << "the hold still runs";
    for (int i = 0; i < 20; ++i)
        m_Farm->Step(16);
    EXPECT_EQ(arrow.GetBlink(), nullptr);
    EXPECT_FLOAT_EQ(arrow.m_Alpha, 0.0f);
    EXPECT_FALSE(arrow.HasAnyFlag(qe::CSceneObject::FlagHidden));

    arrow.Show();
    m_Farm->Step(16);
    m_Farm->Step(16);
    const float stopped = arrow.m_Alpha;
    arrow.Hide();
    EXPECT_TRUE(arrow.HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_EQ(arrow.GetBlink(), nullptr);
    for (int i = 0; i < 100; ++i)
        m_Farm->Step(16);
    EXPECT_FLOAT_EQ(arrow.m_Alpha, stopped);
}

// A button comes from the prototype its element names, shown though the prototype is hidden, with its icon
// and, when the element has a label, the cost; one without an element or prototype is null after the
// assertion.
TEST_F(LevelScreenHudObjects, AButtonIsClonedFromThePrototypeItsElementNames)
{
    Play();
    vx::test::CLogCapture& log = m_Farm->Log();
    CUpgradeButton* button = MakeButton("upgrade_button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(std::any_of(Scene().GetObjects().begin(), Scene().GetObjects().end(),
                            [&](const auto& object) { return object.get() == button; }));
    EXPECT_FALSE(button->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_EQ(button->GetUpgrade(), &m_Upgrade);
    EXPECT_FALSE(button->IsAvailableMode());
    ASSERT_NE(button->GetUpgradeIcon(), nullptr);
    EXPECT_EQ(button->GetUpgradeIcon()->GetId(), vx::IdString("upgrade_icon"));
    EXPECT_EQ(button->m_Label.m_Text, u"100");
    m_Upgrade.m_Cost = 250;
    button->UpdateCostLabel();
    EXPECT_EQ(button->m_Label.m_Text, u"250");

    // Without "prototype_id" the element's own name is the prototype; without "label" no cost shows.
    CUpgradeButton* plain = MakeButton("plain_button");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetId(), vx::IdString("plain_button"));
    EXPECT_EQ(plain->m_Label.m_Text, u"");

    const size_t tags = log.CountAssertions("tag"), objects = log.CountAssertions("object");
    EXPECT_EQ(MakeButton("no_such_element"), nullptr);
    EXPECT_EQ(log.CountAssertions("tag"), tags + 1);
    EXPECT_EQ(MakeButton("lost_button"), nullptr);
    EXPECT_EQ(log.CountAssertions("object"), objects + 1);
}

// As the coins cross the cost: the normal mode turns red and takes no clicks below it and recovers at it,
// whether or not the upgrade is unlocked; the available mode stays clickable and only recolours, and only
// while the upgrade is unlocked.
TEST_F(LevelScreenHudObjects, TheButtonFollowsTheCoinsInBothModes)
{
    const vx::core::CColor red = CUpgradeButton::TooExpensiveColor, white = CUpgradeButton::AffordableColor;
    const vx::core::CColor initial; // the scene button's own colour after its set-up
    const struct
    {
        const char* m_Element;
        bool m_Unlocked;
        bool m_DisabledBelow;
        vx::core::CColor m_Above, m_Below, m_Again;
    } cases[] = {
        {"upgrade_button", true, true, initial, red, white},
        {"upgrade_button", false, true, initial, red, white},
        {"offer_button", true, false, white, red, white},
        {"offer_button", false, false, initial, initial, initial},
    };
    for (const auto& c : cases)
    {
        const std::string row = std::string(c.m_Element) + (c.m_Unlocked ? " unlocked" : " locked");
        Play();
        m_Upgrade.m_Cost = 100;
        m_Upgrade.m_Unlocked = c.m_Unlocked;
        CUpgradeButton* button = MakeButton(c.m_Element);
        ASSERT_NE(button, nullptr) << row;
        m_Farm->Step(16);
        EXPECT_EQ(button->m_Label.m_Color, c.m_Above) << row;
        EXPECT_FALSE(button->IsDisabled()) << row;

        SetCoins(99);
        m_Farm->Step(16);
        EXPECT_EQ(button->m_Label.m_Color, c.m_Below) << row;
        EXPECT_EQ(button->IsDisabled(), c.m_DisabledBelow) << row;
        EXPECT_EQ(button->HasAnyFlag(qe::CSceneObject::FlagDisabled), c.m_DisabledBelow) << row;

        SetCoins(100);
        m_Farm->Step(16);
        EXPECT_EQ(button->m_Label.m_Color, c.m_Again) << row;
        EXPECT_FALSE(button->IsDisabled()) << row;
        EXPECT_FALSE(button->HasAnyFlag(qe::CSceneObject::FlagDisabled)) << row;
    }
}

// A click at the button's place on the screen reaches it through the fit: an enabled button offers the
// upgrade, with "action_upgrade" in the normal mode only; a disabled one takes nothing.
TEST_F(LevelScreenHudObjects, AClickOnTheScreenReachesTheButtonThroughTheFit)
{
    const struct
    {
        const char* m_Element;
        int m_Coins;
        int m_Tries;
        size_t m_Sounds;
    } cases[] = {
        {"upgrade_button", 100, 1, 1},
        {"offer_button", 100, 1, 0},
        {"offer_button", 50, 1, 0},
        {"upgrade_button", 99, 0, 0},
    };
    for (const auto& c : cases)
    {
        const std::string row = c.m_Element + std::string(" at ") + std::to_string(c.m_Coins);
        CLevelView& view = Play();
        ASSERT_NE(view.GetSceneFit(), nullptr);
        view.GetSceneFit()->Fit();
        m_Upgrade.m_Tries = 0;
        m_Upgrade.m_Unlocked = true;
        CUpgradeButton* button = MakeButton(c.m_Element);
        ASSERT_NE(button, nullptr) << row;
        SetCoins(c.m_Coins);
        m_Farm->Step(16);
        const vx::core::CVector2 centre = button->GetPosition();
        const vx::core::CVector2 screen = view.SceneToScreen(centre.X, centre.Y);
        EXPECT_NE(screen, centre) << "the fit moves the scene on the harness's screen";
        m_Farm->Click(screen.X, screen.Y);
        EXPECT_EQ(m_Upgrade.m_Tries, c.m_Tries) << row;
        EXPECT_EQ(Sounds("action_upgrade"), c.m_Sounds) << row;
    }
}

// The transport label's number: black, in the number font's place at the constants' scale, centred on the
// picture's top-left corner moved by the constants' offset; a copy keeps it.
TEST_F(LevelScreenHudObjects, TheTransportLabelPlacesItsNumberFromThePicturesCorner)
{
    Play();
    auto* label = Scene().GetObject<CTransportLabel>(vx::IdString("transport_label"));
    ASSERT_NE(label, nullptr);
    label->SetText(u"3");
    const CGameConstants::STransportLabel& constants = CGameConstants::Instance().m_TransportLabel;
    EXPECT_EQ(label->GetTextCentre(),
              (vx::core::CVector2{552.0f + constants.m_OffsetX, 368.0f + constants.m_OffsetY}));
    EXPECT_EQ(label->GetLabel().m_Color, vx::core::CColor(0, 0, 0, 255));
    EXPECT_EQ(label->GetLabel().m_Justification, CTextLabel::JustifyCenterX | CTextLabel::JustifyCenterY);
    EXPECT_FLOAT_EQ(label->GetLabel().m_Scale, constants.m_Scale);
    const std::unique_ptr<qe::CSceneObject> copy = label->Clone();
    EXPECT_EQ(dynamic_cast<CTransportLabel&>(*copy).GetLabel().m_Text, u"3");
}

// The lookups of the panel and its arrow on a scene that lacks them, or has them of a plain class.
class LevelScreenHudLookups : public CGameObjectFixture
{
};

TEST_F(LevelScreenHudLookups, AMissingPanelOrArrowIsNullAfterTheAssertion)
{
    Load(R"(<image id="other" guid="O1"/>)");
    EXPECT_EQ(IBalance::Find(*m_Scene), nullptr);
    EXPECT_EQ(m_Log.CountAssertions("dynamic_cast<CBalance *>(group_object)"), 1u);

    Load(R"(<group id="balance" guid="B1" ctype="balance"><image id="balance_arrow" guid="BA1"/></group>)");
    IBalance* balance = IBalance::Find(*m_Scene);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->GetArrow(), nullptr);
    EXPECT_EQ(m_Log.CountAssertions("dynamic_cast<CArrowPointer *>(GetImageObject(\"balance_arrow\"))"), 1u);
    // Outside a level nothing is paid.
    EXPECT_FALSE(balance->Pay(0, {}));
}

} // namespace
} // namespace game::test
