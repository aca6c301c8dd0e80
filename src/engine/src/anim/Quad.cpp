#include "vx/anim/Quad.h"

#include "vx/misc/InverseBilinear.h"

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

CVector2 QuadParamsToPoint(const CQuad& quad, const CVector2& uv)
{
    const graphics::CQuad c = GetQuadCorners(quad);
    const auto lerp = [](const CVector2& a, const CVector2& b, float f)
    { return CVector2{a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f}; };
    const CVector2 top = lerp(c[0], c[1], uv.X);
    const CVector2 bottom = lerp(c[3], c[2], uv.X);
    const CVector2 left = lerp(c[0], c[3], uv.Y);
    const CVector2 right = lerp(c[1], c[2], uv.Y);
    // Where the line top-bottom crosses the line left-right.
    const CVector2 d1{bottom.X - top.X, bottom.Y - top.Y};
    const CVector2 d2{right.X - left.X, right.Y - left.Y};
    const float det = d1.X * d2.Y - d1.Y * d2.X;
    if (std::fabs(det) < 0.001f)
        return top;
    const float s = ((top.Y - left.Y) * d2.X - (top.X - left.X) * d2.Y) / det;
    return {top.X + s * d1.X, top.Y + s * d1.Y};
}

CVector2 QuadPointToParams(const CQuad& quad, const CVector2& point)
{
    const CVector2 p{point.X - quad.position.X, point.Y - quad.position.Y};
    CCorners c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = Rotate(quad.corners[i], quad.angle);
    return {misc::InverseBilinear(c[0], c[1], c[3], c[2], p), misc::InverseBilinear(c[0], c[3], c[1], c[2], p)};
}

namespace
{

// The corners on the low and the high side of one axis: left and right for x, top and bottom for y.
struct SAxisSides
{
    float CVector2::*axis;
    int low[2];
    int high[2];
    uint32_t anchorLow;
    uint32_t anchorCentre;
    uint32_t anchorHigh;
};

// Scales the box's extent along one axis about the anchored side, or its centre; unanchored, it stays.
void ResizeAxis(CCorners& c, const SAxisSides& sides, uint32_t anchors, float factor)
{
    const auto at = [&c, &sides](int corner) -> float& { return c[corner].*sides.axis; };
    const float extent = at(2) - at(0);
    const float grown = factor * extent;
    const float growth = grown - extent;
    if (anchors & sides.anchorLow)
        at(sides.high[0]) = at(sides.high[1]) = at(0) + grown;
    else if (anchors & sides.anchorCentre)
    {
        for (const int corner : sides.high)
            at(corner) += growth / 2;
        for (const int corner : sides.low)
            at(corner) -= growth / 2;
    }
    else if (anchors & sides.anchorHigh)
        at(sides.low[0]) = at(sides.low[1]) = at(sides.high[0]) - grown;
}

} // namespace

void ResizeQuad(CQuad& quad, uint32_t anchors, float factorX, float factorY)
{
    using namespace QuadAnchor;
    const CVector2 pivot = QuadPointToParams(quad, quad.position);
    CCorners& c = quad.corners;
    ResizeAxis(c, {&CVector2::X, {0, 3}, {1, 2}, Left, CentreX, Right}, anchors, factorX);
    ResizeAxis(c, {&CVector2::Y, {0, 1}, {2, 3}, Top, CentreY, Bottom}, anchors, factorY);

    // The pivot moves with the resized box; the offsets follow so that the box stays where it was.
    const CVector2 moved = QuadParamsToPoint(quad, pivot);
    for (CVector2& corner : c)
        corner = {quad.position.X + corner.X - moved.X, quad.position.Y + corner.Y - moved.Y};
    quad.position = moved;
}

} // namespace vx::anim
