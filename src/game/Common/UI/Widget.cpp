/*
 * Provides the plain game container and small helpers that other widgets share for reading number
 * pairs, switching visibility and laying out a box at once.
 */
#include "Common/UI/Widget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/LayoutBox.h"

namespace game
{

CWidget::CWidget() : vx::gui::CWidget(vx::IdString(), 0, 0, AnchorLeft | AnchorTop) {}

void CWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    // Arranged after the base has loaded, because the layout box and its contents come from that
    // load.
    ArrangeWholeBox(*this);
}

void CWidget::ForwardEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (m_Parent)
        m_Parent->OnEvent(name, sender);
}

void ReadFloatPair(const vx::core::CSettingsGroup& group, const vx::IdString& key, vx::core::CVector2& out)
{
    // An absent attribute leaves out untouched, so the caller's default survives.
    if (group.FindAttribute(key))
    {
        const auto pair = group.GetFloatVector(key);
        out = {pair[0], pair[1]};
    }
}

void SetHidden(vx::gui::CBaseWidget& widget, bool hidden)
{
    if (hidden)
        widget.SetFlags(vx::gui::CBaseWidget::FlagHidden);
    else
        widget.ClearFlags(vx::gui::CBaseWidget::FlagHidden);
}

void ArrangeWholeBox(vx::gui::CBaseWidget& widget)
{
    // A widget without a layout box is left as it is.
    if (const vx::gui::CBaseWidget::LayoutBoxPtr box = widget.m_LayoutBox)
    {
        box->ArrangeAll();
        box->DoArrange(0.0f, 0.0f, true, true);
    }
}

} // namespace game
