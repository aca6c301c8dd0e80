#pragma once

#include "qe/dump/ObjectRecord.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/Color.h"

namespace qe
{

// A scene object drawn as a turned rectangle of its own: the centre, full size, angle and colour that its
// image or video record gives.
class CPlacedObject : public CSceneObject
{
public:
    using CSceneObject::CSceneObject;

    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    vx::core::CVector2 GetPosition() const override { return m_Position; }
    vx::core::CVector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }

    vx::core::CColor m_Color; // white opaque by default

protected:
    // Takes the record's placement and colour.
    void Place(const SVisualData& data)
    {
        m_Position = data.offset;
        m_Size = data.size;
        m_Angle = data.angle;
        m_Color = data.color;
    }

    vx::core::CVector2 m_Position;
    vx::core::CVector2 m_Size;
    float m_Angle = 0.0f;
};

} // namespace qe
