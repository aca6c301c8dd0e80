/*
 * Tests a point against a four-cornered shape by checking that it lies on the same side of each
 * edge.
 */
#include "vx/gui/PointInsideQuad.h"

namespace vx::gui
{
namespace
{

// The cross product of (point - start) and (end - start).
float Side(const core::CVector2& point, const core::CVector2& start, const core::CVector2& end)
{
    return (point.X - start.X) * (end.Y - start.Y) - (point.Y - start.Y) * (end.X - start.X);
}

} // namespace

// Works for either winding, because each side's sign is compared with the bottom edge's. A point
// on an edge gives a product of 0, below 0.001, and so counts as outside.
bool IsPointInsideQuad(const core::CPoint& point, const std::array<core::CVector2, 4>& quad)
{
    const core::CVector2 p{static_cast<float>(point.m_X), static_cast<float>(point.m_Y)};
    const auto& [topLeft, topRight, bottomRight, bottomLeft] = quad;
    const float bottom = Side(p, bottomRight, bottomLeft);
    const float sides[4] = {Side(p, bottomLeft, topLeft), Side(p, topLeft, topRight),
                            Side(p, topRight, bottomRight), bottom};
    for (const float side : sides)
    {
        if (side * bottom < 0.001f)
            return false;
    }
    return true;
}

} // namespace vx::gui
