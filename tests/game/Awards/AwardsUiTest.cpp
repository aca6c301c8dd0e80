/*
 * Drives the awards' GUI over the shipped layouts: the pop-up that announces a completed award,
 * and the window that pages through the awards and pays their prizes. A test changes the awards of
 * the current profile, asks for the pending pop-up or opens the awards window, and then runs
 * frames of 10 ms so that effects and timers advance. The fixture records the AwardObtained and
 * AwardsWindowItem events in m_Obtained and m_Presented, which show what was announced and which
 * item was pointed out.
 */
#include "Awards/AwardMessage.h"
#include "Awards/AwardWidget.h"
#include "Awards/Awards.h"
#include "Awards/AwardsWindow.h"
#include "Common/UI/Window.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "GameWidgetKinds.h"
#include "profiles/ProfileManager.h"

#include "game/ShippedGui.h"
#include "../Common/UI/UiFixture.h"
#include "AwardsFixture.h"
#include "game/FakeGameApplication.h"
#include "game/profiles/ScopedPlayer.h"

#include "support/CallLog.h"
#include "support/ResourceManagerScope.h"
#include "support/TextFiles.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/ScopedStrings.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

// The index is one below the award's number, and each entry gives the target, then the prize.
// Small targets let one or two credits complete an award.
AwardSpecs Specs()
{
    AwardSpecs specs;
    specs[1] = {"10", 3}; // award2: 4 of 10 in the tests
    specs[2] = {"1", 3};  // award3: collectable
    specs[7] = {"2", 5};  // award8
    return specs;
}

// The shipped layouts in a GUI factory of their own, the awards of Specs() in the current profile's awards,
// texts for their names and descriptions, a window under test as the top window.
class AwardsUiTest : public CUiFixture
{
protected:
    AwardsUiTest()
    {
        // The layouts have to be in the factory before a test opens a pop-up or an awards window.
        EXPECT_EQ(OfferShippedGui(m_Gui), vx::res::ResOk);
        // The screen and the window get the same size, which the centring check of the pop-up
        // relies on with its 2732.
        m_Host.m_ScreenSize = {2732.0f, 1536.0f};
        m_Window->SetSize(2732.0f, 1536.0f);
        m_Window->Open();
        m_Host.m_TopWindow = m_Window;
        // Both subscriptions are made under this fixture's address, so the destructor can drop
        // them with one call.
        CGameEvents::Instance().GetLevelEvents().AwardObtained.Subscribe(this, [this] { ++m_Obtained; });
        CGameEvents::Instance().GetLevelEvents().AwardsWindowItem.Subscribe(
            this, [this](CAwardWidget* item, int slot) { m_Presented.push_back({item, slot}); });
    }
    // The hub outlives the fixture, so its handlers have to go before the counters they write to.
    // m_Gui is destroyed right after this body, so the global must not keep pointing at it.
    ~AwardsUiTest() override
    {
        CGameEvents::Instance().UnsubscribeAll(this);
        g_GuiFactory = nullptr;
    }

    CAwards& Awards() { return *CurrentAwards(); }
    CAward& Award(int n) { return *Awards().GetAward("award" + std::to_string(n)); }
    // Null when the window has no pop-up or holds a message of another type.
    CAwardMessage* Popup() { return dynamic_cast<CAwardMessage*>(m_Window->m_AwardMessage); }
    // Advances in whole frames of 10 ms, so 15 ms runs as 20. Small steps let one phase end and
    // the next begin in order, which a single long frame would not show.
    void Run(int ms, vx::gui::CBaseWidget* widget = nullptr)
    {
        for (int t = 0; t < ms; t += 10)
            Frame(widget ? *widget : *m_Window, 10);
    }
    // Null while no modal is open or when the modal is of another type.
    CAwardsWindow* OpenWindow() { return dynamic_cast<CAwardsWindow*>(m_Window->GetModal().Get()); }
    vx::gui::CButtonWidget* Button(vx::gui::CBaseWidget& in, const char* id)
    {
        return dynamic_cast<vx::gui::CButtonWidget*>(in.FindChild(vx::IdString(id), true).Get());
    }
    // A missing label gives a marker text, so the comparison fails readably instead of
    // dereferencing null.
    std::u16string Label(vx::gui::CBaseWidget& in, const char* id)
    {
        const auto* label = dynamic_cast<vx::gui::CLabelWidget*>(in.FindChild(vx::IdString(id), true).Get());
        return label ? label->GetText() : u"<none>";
    }
    // A missing widget counts as hidden, so a test that needs it to exist has to assert that
    // separately, as the prize test does for its "get" buttons. Only the widget's own flag is
    // read, not its parents'.
    static bool Hidden(const vx::gui::CBaseWidget* widget)
    {
        return !widget || (widget->m_Flags & vx::gui::CBaseWidget::FlagHidden);
    }
    // Treats a missing widget as disabled, by the same rule as Hidden.
    static bool Disabled(const vx::gui::CBaseWidget* widget)
    {
        return !widget || (widget->m_Flags & vx::gui::CBaseWidget::FlagDisabled);
    }

    // Declared before m_App, which is prepared with it.
    vx::test::CCallLog m_Calls;
    CFakeGameApplication m_App{PrepareFakeApplication(m_Calls)};
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    // Name and description of award2 (102, 202) and award8 (108, 208). The %d takes the award's
    // target, so 208 reads "Buy 2 animals."
    vx::test::CScopedStrings m_Strings{{{102, u"Star Saver"}, {202, u"Earn %d stars."}, {108, u"Big Herd"},
                                        {208, u"Buy %d animals."}}};
    // Has to come before the player: awards are read from the catalogue when they are constructed,
    // and a profile created without one would have none.
    CScopedAwardsCatalogue m_Catalogue{AwardsXml(Specs())};
    CScopedPlayer m_Player;
    const vx::misc::CPtr<CWindow> m_Window = new CWindow();
    int m_Obtained = 0;
    // Item and slot of each AwardsWindowItem event, in the order raised.
    std::vector<std::pair<CAwardWidget*, int>> m_Presented;
};

TEST_F(AwardsUiTest, AwardsCompletedTogetherPopUpInTurnEachOnceItsPredecessorHasGone)
{
    // Targets are 1 and 2, so both awards complete at once and wait in the order in which they
    // were credited.
    Awards().AddProgress("award3", 1);
    Awards().AddProgress("award8", 2);
    ASSERT_EQ(Awards().GetWaiting().size(), 2u);

    // Moves the first waiting award into a pop-up and raises AwardObtained; the list is one
    // shorter afterwards.
    Awards().ShowPendingMessage(m_Window.Get());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->GetAward().m_Id, "award3");
    EXPECT_EQ(m_Obtained, 1);
    // The window shows one pop-up: the second award keeps waiting, frame after frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(*m_Window, 10);
        Awards().ShowPendingMessage(m_Window.Get());
    }
    EXPECT_EQ(Awards().GetWaiting().size(), 1u);
    EXPECT_EQ(Popup()->GetAward().m_Id, "award3");
    EXPECT_EQ(m_Obtained, 1);

    // A pop-up lives for a fade in, a hold and a fade out as long as the fade in. The extra 50 ms
    // cover the frames in which one phase hands over to the next.
    Run(CAwardMessage::AppearTime + CAwardMessage::HoldTime + CAwardMessage::AppearTime + 50);
    EXPECT_EQ(m_Window->m_AwardMessage, nullptr);
    // The next pop-up does not open by itself when the first has gone; it takes another call.
    Awards().ShowPendingMessage(m_Window.Get());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->GetAward().m_Id, "award8");
    EXPECT_TRUE(Awards().GetWaiting().empty());
    EXPECT_EQ(m_Obtained, 2);
}

TEST_F(AwardsUiTest, APopupFadesInHoldsOnTheGameClockAndLeavesWithACopyOfItsAward)
{
    Awards().AddProgress("award8", 2);
    Awards().ShowPendingMessage(m_Window.Get());
    CAwardMessage* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Empties the list while the pop-up is open, so the checks that follow depend on the pop-up's
    // own copy of the award.
    Awards().ClearWaiting();
    EXPECT_EQ(Label(*popup, "name"), u"Big Herd");
    EXPECT_EQ(Label(*popup, "desc"), u"Buy 2 animals.");
    const auto* image = dynamic_cast<vx::gui::CImageWidget*>(popup->FindChild(vx::IdString("image"), true).Get());
    ASSERT_NE(image, nullptr);
    // Centred across the window, 30 units below its top.
    EXPECT_FLOAT_EQ(popup->GetPosition().X, (2732.0f - popup->GetSize().X) * 0.5f);
    EXPECT_FLOAT_EQ(popup->GetPosition().Y, 30.0f);

    // Stops 100 ms short of the fade's end, so the effect must still be there; the 150 ms after
    // that carry it 50 ms past the end.
    Run(CAwardMessage::AppearTime - 100);
    EXPECT_FALSE(popup->m_Effects.empty()) << "still appearing";
    Run(150);
    EXPECT_TRUE(popup->m_Effects.empty());
    EXPECT_FALSE(Hidden(popup));
    // The hold runs on "game": while that clock stands, the pop-up stays.
    m_Game->Pause();
    // Twice the hold passes in frames while "game" is paused, and the pop-up neither leaves nor
    // starts an effect.
    Run(2 * CAwardMessage::HoldTime);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->m_Effects.empty());
    m_Game->Resume();
    Run(CAwardMessage::HoldTime + 20);
    // The pop-up stops counting as shown when its fade out begins, but the window still holds it,
    // which is why it can be asked for its award here.
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->m_Effects.empty()) << "leaving";
    EXPECT_EQ(popup->GetAward().m_Id, "award8") << "its own copy";
    // Once the fade out is over the window has let go of the pop-up, so it must not be used after
    // this.
    Run(CAwardMessage::AppearTime + 20);
    EXPECT_EQ(m_Window->m_AwardMessage, nullptr);
}

// award8 is announced while award3 still waits. The click also drops award3 from the list, so no
// pop-up follows for it.
TEST_F(AwardsUiTest, AClickOnThePopupOpensTheWindowAtItsAwardAndEmptiesTheWaitingList)
{
    Awards().AddProgress("award8", 2);
    Awards().AddProgress("award3", 1);
    Awards().ShowPendingMessage(m_Window.Get());
    CAwardMessage* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Run(CAwardMessage::AppearTime + 20);
    EXPECT_TRUE(popup->OnMouseUp({10, 10}, 0, 0, false));
    EXPECT_TRUE(Awards().GetWaiting().empty());
    CAwardsWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // With three awards to a page, award8 is on page (8 - 1) / 3 + 1 = 3, in slot (8 - 1) % 3 = 1.
    EXPECT_EQ(window->GetPage(), 3);
    ASSERT_EQ(m_Presented.size(), 1u);
    EXPECT_EQ(m_Presented[0].first, window->GetItem(1));
    EXPECT_EQ(m_Presented[0].second, 1);
}

// Open looks for the first complete award not yet shown, OpenAtAward goes by the number it is
// given. When neither leads to an award, as with none complete or with the numbers 0 and 16, the
// window starts on page 1 and presents no item.
TEST_F(AwardsUiTest, TheWindowOpensAtTheFirstCompleteUnshownAwardOrOnPageOne)
{
    struct SCase
    {
        const char* m_What;
        int m_Complete; // 0: none
        int m_Number;   // for OpenAtAward; 0 opens at the first complete unshown award
        int m_Page;
        int m_Slot; // -1: nothing raised
    };
    for (const SCase& c : {SCase{"award8 complete", 8, 0, 3, 1}, SCase{"none complete", 0, 0, 1, -1},
                           SCase{"at award 15", 0, 15, 5, 2}, SCase{"at number 0", 0, -100, 1, -1},
                           SCase{"at number 16", 0, 16, 1, -1}})
    {
        SCOPED_TRACE(c.m_What);
        m_Presented.clear();
        // Written straight to the progress, which bypasses AddProgress and so leaves the waiting
        // list empty.
        if (c.m_Complete)
            Award(c.m_Complete).m_Progress = Award(c.m_Complete).m_Target;
        CAward at;
        // In the table 0 already selects Open, so -100 stands for an award whose number really is
        // 0.
        at.m_Number = c.m_Number == -100 ? 0 : c.m_Number;
        const vx::misc::CPtr<CAwardsWindow> window =
            c.m_Number == 0 ? CAwardsWindow::Open(*m_Window) : CAwardsWindow::OpenAtAward(*m_Window, at);
        EXPECT_EQ(window->GetPage(), c.m_Page);
        if (c.m_Slot < 0)
            EXPECT_TRUE(m_Presented.empty());
        else
        {
            ASSERT_EQ(m_Presented.size(), 1u);
            EXPECT_EQ(m_Presented[0].first, window->GetItem(c.m_Slot));
            EXPECT_EQ(m_Presented[0].second, c.m_Slot);
        }
        // The first award of page p is 3p - 2: award7 on page 3, award13 on page 5.
        EXPECT_EQ(window->GetItem(0)->GetAwardId(), "award" + std::to_string(3 * c.m_Page - 2));
        // The window is closed and given 700 ms of frames before the next case opens another on
        // the same parent.
        window->Dismiss();
        Run(700);
        // Otherwise award8 would stay complete and draw the next Open to page 3 instead of page 1.
        if (c.m_Complete)
            Award(c.m_Complete).m_Progress = 0;
    }
}

// Fifteen awards at three to a page make five pages, so four presses lead from the first to the
// last. At either end the button that would lead further is disabled.
TEST_F(AwardsUiTest, ThePageButtonsWalkTheFivePages)
{
    const vx::misc::CPtr<CAwardsWindow> window = CAwardsWindow::Open(*m_Window);
    EXPECT_TRUE(Disabled(Button(*window, "left_button")));
    EXPECT_FALSE(Disabled(Button(*window, "right_button")));
    for (int press = 0; press < 4; ++press)
        Button(*window, "right_button")->Press();
    EXPECT_EQ(window->GetPage(), 5);
    EXPECT_TRUE(Disabled(Button(*window, "right_button")));
    EXPECT_FALSE(Disabled(Button(*window, "left_button")));
    EXPECT_EQ(window->GetItem(2)->GetAwardId(), "award15");
    // The button is disabled by now, so this press must not go beyond the last page.
    Button(*window, "right_button")->Press();
    EXPECT_EQ(window->GetPage(), 5);
    Button(*window, "left_button")->Press();
    EXPECT_EQ(window->GetPage(), 4);
    EXPECT_EQ(window->GetItem(0)->GetAwardId(), "award10");
}

TEST_F(AwardsUiTest, AnItemShowsItsProgressAndPaysItsPrizeOnce)
{
    // Both awards are on page 1: award2 in slot 1 is short of its target of 10, award3 in slot 2
    // has reached its target of 1.
    Award(2).m_Progress = 4;
    Award(3).m_Progress = 1;
    const vx::misc::CPtr<CAwardsWindow> window = CAwardsWindow::Open(*m_Window);
    // Counts complete awards, here only award3; the 4 of award2 adds nothing.
    EXPECT_EQ(Label(*window, "awards_text"), u"1 / 15");
    EXPECT_EQ(Label(*window, "tokens_text"), u"0");
    CAwardWidget& open = *window->GetItem(1);
    EXPECT_EQ(Label(open, "progress_label"), u"4 / 10");
    EXPECT_EQ(Label(open, "name"), u"Star Saver");
    EXPECT_EQ(Label(open, "desc"), u"Earn 10 stars.");
    const auto* progress = dynamic_cast<vx::gui::CImageWidget*>(open.FindChild(vx::IdString("progress"), true).Get());
    ASSERT_NE(progress, nullptr);
    vx::gui::CButtonWidget* openGet = Button(open, "get");
    ASSERT_NE(openGet, nullptr);
    EXPECT_TRUE(Disabled(openGet));
    EXPECT_FALSE(Hidden(openGet));
    EXPECT_EQ(openGet->GetLabel()->GetText(), u"+3");
    EXPECT_TRUE(Hidden(open.FindChild(vx::IdString("glow_effect"), true).Get()));
    // A press on a disabled button's widget pays nothing all the same.
    open.OnEvent("pressed", openGet);
    // The event went straight to the item, past the disabled button, so the item itself has to
    // check that the award is complete.
    EXPECT_EQ(CProfileManager::Instance().GetCurrentProfile()->GetShop().GetMoney().GetTokens(), 0);

    CAwardWidget& done = *window->GetItem(2);
    EXPECT_TRUE(done.CanCollect());
    EXPECT_FALSE(Hidden(done.FindChild(vx::IdString("glow_effect"), true).Get()));
    vx::gui::CButtonWidget* get = Button(done, "get");
    ASSERT_NE(get, nullptr);
    EXPECT_FALSE(Disabled(get));
    // Press pays the prize, and the event sent after it repeats the press on the same button. The
    // balance must be 3, not 6.
    get->Press();
    done.OnEvent("pressed", get);
    EXPECT_EQ(CProfileManager::Instance().GetCurrentProfile()->GetShop().GetMoney().GetTokens(), 3);
    EXPECT_TRUE(Award(3).m_TokensCollected);
    // Collecting also marks the award as shown, so the window no longer opens at it and
    // FindCompleteUnshown returns null below.
    EXPECT_TRUE(Award(3).m_Shown);
    EXPECT_TRUE(Hidden(get));
    EXPECT_EQ(Label(*window, "tokens_text"), u"3") << "synced";
    EXPECT_EQ(Awards().FindCompleteUnshown(), nullptr);
    // Fills the item again from the award, which shows that the hidden button follows from the
    // stored m_TokensCollected and not just from the click.
    done.Refresh();
    EXPECT_TRUE(Hidden(Button(done, "get")));
    EXPECT_FALSE(done.CanCollect());
}

} // namespace
} // namespace game::test
