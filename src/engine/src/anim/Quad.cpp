#include "vx/anim/Quad.h"

#include <cmath>

namespace vx::anim
{

using core::CVector2;

CVector2 Rotate(const CVector2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.X * c - v.Y * s, v.X * s + v.Y * c};
}

graphics::CQuad GetQuadCorners(const CQuad& quad)
{
    graphics::CQuad world;
    const float c = std::cos(quad.angle);
    const float s = std::sin(quad.angle);
    for (size_t i = 0; i < world.size(); ++i)
    {
        const CVector2& offset = quad.corners[i];
        world[i] = {offset.X * c - offset.Y * s + quad.position.X, offset.X * s + offset.Y * c + quad.position.Y};
    }
    return world;
}

bool PointInQuad(const CQuad& quad, const CVector2& point)
{
    const graphics::CQuad c = GetQuadCorners(quad);
    const auto cross = [&](const CVector2& start, const CVector2& end)
    { return (point.X - start.X) * (end.Y - start.Y) - (point.Y - start.Y) * (end.X - start.X); };
    // Every edge must see the point on the same side as the closing edge c2 -> c3.
    const float reference = cross(c[2], c[3]);
    return cross(c[3], c[0]) * reference >= 0.001f && cross(c[0], c[1]) * reference >= 0.001f &&
           cross(c[1], c[2]) * reference >= 0.001f;
}

} // namespace vx::anim
