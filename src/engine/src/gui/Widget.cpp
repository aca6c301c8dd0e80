/*
 * Gives widgets their place in a tree: positions are summed, and focus requests and events passed,
 * from child to parent, until something up the chain, such as a window, handles the step
 * differently. Event masks are gathered the other way, from the whole subtree. A changed layer is
 * reported to the parent, and a resized parent moves or stretches the widget by its anchors.
 */
#include "vx/gui/Widget.h"

#include "vx/core/SettingsGroup.h"

namespace vx::gui
{
namespace
{

const IdString s_LayerKey("layer");

// One axis of the anchor rules: the position and extent in a parent that went from oldParent to parent.
void Anchor(bool nearSide, bool farSide, float parent, float oldParent, float& position, float& extent)
{
    // With a parent growing from 100 to 150, position 10 and extent 20, the far margin is 70. Both
    // sides anchored give extent 70; the far side alone gives position 60; the near side alone
    // changes nothing; neither scales them to 15 and 30.
    const float farMargin = oldParent - (position + extent);
    if (nearSide && farSide)
    {
        extent = parent - farMargin - position;
    }
    else if (farSide)
    {
        position = parent - farMargin - extent;
    }
    else if (!nearSide)
    {
        // From an empty parent there is no proportion to keep.
        const float k = oldParent != 0.0f ? parent / oldParent : 1.0f;
        position *= k;
        extent *= k;
    }
}

} // namespace

CWidget::CWidget(const IdString& id, uint32_t layer, uint32_t eventMask, uint32_t anchors)
    : CBaseWidget(id), m_Layer(layer), m_EventMask(eventMask), m_Anchors(anchors)
{
}

CWidget::CWidget(const CWidget& other)
    : CBaseWidget(other), m_Layer(other.m_Layer), m_EventMask(other.m_EventMask), m_Anchors(other.m_Anchors)
{
}

// With acrossWindows false the sum starts at the widget's own window, which answers with zero.
core::CVector2 CWidget::GetAbsolutePosition(bool acrossWindows) const
{
    if (!m_Parent)
        return m_Position;
    const core::CVector2 parent = m_Parent->GetAbsolutePosition(acrossWindows);
    return {parent.X + m_Position.X, parent.Y + m_Position.Y};
}

void CWidget::SetFocus(CWidget* widget)
{
    if (m_Parent)
        m_Parent->SetFocus(widget);
}

void CWidget::OnEvent(std::string_view name, CWidget* sender)
{
    if (m_Parent)
        m_Parent->OnEvent(name, sender);
}

void CWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    CBaseWidget::LoadFromXml(group, templates);
    int32_t layer = static_cast<int32_t>(m_Layer);
    // A negative number wraps to a very high layer, -1 becoming 4294967295.
    if (group.ReadInt(s_LayerKey, layer))
        SetLayer(static_cast<uint32_t>(layer));
}

void CWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    if (!m_Parent)
        return;
    // The parent must have its new size by now; only the old one is passed in.
    const core::CVector2 parent = m_Parent->GetSize();
    core::CVector2 position = m_Position;
    core::CVector2 size = GetSize();
    Anchor(m_Anchors & AnchorLeft, m_Anchors & AnchorRight, parent.X, oldParentWidth, position.X, size.X);
    Anchor(m_Anchors & AnchorTop, m_Anchors & AnchorBottom, parent.Y, oldParentHeight, position.Y, size.Y);
    if (!(position == m_Position))
        SetPosition(position.X, position.Y);
    if (!(size == GetSize()))
        SetSize(size.X, size.Y);
}

void CWidget::SetLayer(uint32_t layer)
{
    if (layer == m_Layer)
        return;
    m_Layer = layer;
    if (m_Parent)
        m_Parent->OnChildLayerChanged(this);
}

void CWidget::RaiseEvent(std::string_view name)
{
    if (m_Parent)
        m_Parent->OnEvent(name, this);
}

uint32_t CWidget::GetSubtreeEventMask() const
{
    uint32_t mask = m_EventMask;
    for (const misc::CPtr<CWidget>& child : m_Children)
        mask |= child->GetSubtreeEventMask();
    return mask;
}

} // namespace vx::gui
