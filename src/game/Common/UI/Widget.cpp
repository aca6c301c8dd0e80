#include "Common/UI/Widget.h"

#include "vx/gui/LayoutBox.h"

namespace game
{

CWidget::CWidget() : vx::gui::CWidget(vx::IdString(), 0, 0, AnchorLeft | AnchorTop) {}

void CWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    ArrangeWholeBox(*this);
}

void CWidget::ForwardEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (m_Parent)
        m_Parent->OnEvent(name, sender);
}

void ArrangeWholeBox(vx::gui::CBaseWidget& widget)
{
    if (const vx::gui::CBaseWidget::LayoutBoxPtr box = widget.m_LayoutBox)
    {
        box->ArrangeAll();
        box->DoArrange(0.0f, 0.0f, true, true);
    }
}

} // namespace game
