/*
 * Turns the current progress into an alpha factor and two transforms multiplied into the
 * renderer's context; nothing is restored here, so the caller saves and restores both, as
 * CBaseGUIEffect does around the drawing.
 */
#include "Common/UI/ActionEffect.h"

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/BaseWidget.h"

#include <cmath>

namespace game
{
namespace
{

using vx::core::CVector2;

// from + (to - from) * progress, along the unit direction by the covered distance; no distance stays at from.
CVector2 Interpolate(const CVector2& from, const CVector2& to, float progress)
{
    const float dx = to.X - from.X;
    const float dy = to.Y - from.Y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Equal points would otherwise divide 0 by 0 and put NaN into the transform.
    if (distance == 0.0f)
        return from;
    const float covered = distance * progress;
    return {from.X + dx / distance * covered, from.Y + dy / distance * covered};
}

} // namespace

void CActionEffect::Apply(vx::gui::CBaseWidget& widget, vx::graphics::CRenderer& renderer)
{
    const float p = m_Progress;
    vx::graphics::CRenderContext& context = renderer.GetContext();

    const float alpha = m_AlphaFrom + (m_AlphaTo - m_AlphaFrom) * p;
    vx::core::CColor color = context.GetColor();
    // The cast truncates: an alpha of 0.5 gives 127.
    color *= vx::core::CColor(255, 255, 255, static_cast<int16_t>(static_cast<int>(alpha * 255.0f)));
    context.SetColor(color);

    const CVector2& size = widget.GetSize();
    const CVector2 move = Interpolate(m_MoveFrom, m_MoveTo, p);
    // Pivots are fractions of the widget's size: (0.5, 0.5) on a 200 by 100 widget is (100, 50).
    const CVector2 pivot = Interpolate({m_PivotFrom.X * size.X, m_PivotFrom.Y * size.Y},
                                       {m_PivotTo.X * size.X, m_PivotTo.Y * size.Y}, p);
    const float scale = m_ScaleFrom + (m_ScaleTo - m_ScaleFrom) * p;
    context.MultiplyTransform(vx::core::CMatrix3::Translation(move.X, move.Y));
    // The offset keeps the pivot in place: at scale 0.5 a pivot of 100 maps to 100 * 0.5 + 50 =
    // 100.
    context.MultiplyTransform(
        {scale, 0, 0, 0, scale, 0, pivot.X * (1.0f - scale), pivot.Y * (1.0f - scale), 1});
}

} // namespace game
