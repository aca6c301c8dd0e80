/*
 * Does the geometry shared by placed objects: it takes a point into an object's own unturned
 * space, from there to a source pixel, and builds the matrix for drawing.
 */
#include "Placement.h"

#include <cmath>

namespace qe
{

bool IsTurned(float angle)
{
    return angle != 0.0f && std::abs(angle) > RotationThreshold;
}

vx::core::CVector2 LocalOffset(const vx::core::CVector2& point, const vx::core::CVector2& centre, float angle)
{
    const vx::core::CVector2 offset{point.X - centre.X, point.Y - centre.Y};
    if (!IsTurned(angle))
        return offset;
    // Turning by the negative angle undoes the object's rotation: for a quarter turn, the offset
    // (0, 10) becomes (10, 0).
    const float c = std::cos(-angle), s = std::sin(-angle);
    return {offset.X * c - offset.Y * s, offset.X * s + offset.Y * c};
}

bool ToSourcePixel(const vx::core::CVector2& offset, const vx::core::CVector2& size, float sourceWidth,
                   float sourceHeight, vx::core::CVector2& uv)
{
    // Written as negated comparisons so that a NaN side is refused too.
    if (!(size.X > 0) || !(size.Y > 0) || !std::isfinite(size.X) || !std::isfinite(size.Y))
        return false;
    // Moves the origin from the centre to the corner. With a size of 200 over a 100-pixel source,
    // an offset of 50 gives 150, scaled to pixel 75.
    float u = offset.X + size.X / 2;
    float v = offset.Y + size.Y / 2;
    // A drawn size of the source's own pixels needs no scaling.
    if (sourceWidth != std::trunc(size.X) || sourceHeight != std::trunc(size.Y))
    {
        u = u * sourceWidth / size.X;
        v = v * sourceHeight / size.Y;
    }
    if (!std::isfinite(u) || !std::isfinite(v))
        return false;
    uv = {u, v};
    return u >= 0 && u < sourceWidth && v >= 0 && v < sourceHeight;
}

vx::core::CMatrix3 PlacementTransform(const vx::core::CVector2& centre, float angle, bool flipH, bool flipV)
{
    vx::core::CMatrix3 mirror, turn, move;
    mirror.SetScale(flipH ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f);
    turn.SetRotation(angle);
    move.SetTranslation(centre.X, centre.Y);
    return mirror * turn * move;
}

} // namespace qe
