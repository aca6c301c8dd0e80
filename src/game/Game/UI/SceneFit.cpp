/*
 * Scales a scene to the height of the screen and draws it with that transform. Fit computes the
 * scale and offset and then moves the balance arrow, which depends on both; Render applies the
 * stored values, so Fit has to run again when the screen or scene size changes.
 */
#include "Game/UI/SceneFit.h"

#include "Misc/GameScreen.h"

#include "qe/Scene.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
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
    ComputeTransform();
    AnchorBalanceArrow();
}

void CSceneFit::ComputeTransform()
{
    // Reset first, so a scene without height falls back to being drawn unscaled.
    m_Offset = {0, 0};
    m_Scale = {1.0f, 1.0f};
    const std::array<int32_t, 2> size = m_Scene.GetSize();
    if (size[1] <= 0)
    {
        VX_LOG("game", vx::misc::LogWarning, "Scene '%s' has no height (%d x %d); it is drawn unscaled",
               m_Scene.GetId().CStr(), size[0], size[1]);
        return;
    }
    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    const float scale = screen.Y / static_cast<float>(size[1]);
    const float fittedWidth = static_cast<float>(size[0]) * scale;
    m_Scale = {scale, scale};
    // A scene wider than the screen is centred, losing equal parts at both sides. A 1000 x 500
    // scene on a 1500 x 1000 screen has scale 2 and fitted width 2000, so the offset is -250. On a
    // wider screen it stays 0.
    if (screen.X <= fittedWidth)
        m_Offset[0] = static_cast<int32_t>((screen.X - fittedWidth) * 0.5f);
}

void CSceneFit::AnchorBalanceArrow()
{
    qe::CGroupObject* const balance = m_Scene.GetGroupObject(vx::IdString("balance"));
    qe::CImageObject* const arrow = balance ? balance->GetImageObject(vx::IdString("balance_arrow")) : nullptr;
    if (!arrow)
        return;
    // The scene units cut off at the left: the arrow moves right by them and keeps its place on the screen.
    const vx::core::CVector2 anchor = GetAnchorPosition(*arrow);
    // Turns the screen offset back into scene units: -250 at scale 2 gives 125.
    const auto cut = static_cast<int32_t>(static_cast<float>(-m_Offset[0]) / m_Scale.X);
    arrow->SetPosition(anchor.X + static_cast<float>(cut), anchor.Y);
}

vx::core::CVector2 CSceneFit::GetAnchorPosition(const qe::CSceneObject& object)
{
    // try_emplace stores the position on the first call for an id and returns that one afterwards.
    // Without it a repeated Fit would add the cut to an arrow already moved.
    return m_Anchors.try_emplace(std::string(object.GetFullId().Text()), object.GetPosition()).first->second;
}

void CSceneFit::Render(vx::graphics::CRenderer& renderer)
{
    if (m_Scale.X == 1.0f && m_Scale.Y == 1.0f && m_Offset[0] == 0 && m_Offset[1] == 0)
    {
        m_Scene.Draw(renderer);
        return;
    }
    // Scale, then move in screen units: rows (sx, 0, 0), (0, sy, 0), (ox, oy, 1).
    vx::graphics::CRenderContext& context = renderer.GetContext();
    // Paired with the pop below, so the scene's transform does not reach what is drawn next.
    context.PushTransform();
    context.MultiplyTransform({m_Scale.X, 0, 0, 0, m_Scale.Y, 0, static_cast<float>(m_Offset[0]),
                               static_cast<float>(m_Offset[1]), 1});
    m_Scene.Draw(renderer);
    context.PopTransform();
}

} // namespace game
