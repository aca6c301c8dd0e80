/*
 * Moves, scales and turns whole lists of objects through their own setters. Positions go through
 * SetPositionSnapped, so an object that snaps to a path ends at the path's nearest point to the
 * computed one.
 */
#include "vx/anim/ClipPlacement.h"

namespace vx::anim
{

using core::CVector2;

void MoveObjects(const CClipObjects& objects, const CVector2& offset)
{
    for (const std::unique_ptr<CClipObject>& object : objects)
    {
        const CVector2 position = object->GetPosition();
        object->SetPositionSnapped({position.X + offset.X, position.Y + offset.Y});
    }
}

void ScaleObjects(const CClipObjects& objects, const CVector2& factor, float angle, const CVector2& pivot)
{
    CClipTransform scaling;
    scaling.scaleX = factor.X;
    scaling.scaleY = factor.Y;
    for (const std::unique_ptr<CClipObject>& object : objects)
    {
        object->SetCorners(scaling.TransformCorners(object->GetCorners(), object->GetAngle() - angle));
        const CVector2 position = object->GetPosition();
        // Scales along axes turned by the given angle: the offset from the pivot is turned back,
        // scaled and turned forth again. With pivot 0,0, angle 0 and factor 2,1 the point 3,4 goes
        // to 6,4.
        const CVector2 local = Rotate({position.X - pivot.X, position.Y - pivot.Y}, -angle);
        const CVector2 scaled = Rotate({local.X * factor.X, local.Y * factor.Y}, angle);
        object->SetPositionSnapped({pivot.X + scaled.X, pivot.Y + scaled.Y});
    }
}

void RotateObjects(const CClipObjects& objects, float delta, const CVector2& pivot)
{
    for (const std::unique_ptr<CClipObject>& object : objects)
    {
        object->SetAngle(object->GetAngle() + delta);
        const CVector2 position = object->GetPosition();
        const CVector2 turned = Rotate({position.X - pivot.X, position.Y - pivot.Y}, delta);
        object->SetPositionSnapped({pivot.X + turned.X, pivot.Y + turned.Y});
    }
}

} // namespace vx::anim
