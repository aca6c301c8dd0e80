/*
 * Drives the dialogue bubble through the process-wide event hub. A dialogue built from XML text
 * has its trigger fired, the hub announces it, and a bubble inside the matching window shows it.
 * Clicks then step through the phrases, and passing the last one raises the finished event, which
 * the fixture counts. Since the hub outlives each test, bubbles and fixtures have to take their
 * subscriptions away when they go.
 */
#include "Core/Events/GameEvent.h"
#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialogueWidget.h"

#include "GameWidgetKinds.h"

#include "support/ScopedTimeSystem.h"
#include "support/gui/GuiXml.h"

#include "vx/core/Settings.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::test
{
namespace
{

// A dialogue of the window, with one trigger (the command "start") and the phrases.
std::shared_ptr<CDialogue> MakeDialogue(const char* windowId, int phrases, const std::string& phraseXml = {})
{
    // The numbered phrases come first, then the given XML: a count of 2 gives two identical
    // phrases, while 0 with XML gives just the caller's own.
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<d id=\"D\" window_id=\"") +
                       windowId + "\"><triggers><custom_command id=\"start\"/></triggers><phrases>";
    for (int i = 0; i < phrases; ++i)
        text += "<p text_id=\"1\"/>";
    text += phraseXml + "</phrases></d>";
    vx::core::CSettings settings;
    EXPECT_TRUE(settings.LoadXmlText(text.data(), text.size(), vx::CPathString(u"dialogue")));
    auto dialogue = std::make_shared<CDialogue>();
    // Load takes the <d> element, the first child of the parsed text. The settings end with this
    // function, so the dialogue has to live on what Load took from them.
    dialogue->Load(settings.FirstChild());
    return dialogue;
}

void Start(CDialogue& dialogue)
{
    // The command matches the dialogue's one trigger. With all triggers met the dialogue announces
    // itself on the hub, which is why the click tests need no raise of their own.
    dialogue.CheckTriggers(CGameEvent(vx::IdString("start")), {});
}

struct SStartCase
{
    const char* m_Name;
    const char* m_WindowId; // the dialogue's window
    bool m_TriggersReached;
    bool m_Attached; // the bubble is a child of the window "W"
    bool m_Shown;
};

class DialogueBubble : public testing::TestWithParam<SStartCase>
{
protected:
    vx::test::CScopedTimeSystem m_Time;
};

TEST_P(DialogueBubble, ADialogueStartsOnlyInTheBubbleOfItsOwnWindowWithItsTriggersReached)
{
    const SStartCase& c = GetParam();
    const vx::misc::CPtr<vx::gui::CWidget> window = new vx::gui::CWidget(vx::IdString("W"));
    const vx::misc::CPtr<CDialogueWidget> bubble = new CDialogueWidget();
    // Starts hidden, so a visible bubble afterwards proves that the start cleared the flag.
    bubble->SetFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
    if (c.m_Attached)
        window->AddChild(bubble);

    const std::shared_ptr<CDialogue> dialogue = MakeDialogue(c.m_WindowId, 1);
    if (c.m_TriggersReached)
        Start(*dialogue);
    // Raised by hand so that the pending case reaches the bubble as well: an announced dialogue
    // whose triggers are not met must still be refused.
    CGameEvents::Instance().DialogueStarted.Raise(dialogue.get());

    EXPECT_EQ(bubble->GetDialogue(), c.m_Shown ? dialogue.get() : nullptr);
    EXPECT_EQ(!(bubble->m_Flags & vx::gui::CBaseWidget::FlagHidden), c.m_Shown);
}

// The first row meets all conditions and each other row breaks exactly one. The row names become
// part of the test names, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, DialogueBubble,
    testing::Values(SStartCase{"OwnWindow", "W", true, true, true},
                    SStartCase{"OtherWindow", "X", true, true, false},
                    SStartCase{"TriggersPending", "W", false, true, false},
                    SStartCase{"NoWindow", "W", true, false, false}),
    [](const testing::TestParamInfo<SStartCase>& info) { return std::string(info.param.m_Name); });

TEST(DialogueBubbleLifetime, ABubbleGoneHearsNoMoreDialogues)
{
    const vx::misc::CPtr<vx::gui::CWidget> window = new vx::gui::CWidget(vx::IdString("W"));
    // The window holds the one lasting reference to this bubble, so removing the children destroys
    // it. A subscription left on the hub would make Start call into a dead widget.
    window->AddChild(vx::misc::CPtr<vx::gui::CWidget>(new CDialogueWidget()));
    window->RemoveAllChildren();

    const std::shared_ptr<CDialogue> dialogue = MakeDialogue("W", 1);
    Start(*dialogue);
    EXPECT_EQ(window->m_Children.size(), 0u);
}

// A shown bubble of window "W" and the hub's dialogue-finished count.
class DialogueBubbleClicks : public testing::Test
{
protected:
    // The parent window "W" matches the dialogues made by Shown, and the size puts the click point
    // 10, 10 inside the bubble.
    DialogueBubbleClicks()
    {
        m_Window->AddChild(m_Bubble);
        m_Bubble->SetSize(100.0f, 100.0f);
        CGameEvents::Instance().DialogueFinished.Subscribe(this, [this](CDialogue*) { ++m_Finished; });
    }
    // The counting callback captures this fixture, so it must leave the hub before the fixture is
    // gone.
    ~DialogueBubbleClicks() override { CGameEvents::Instance().UnsubscribeAll(this); }

    // The caller has to keep the returned pointer: the bubble does not keep the dialogue alive.
    std::shared_ptr<CDialogue> Shown(int phrases)
    {
        std::shared_ptr<CDialogue> dialogue = MakeDialogue("W", phrases);
        Start(*dialogue);
        return dialogue;
    }
    bool Click() { return m_Bubble->OnMouseUp({10, 10}, 0, 0, false); }

    vx::test::CScopedTimeSystem m_Time;
    const vx::misc::CPtr<vx::gui::CWidget> m_Window = new vx::gui::CWidget(vx::IdString("W"));
    const vx::misc::CPtr<CDialogueWidget> m_Bubble = new CDialogueWidget();
    int m_Finished = 0;
};

TEST_F(DialogueBubbleClicks, TheLastClickFinishesTheDialogueOnceAndLetsTheBubbleGo)
{
    // With two phrases, the first click moves to the second phrase and the second click passes the
    // end. The later Advance and CompleteAndHide must not finish it again.
    const std::shared_ptr<CDialogue> dialogue = Shown(2);
    EXPECT_TRUE(Click());
    EXPECT_EQ(m_Finished, 0);
    EXPECT_TRUE(Click());
    EXPECT_EQ(m_Finished, 1);
    EXPECT_TRUE(dialogue->IsCompleted());
    m_Bubble->Advance();
    m_Bubble->CompleteAndHide();
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(DialogueBubbleClicks, APressElsewhereAndTheFirstClickOfAnEmptyDialogueEachFinishOnce)
{
    const std::shared_ptr<CDialogue> pressed = Shown(2);
    // Completes the dialogue with phrases still unread. The repeated call finds nothing left to
    // finish, so the count stays at 1.
    m_Bubble->CompleteAndHide();
    m_Bubble->CompleteAndHide();
    EXPECT_EQ(m_Finished, 1);
    EXPECT_TRUE(pressed->IsCompleted());

    // A dialogue without phrases is still taken by the bubble and waits for a click, which brings
    // the count from 1 to 2.
    const std::shared_ptr<CDialogue> empty = Shown(0);
    EXPECT_EQ(m_Bubble->GetDialogue(), empty.get());
    Click();
    EXPECT_EQ(m_Finished, 2);
}

TEST_F(DialogueBubbleClicks, ADialogueGoneWithItsProfileIsNoLongerShownOrAdvanced)
{
    std::shared_ptr<CDialogue> dialogue = Shown(2);
    ASSERT_EQ(m_Bubble->GetDialogue(), dialogue.get());
    // Drops the last owner while the dialogue is on show. The bubble must notice this by itself:
    // the click and the completion then find no dialogue and raise nothing.
    dialogue.reset();
    EXPECT_EQ(m_Bubble->GetDialogue(), nullptr);
    Click();
    m_Bubble->CompleteAndHide();
    EXPECT_EQ(m_Finished, 0);
}

TEST_F(DialogueBubbleClicks, EachPhraseShowsInTheBubbleOfItsSideWithThePlayersNameOnce)
{
    RegisterGameWidgets();
    // Both halves use the same child ids, so a label has to be looked up within its own side.
    const char* bubble = R"(<label_widget id="phrase"/><label_widget id="actor_name"/><image_widget id="actor_image"/>)";
    const vx::test::CGuiXml xml(std::string("<layout_widget id=\"dialogue\"><layout_widget id=\"left\">") + bubble +
                                "</layout_widget><layout_widget id=\"right\">" + bubble +
                                "</layout_widget></layout_widget>");
    m_Bubble->LoadFromXml(xml.Element(), xml.Templates());
    // The provider is static and would outlast this test, so the last line takes it out again.
    CDialogueWidget::InstallPlayerName([] { return std::u16string(u"Ann"); });
    const std::shared_ptr<CDialogue> dialogue =
        MakeDialogue("W", 0, R"(<p direction="right" actor_name="Tom" text_id="Hi %name, %name!"/>)"
                             R"(<p actor_name="Ann" text_id="Plain"/>)");
    Start(*dialogue);
    const auto text = [&](const char* side, const char* label)
    {
        const vx::misc::CPtr<vx::gui::CWidget> half = m_Bubble->FindChild(vx::IdString(side), true);
        return dynamic_cast<vx::gui::CLabelWidget&>(*half->FindChild(vx::IdString(label), true)).GetText();
    };
    const auto hidden = [&](const char* side)
    { return (m_Bubble->FindChild(vx::IdString(side), true)->m_Flags & vx::gui::CBaseWidget::FlagHidden) != 0; };

    // Only the first %name is replaced and the second stays as written. The phrase without a
    // direction goes to the left half, and the click swaps which half is hidden.
    EXPECT_EQ(text("right", "phrase"), u"Hi Ann, %name!");
    EXPECT_EQ(text("right", "actor_name"), u"Tom");
    EXPECT_FALSE(hidden("right"));
    EXPECT_TRUE(hidden("left"));
    Click();
    EXPECT_EQ(text("left", "phrase"), u"Plain");
    EXPECT_FALSE(hidden("left"));
    EXPECT_TRUE(hidden("right"));
    CDialogueWidget::InstallPlayerName(nullptr);
}

} // namespace
} // namespace game::test
