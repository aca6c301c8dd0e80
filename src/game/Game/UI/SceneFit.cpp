#include "Game/UI/SceneFit.h"

#include "Misc/GameScreen.h"

#include "qe/Scene.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/Renderer.h"
#include "vx/misc/Log.h"

namespace game
{

std::unique_ptr<ISceneFit> CSceneFit::Make(qe::CScene& scene)
{
    return std::make_unique<CSceneFit>(scene);
}

void CSceneFit::Fit()
{
    const std::array<int32_t, 2> size = m_Scene.GetSize();
    if (size[0] <= 0 || size[1] <= 0)
    {
        VX_LOG("game", vx::misc::LogWarning, "Scene '%s' has no size (%d x %d); it is drawn unscaled",
               m_Scene.GetId().CStr(), size[0], size[1]);
        m_Offset = {0, 0};
        m_Scale = {1.0f, 1.0f};
        return;
    }
    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    const float scale = screen.Y / static_cast<float>(size[1]);
    const float fittedWidth = static_cast<float>(size[0]) * scale;
    m_Scale = {scale, scale};
    m_Offset = {screen.X > fittedWidth ? 0 : static_cast<int32_t>((screen.X - fittedWidth) * 0.5f), 0};
}

void CSceneFit::Render(vx::graphics::CRenderer& renderer)
{
    renderer.PushTransform();
    renderer.SetTransform(vx::core::CMatrix3::Scaling(m_Scale.X, m_Scale.Y) *
                          vx::core::CMatrix3::Translation(static_cast<float>(m_Offset[0]),
                                                          static_cast<float>(m_Offset[1])));
    m_Scene.Draw(renderer);
    renderer.PopTransform();
}

} // namespace game
