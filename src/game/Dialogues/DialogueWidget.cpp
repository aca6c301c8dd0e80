#include "Dialogues/DialogueWidget.h"

#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"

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
}

CDialogueWidget::~CDialogueWidget()
{
    CGameEvents::Instance().DialogueStarted.Unsubscribe(this);
}

vx::misc::CPtr<vx::gui::CWidget> CDialogueWidget::MakeOverlay(const vx::core::CVector2& windowSize)
{
    const vx::misc::CPtr<CDialogueWidget> dialogue = new CDialogueWidget();
    dialogue->LoadFromTemplate(s_Template);
    dialogue->SetSize(windowSize.X, windowSize.Y);
    dialogue->SetFlags(FlagHidden | FlagDisabled);
    return dialogue;
}

void CDialogueWidget::OnDialogueStarted(CDialogue* dialogue)
{
    if (dialogue && dialogue->m_TriggersReached && m_Parent && m_Parent->GetId().Equals(dialogue->m_WindowId))
        SetDialogue(dialogue);
}

} // namespace game
