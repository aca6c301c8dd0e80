#pragma once

#include "Common/UI/LayoutWidget.h"

namespace game
{

class CDialogue;

// The dialogue bubble of a game window, loaded from the template "dialogue".
class CDialogueWidget : public CLayoutWidget
{
public:
    // Shows and starts the dialogue.
    void SetDialogue(CDialogue* dialogue)
    {
        m_Dialogue = dialogue;
        Show(false);
    }

    CDialogue* m_Dialogue = nullptr; // not owned
};

} // namespace game
