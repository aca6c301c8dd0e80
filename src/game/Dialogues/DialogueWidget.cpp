#include "Dialogues/DialogueWidget.h"

#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"

#include "vx/misc/Assert.h"

namespace game
{
namespace
{

const vx::IdString s_Template("dialogue");

} // namespace

CDialogueWidget::CDialogueWidget()
{
    CGameEvents::Instance().DialogueStarted.Subscribe(this,
                                                      [this](CDialogue* dialogue) { OnDialogueStarted(dialogue); });
    m_OnHidden.Subscribe(this,
                         [this](CLayoutWidget*)
                         {
                             ClearFlags(FlagDisabled);
                             m_Dialogue.reset();
                         });
}

CDialogueWidget::~CDialogueWidget()
{
    m_OnHidden.Unsubscribe(this);
    CGameEvents::Instance().UnsubscribeAll(this);
}

vx::misc::CPtr<vx::gui::CWidget> CDialogueWidget::MakeOverlay(const vx::core::CVector2& windowSize)
{
    const vx::misc::CPtr<CDialogueWidget> dialogue = new CDialogueWidget();
    dialogue->LoadFromTemplate(s_Template);
    dialogue->SetSize(windowSize.X, windowSize.Y);
    dialogue->SetFlags(FlagHidden | FlagDisabled);
    return dialogue;
}

void CDialogueWidget::SetDialogue(CDialogue* dialogue)
{
    VX_ASSERT_MSG(dialogue, u"(_dialogue) && \"Dialogue can't be null.\"");
    if (!dialogue)
        return;
    m_Dialogue = dialogue->weak_from_this();
    Show(false);
}

void CDialogueWidget::Advance()
{
    CDialogue* dialogue = GetDialogue();
    if (!dialogue || dialogue->IsCompleted())
        return;
    if (!dialogue->NextPhrase())
        Hide(false);
}

void CDialogueWidget::CompleteAndHide()
{
    CDialogue* dialogue = GetDialogue();
    if (!dialogue || dialogue->IsCompleted())
        return;
    dialogue->Complete();
    Hide(false);
}

bool CDialogueWidget::TakesPointer() const
{
    const CDialogue* dialogue = GetDialogue();
    return !(m_Flags & FlagHidden) && dialogue && dialogue->AreTriggersMet();
}

bool CDialogueWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    return TakesPointer() || CLayoutWidget::OnMouseMove(point, modifiers, listener);
}

bool CDialogueWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return TakesPointer() || CLayoutWidget::OnMouseDown(point, button, modifiers, listener);
}

bool CDialogueWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (!TakesPointer())
        return CLayoutWidget::OnMouseUp(point, button, modifiers, listener);
    Advance();
    return true;
}

void CDialogueWidget::OnDialogueStarted(CDialogue* dialogue)
{
    if (dialogue && dialogue->AreTriggersMet() && m_Parent && m_Parent->GetId().Equals(dialogue->GetWindowId()))
        SetDialogue(dialogue);
}

} // namespace game
