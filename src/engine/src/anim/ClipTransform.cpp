/*
 * Applies a placement to points in the order origin, scale, rotation, offset, and to corners by
 * scale alone.
 */
#include "vx/anim/ClipTransform.h"

#include <cmath>

namespace vx::anim
{

using core::CVector2;

CVector2 CClipTransform::TransformPoint(const CVector2& point) const
{
    const CVector2 scaled{(originX + point.X) * scaleX, (originY + point.Y) * scaleY};
    const CVector2 turned = Rotate(scaled, angle);
    return {offsetX + turned.X, offsetY + turned.Y};
}

CCorners CClipTransform::TransformCorners(const CCorners& corners, float objectAngle) const
{
    CCorners result;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const CVector2 turned = Rotate(corners[i], objectAngle);
        // The scale acts on the turned shape, so the corners are turned by the object's angle,
        // scaled and turned back.
        result[i] = Rotate({turned.X * scaleX, turned.Y * scaleY}, -objectAngle);
    }
    return result;
}

} // namespace vx::anim
