#pragma once

#include "qe/objects/SceneObject.h"
#include "vx/core/Vector2.h"

#include <optional>
#include <vector>

namespace qe
{

// An invisible clickable polygon. Its position is the mean of its points and its size their bounding box;
// moving it moves every point. Without area data (the level's placeholder) it is an empty polygon.
class CAreaObject : public CSceneObject
{
public:
    explicit CAreaObject(CScene& scene);

    // The base step, then a copy of the record's points.
    void LoadFromDump(const CObjectRecord& record) override;
    const std::vector<vx::core::CVector2>& GetPoints() const { return m_Points; }

    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;
    void Update() override {}
    // Even-odd crossings along the horizontal line through the point; a point on an edge is inside.
    bool HitTest(const vx::core::CVector2& point) override;
    ObjectType GetType() const override { return ObjectType::Area; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override;
    vx::core::CVector2 GetPosition() const override;
    vx::core::CVector2 GetSize() const override;
    void SetSize(float /*width*/, float /*height*/) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float /*radians*/) override {}
    bool LoadAssets() override { return true; }
    void UnloadAssets() override {}

    // Whether areas draw their outlines: "debug_render" of the application settings, read at the first
    // draw of any area.
    static bool IsOutlineShown();
    // Forgets what was read, or takes the value given instead (tests).
    static void ResetOutlineSetting(std::optional<bool> shown = std::nullopt);

protected:
    // The outline and a 6 x 6 mark at the centre, when outlines are on.
    void Draw(vx::graphics::CRenderer& renderer) override;

private:
    std::vector<vx::core::CVector2> m_Points;
};

} // namespace qe
