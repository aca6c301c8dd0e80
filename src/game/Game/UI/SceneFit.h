#pragma once

#include "Game/SceneFit.h"

namespace game
{

// The level scene's fit: the scene, authored for a fixed height, scaled to the screen's height and centred
// sideways when it is wider than the screen.
class CSceneFit final : public ISceneFit
{
public:
    explicit CSceneFit(qe::CScene& scene) : m_Scene(scene) {}

    static std::unique_ptr<ISceneFit> Make(qe::CScene& scene);

    void Fit() override;
    void Render(vx::graphics::CRenderer& renderer) override;
    std::array<int32_t, 2> GetOffset() const override { return m_Offset; }
    vx::core::CVector2 GetScale() const override { return m_Scale; }

private:
    qe::CScene& m_Scene;
    std::array<int32_t, 2> m_Offset{0, 0};
    vx::core::CVector2 m_Scale{1.0f, 1.0f};
};

} // namespace game
