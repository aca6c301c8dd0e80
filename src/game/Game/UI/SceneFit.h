#pragma once

#include "Game/SceneFit.h"

#include <map>
#include <string>

namespace qe
{
class CSceneObject;
}

namespace game
{

// The level scene's fit: the scene, authored for a fixed height, scaled to the screen's height; a wider scene
// is centred and cut equally at both sides, a narrower one starts at the screen's left edge. The money
// panel's arrow moves by the width cut off at the left, so it keeps its place on the screen.
class CSceneFit final : public ISceneFit
{
public:
    explicit CSceneFit(qe::CScene& scene) : m_Scene(scene) {}

    static std::unique_ptr<ISceneFit> Make(qe::CScene& scene);

    // A scene without a height is drawn as it is (scale 1, offset 0), with a warning.
    void Fit() override;
    // Directly when the transform changes nothing, else through it.
    void Render(vx::graphics::CRenderer& renderer) override;
    std::array<int32_t, 2> GetOffset() const override { return m_Offset; }
    vx::core::CVector2 GetScale() const override { return m_Scale; }

    // The position the object had when first asked for, kept by its full id: a second fit re-anchors from the
    // authored place, not from the moved one.
    vx::core::CVector2 GetAnchorPosition(const qe::CSceneObject& object);

private:
    void ComputeTransform();
    void AnchorBalanceArrow();

    qe::CScene& m_Scene;
    std::array<int32_t, 2> m_Offset{0, 0};
    vx::core::CVector2 m_Scale{1.0f, 1.0f};
    std::map<std::string, vx::core::CVector2> m_Anchors; // by full id
};

} // namespace game
