#pragma once

#include "Common/UI/LayoutWidget.h"

#include "vx/core/Vector2.h"

namespace game
{

class CDialogue;

// The dialogue bubble of a game window, loaded from the template "dialogue". A dialogue that starts with its
// triggers reached in the bubble's window is shown in it.
class CDialogueWidget : public CLayoutWidget
{
public:
    CDialogueWidget();
    ~CDialogueWidget() override;

    // The bubble of a window of that size: the window's size, hidden and disabled.
    static vx::misc::CPtr<vx::gui::CWidget> MakeOverlay(const vx::core::CVector2& windowSize);

    // Shows and starts the dialogue.
    void SetDialogue(CDialogue* dialogue)
    {
        m_Dialogue = dialogue;
        Show(false);
    }

    // The shown dialogue is done with: for now the bubble only hides.
    void CompleteAndHide() { SetFlags(FlagHidden | FlagDisabled); }

    CDialogue* m_Dialogue = nullptr; // not owned

private:
    void OnDialogueStarted(CDialogue* dialogue);
};

} // namespace game
