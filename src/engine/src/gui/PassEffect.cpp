/*
 * Brackets a widget's drawing with a render control: its pass begins before the widget renders and
 * ends after it. Without a control both hooks do nothing.
 */
#include "vx/gui/PassEffect.h"

#include "vx/graphics/effects/RenderPipelineControl.h"

namespace vx::gui
{

CPassEffect::CPassEffect(std::unique_ptr<graphics::CRenderPipelineControl> control)
    : m_Control(std::move(control))
{
}

// Clones the control, so the copy and the source run their passes on separate objects.
CPassEffect::CPassEffect(const CPassEffect& other)
    : CEffect(other), m_Control(other.m_Control ? other.m_Control->Clone() : nullptr)
{
}

CPassEffect::~CPassEffect() = default;

void CPassEffect::BeforeRender(CBaseWidget& /*widget*/, graphics::CRenderer& renderer)
{
    if (m_Control)
        m_Control->Begin(renderer);
}

void CPassEffect::AfterRender(CBaseWidget& /*widget*/, graphics::CRenderer& renderer)
{
    if (m_Control)
        m_Control->End(renderer);
}

} // namespace vx::gui
