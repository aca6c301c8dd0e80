#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/Ptr.h"

#include <string_view>

namespace vx::gui
{
class CButtonWidget;
}

namespace game
{

class CProfile;

// One row of the profile window's list, built on the template "profile_widget": the profile's name on the
// button "none" while the row is not selected and on "selected" while it is. Pressing either selects the
// row; a change of state is told to the row's window as "on_widget_state_changed".
class CProfileWidget final : public vx::gui::CWidget
{
public:
    static const vx::IdString TemplateId;
    static constexpr std::string_view EventStateChanged = "on_widget_state_changed";

    // A row from the template; null, logged, when the template is missing.
    static vx::misc::CPtr<CProfileWidget> Create(CProfile& profile);

    explicit CProfileWidget(CProfile& profile) : m_Profile(&profile) {}

    // The base's, then both buttons enabled with the profile's name.
    void LoadFromXml(const vx::core::CSettingsGroup& group,
                     const vx::core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CProfileWidget(*this); }
    // "pressed" from "none" or "selected" selects the row; every other event goes to the parent.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // 1 shows "selected", 0 shows "none"; the window hears of it either way.
    void SetState(int state);
    int GetState() const { return m_State; }
    CProfile& GetProfile() const { return *m_Profile; }

private:
    void ShowButton(vx::gui::CButtonWidget* button, bool shown);

    CProfile* m_Profile;                          // the profile manager's
    vx::gui::CButtonWidget* m_None = nullptr;     // children
    vx::gui::CButtonWidget* m_Selected = nullptr; // children
    int m_State = 0;
};

} // namespace game
