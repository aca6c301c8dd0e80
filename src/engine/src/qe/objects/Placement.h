#pragma once

#include "vx/core/Matrix3.h"
#include "vx/core/Vector2.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/Renderer.h"

namespace qe
{

// Angles below half a degree count as no rotation: drawing then takes the axis-aligned path.
inline constexpr float RotationThreshold = 0.008726389f;

bool IsTurned(float angle);

// The point relative to a centre, turned back by the angle when the angle counts.
vx::core::CVector2 LocalOffset(const vx::core::CVector2& point, const vx::core::CVector2& centre, float angle);

// The offset of a point from an object's centre mapped into the object's source of W x H pixels (texture,
// video, clip design) over its drawn size: false for a side of the drawn size that is not positive, a
// non-finite coordinate, or a point outside 0 <= u < W, 0 <= v < H.
bool ToSourcePixel(const vx::core::CVector2& offset, const vx::core::CVector2& size, float sourceWidth,
                   float sourceHeight, vx::core::CVector2& uv);

// Mirrors (flips), then turns, then moves to the centre: the local transform of a flipped or turned object.
vx::core::CMatrix3 PlacementTransform(const vx::core::CVector2& centre, float angle, bool flipH, bool flipV);

// Draws a rectangle of the size centred at centre through draw(CFloatRect): directly when the object is
// neither flipped nor turned, else about the origin inside the placement transform.
template <typename DrawRect>
void DrawPlaced(vx::graphics::CRenderer& renderer, const vx::core::CVector2& centre, const vx::core::CVector2& size,
                float angle, bool flipH, bool flipV, DrawRect draw)
{
    if (!flipH && !flipV && !IsTurned(angle))
    {
        draw(vx::graphics::CFloatRect{centre.X - size.X / 2, centre.Y - size.Y / 2, size.X, size.Y});
        return;
    }
    renderer.PushTransform();
    renderer.GetContext().MultiplyTransform(PlacementTransform(centre, angle, flipH, flipV));
    draw(vx::graphics::CFloatRect{-size.X / 2, -size.Y / 2, size.X, size.Y});
    renderer.PopTransform();
}

} // namespace qe
