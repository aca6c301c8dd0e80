#pragma once

#include "Common/UI/Window.h"
#include "profiles/Profile.h"

#include <array>
#include <functional>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
class CEditWidget;
class CLabelWidget;
} // namespace vx::gui

namespace game
{

// The dialog "edit_profile_dialog" that names a new profile or renames one: the field "edit" takes letters
// and digits of any script and '-', "ok_button" stores the name unless another profile has it in any
// letter case (then string 1184 says so and the dialog stays), "cancel_button" and Escape leave without
// storing. A stored name is saved with every profile, a new profile becomes the current one, and the OK
// callback runs; a dialog left any other way calls nothing back.
class CEditProfileDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static constexpr std::string_view EventProfilesModified = "profiles_modified";
    static constexpr int32_t DuplicateNameMessage = 1184;

    // A letter or digit of any script, '-' or a line feed.
    static bool IsNameCharacter(char16_t character);
    // The name a text is stored as: control characters dropped, '$' made 'S', cut to the 14 units of a
    // name without splitting a surrogate pair.
    static CProfile::Name StoredName(std::u16string_view text);

    // For a new profile: the field empty, OK disabled until it holds a character.
    CEditProfileDialog();
    // For renaming the profile: the field holds its name.
    explicit CEditProfileDialog(CProfile& profile);

    // Replaces the callback run after a name was stored.
    CEditProfileDialog& SetOnOk(std::function<void()> onOk);

    // "pressed" from "ok_button" stores the name, from anything else leaves; "text_changed" of the field
    // enables OK exactly while it holds text.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Enter presses OK, or goes to the duplicate-name message while it is up; on an empty field it is not
    // handled.
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    // The base opening, centred on the parent, then the show effect.
    void Open() override;
    // As the cancel button.
    void Dismiss() override;
    // The layout, its buttons, message and field, the filter, the starting text and the focus.
    void Setup() override;

    vx::gui::CEditWidget* GetEdit() const { return m_Edit; }
    vx::gui::CButtonWidget* GetOkButton() const { return m_Buttons[0]; }

private:
    void OnOk();
    void Leave();
    // Another profile than the edited one whose name lowers to the same text.
    bool IsNameTaken(const CProfile::Name& name) const;

    std::function<void()> m_OnOk;
    std::array<vx::gui::CButtonWidget*, 2> m_Buttons{}; // "ok_button", "cancel_button"; the layout's
    vx::gui::CLabelWidget* m_Message = nullptr;         // the layout's
    bool m_IsRename = false;
    CProfile* m_Profile = nullptr;          // the profile manager's; for a new name, the one made on OK
    vx::gui::CEditWidget* m_Edit = nullptr; // the layout's
    bool m_Leaving = false;
};

} // namespace game
