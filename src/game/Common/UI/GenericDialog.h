#pragma once

#include "Common/UI/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
class CLabelWidget;
} // namespace vx::gui

namespace game
{

// The game's message box: a message from the string table and one of three button sets. A press closes it
// with the hide effect and then calls the callback of that button: OK and Yes accept, Cancel and No
// decline. Enter presses OK; Escape drops it at once without a callback. Its layout is
// "generic_dialog_without_title" of the Gui "gui".
class CGenericDialog : public CWindow
{
public:
    enum Mode : int
    {
        ModeOk = 0,
        ModeOkCancel = 1,
        ModeYesNo = 2,
    };
    // The order of m_Buttons.
    enum Button : size_t
    {
        ButtonOk,
        ButtonCancel,
        ButtonYes,
        ButtonNo,
        ButtonCount,
    };
    using Callback = std::function<void()>;

    static vx::misc::CPtr<CGenericDialog> Create(int mode);
    // Loads the layout with the buttons of the mode; an unknown mode counts as ModeOk.
    explicit CGenericDialog(int mode);

    // "pressed", from any sender, closes the dialog with its effect, then calls the sender's callback.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Enter presses OK, even where OK is not shown: then nothing is called.
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    // Opens centred on the parent with the appear effect.
    void Open() override;
    // Closes with the effect and calls nothing.
    void DismissAndDisable(vx::gui::CBaseWidget* widget) override;
    // The layout and its parts with the message set last, a lone OK centred; no tutorial overlay, no
    // dialogue bubble. The developer's layout reload builds the dialog again this way.
    void Setup() override;

    // String 0 empties the message.
    CGenericDialog& SetMessage(int32_t stringId);
    CGenericDialog& SetOnAccept(Callback callback);
    CGenericDialog& SetOnDecline(Callback callback);

    // The callback of the button of the sender's id; nothing for null or another id.
    void OnButton(const vx::gui::CWidget* sender);

    int m_Mode;
    Callback m_OnAccept;
    Callback m_OnDecline;
    // The buttons of the mode; those of the other modes leave at the first update and stay null here.
    std::array<vx::gui::CButtonWidget*, ButtonCount> m_Buttons{};
    vx::gui::CLabelWidget* m_Message = nullptr; // the layout's
    int32_t m_MessageId = 0;                    // the string it shows

private:
    void ShowMessage();
};

} // namespace game
