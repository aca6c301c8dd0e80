#pragma once

#include "qe/objects/SceneObject.h"

namespace qe
{

// An animation clip placed in a scene.
class CClipObject : public CSceneObject
{
public:
    explicit CClipObject(CScene& scene);

    void LoadFromDump(const CObjectRecord& record) override;

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    void Update() override {}
    bool HitTest(const vx::core::CVector2& /*point*/) override { return false; }
    ObjectType GetType() const override { return ObjectType::Clip; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    vx::core::CVector2 GetPosition() const override { return m_Position; }
    vx::core::CVector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    bool LoadAssets() override { return true; }
    void UnloadAssets() override {}

protected:
    void Draw(vx::graphics::CRenderer& /*renderer*/) override {}

private:
    vx::IdString m_ClipId;
    vx::core::CVector2 m_Position;
    vx::core::CVector2 m_Size;
    float m_Angle = 0.0f;
};

} // namespace qe
