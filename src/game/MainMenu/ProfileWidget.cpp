/*
 * Builds one list row from its layout template and switches it between two looks, a button for
 * each state. Create finds the template and has LoadFromXml look up both buttons and put the
 * profile's name on them. SetState then shows one button, hides the other and sends the change
 * event on through the base class; a press on either button comes back through OnEvent into
 * SetState. The row holds a plain pointer to its profile, so the profile has to outlive the row.
 */
#include "MainMenu/ProfileWidget.h"

#include "Awards/AwardWidget.h"
#include "profiles/Profile.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_NoneId("none");
const vx::IdString s_SelectedId("selected");

vx::gui::CButtonWidget* FindButton(const vx::gui::CWidget& row, const vx::IdString& id)
{
    const vx::misc::CPtr<vx::gui::CWidget> w = row.FindChild(id, true);
    VX_ASSERT_MSG(w, u"w");
    auto* const button = dynamic_cast<vx::gui::CButtonWidget*>(w.Get());
    VX_ASSERT_MSG(!w || button, u"dynamic_cast<vx::gui::CButtonWidget*>(w.get())");
    return button;
}

} // namespace

const vx::IdString CProfileWidget::TemplateId("profile_widget");

vx::misc::CPtr<CProfileWidget> CProfileWidget::Create(CProfile& profile)
{
    const vx::gui::CGuiFactory::SAsset* asset =
        vx::gui::GetGuiFactory() ? g_GuiFactory->FindAssetWithElement(TemplateId) : nullptr;
    // Stays null without a factory, an asset, its templates or the element itself, so one error
    // path serves all four cases.
    const vx::core::CSettingsGroup* own = nullptr;
    if (asset && asset->m_Templates)
        if (const auto found = asset->m_Elements.find(TemplateId); found != asset->m_Elements.end())
            own = found->second;
    if (!own)
    {
        VX_LOG("gui", vx::misc::LogError, "The profile row's template '%s' is missing", TemplateId.CStr());
        return nullptr;
    }
    const vx::misc::CPtr<CProfileWidget> row(new CProfileWidget(profile));
    row->LoadFromXml(*own, *asset->m_Templates);
    return row;
}

void CProfileWidget::LoadFromXml(const vx::core::CSettingsGroup& group,
                                 const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    m_None = FindButton(*this, s_NoneId);
    m_Selected = FindButton(*this, s_SelectedId);
    const std::u16string name(m_Profile->GetName().Text());
    for (vx::gui::CButtonWidget* button : {m_None, m_Selected})
    {
        if (!button)
            continue;
        SetButtonEnabled(*button, true);
        if (const vx::misc::CPtr<vx::gui::CLabelWidget>& label = button->GetLabel())
            label->SetText(name);
    }
}

void CProfileWidget::ShowButton(vx::gui::CButtonWidget* button, bool shown)
{
    if (!button)
        return;
    // Both flags change together, so the button that is not shown is disabled as well as hidden.
    if (shown)
        button->ClearFlags(FlagHidden | FlagDisabled);
    else
        button->SetFlags(FlagHidden | FlagDisabled);
}

void CProfileWidget::SetState(int state)
{
    m_State = state;
    ShowButton(m_None, state != 1);
    ShowButton(m_Selected, state == 1);
    // Sent even when the state is the same as before, so pressing a selected row still reaches the
    // window.
    vx::gui::CWidget::OnEvent(EventStateChanged, this);
}

void CProfileWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // The sender is tested for null first: a button missing from the template is null too and
    // would otherwise match it.
    if (name == vx::gui::CPushBehaviour::EventPressed && sender && (sender == m_None || sender == m_Selected))
    {
        SetState(1);
        return;
    }
    vx::gui::CWidget::OnEvent(name, sender);
}

} // namespace game
