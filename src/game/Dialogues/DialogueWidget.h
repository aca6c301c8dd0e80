#pragma once

#include "Common/UI/LayoutWidget.h"

#include "vx/core/Vector2.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CDialogue;

// The dialogue bubble of a game window, loaded from the template "dialogue". A dialogue that starts with its
// triggers reached in the bubble's window is shown in it; while it is on, the bubble takes the pointer and
// each release advances one phrase. The dialogue lives in its profile: the bubble only watches it.
class CDialogueWidget : public CLayoutWidget
{
public:
    using NameSource = std::function<std::u16string()>;

    CDialogueWidget();
    ~CDialogueWidget() override;

    // How the bubbles learn the current player's name, which replaces a phrase's "%name"; the profiles
    // install it. Without one the name is empty.
    static void InstallPlayerName(NameSource source);

    // The bubble of a window of that size: the window's size, hidden and disabled.
    static vx::misc::CPtr<vx::gui::CWidget> MakeOverlay(const vx::core::CVector2& windowSize);

    // "left" and "right", then no dialogue.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Shows the dialogue (again) at its current phrase; null is reported.
    void SetDialogue(CDialogue* dialogue);
    // The current phrase in the bubble of its side, the other bubble hidden.
    void ShowPhrase();
    // The next phrase; past the last one the dialogue is complete and the bubble fades out.
    void Advance();
    // Completes the dialogue shown and fades out (a press elsewhere ends it).
    void CompleteAndHide();
    // The dialogue shown while it lives; null otherwise.
    CDialogue* GetDialogue() const { return m_Dialogue.lock().get(); }

    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;

private:
    void OnDialogueStarted(CDialogue* dialogue);
    // Shown with a dialogue whose triggers all hold: the pointer is the bubble's.
    bool TakesPointer() const;

    std::weak_ptr<CDialogue> m_Dialogue;
    CLayoutWidget* m_Left = nullptr;
    CLayoutWidget* m_Right = nullptr;
};

} // namespace game
