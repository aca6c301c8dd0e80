#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialogueWidget.h"

#include "support/ScopedTimeSystem.h"

#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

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
    bubble->SetFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
    if (c.m_Attached)
        window->AddChild(bubble);

    CDialogue dialogue;
    dialogue.m_WindowId = vx::IdString(c.m_WindowId);
    dialogue.m_TriggersReached = c.m_TriggersReached;
    CGameEvents::Instance().DialogueStarted.Raise(&dialogue);

    EXPECT_EQ(bubble->m_Dialogue, c.m_Shown ? &dialogue : nullptr);
    EXPECT_EQ(!(bubble->m_Flags & vx::gui::CBaseWidget::FlagHidden), c.m_Shown);
}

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
    window->AddChild(vx::misc::CPtr<vx::gui::CWidget>(new CDialogueWidget()));
    window->RemoveAllChildren();

    CDialogue dialogue;
    dialogue.m_WindowId = vx::IdString("W");
    dialogue.m_TriggersReached = true;
    CGameEvents::Instance().DialogueStarted.Raise(&dialogue);
    EXPECT_EQ(window->m_Children.size(), 0u);
}

} // namespace
} // namespace game::test
