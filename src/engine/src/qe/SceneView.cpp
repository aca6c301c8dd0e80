/*
 * Ties one scene to the screen: pointer positions go through the controller into scene coordinates
 * and on to the scene or its script, and drawing happens under the controller's view matrix. The
 * scene is kept as a raw pointer beside a weak liveness token, and the methods reach it through
 * LiveScene(), so a scene destroyed elsewhere simply stops receiving calls. A controller change
 * shows on screen only after Update() has copied the new matrix.
 */
#include "qe/SceneView.h"

#include "qe/Scene.h"
#include "qe/scripts/SceneScript.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/effects/RenderPipelineControl.h"

namespace qe
{

namespace
{

vx::core::CVector2 ToFloat(const vx::core::CPoint& point)
{
    return {static_cast<float>(point.m_X), static_cast<float>(point.m_Y)};
}

} // namespace

CSceneView::CSceneView() = default;

CSceneView::~CSceneView()
{
    if (CScene* const scene = LiveScene())
        scene->Close(true);
}

CScene* CSceneView::LiveScene() const
{
    // A default-constructed weak_ptr counts as expired, so this also yields null before the first
    // SetScene() and after SetScene(nullptr).
    return m_SceneAlive.expired() ? nullptr : m_Scene;
}

CScene* CSceneView::GetScene() const
{
    return LiveScene();
}

bool CSceneView::OnPointerMove(const vx::core::CPoint& point, std::string_view activeItem)
{
    CScene* const scene = LiveScene();
    if (!scene)
        return false;
    const vx::core::CVector2 scenePoint = ToFloat(ScreenToScene(point));
    scripts::ISceneScript* const script = scene->GetScript();
    if (!script)
        return false;
    // Markers get the move first; the point is queried only if they decline it, and even then the
    // move is reported as not handled.
    if (script->OnMarkerPointerMove(scenePoint))
        return true;
    script->QueryPoint(scenePoint, activeItem);
    return false;
}

bool CSceneView::OnClick(const vx::core::CPoint& point, std::string_view activeItem)
{
    CScene* const scene = LiveScene();
    return scene && scene->OnClick(ToFloat(ScreenToScene(point)), activeItem);
}

bool CSceneView::OnSecondaryPointer(const vx::core::CPoint& point, std::string_view activeItem)
{
    CScene* const scene = LiveScene();
    return scene && scene->OnSecondaryPointer(ToFloat(ScreenToScene(point)), activeItem);
}

bool CSceneView::OnCheatMarkerClick(const vx::core::CPoint& point)
{
    CScene* const scene = LiveScene();
    return scene && scene->GetScript() && scene->GetScript()->OnMarkerClick(ToFloat(ScreenToScene(point)));
}

void CSceneView::Render(vx::graphics::CRenderer& renderer)
{
    CScene* const scene = LiveScene();
    if (!scene)
        return;
    // Push and pop bracket the view matrix, so whatever is drawn after the scene does not inherit
    // it.
    renderer.PushTransform();
    renderer.GetContext().MultiplyTransform(m_ViewMatrix);
    if (m_RenderEffect)
    {
        m_RenderEffect->Begin(renderer);
        scene->Draw(renderer);
        m_RenderEffect->End(renderer);
    }
    else
        scene->Draw(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    m_Controller.Update();
    if (m_Controller.m_Changed)
    {
        m_Controller.m_Changed = false;
        m_ViewMatrix = m_Controller.GetViewMatrix();
    }
    if (CScene* const scene = LiveScene())
        scene->Update();
}

vx::core::CVector2 CSceneView::SceneToScreen(const vx::core::CVector2& point) const
{
    return m_Controller.ViewToScreen(point);
}

vx::core::CPoint CSceneView::SceneToScreen(const vx::core::CPoint& point) const
{
    return m_Controller.ViewToScreen(point);
}

vx::core::CVector2 CSceneView::ScreenToScene(const vx::core::CVector2& point) const
{
    return m_Controller.ScreenToView(point);
}

vx::core::CPoint CSceneView::ScreenToScene(const vx::core::CPoint& point) const
{
    return m_Controller.ScreenToView(point);
}

void CSceneView::SetScene(CScene* scene)
{
    // The outgoing scene closes before the new one opens. Close() gets false only when the
    // successor carries FlagChildScene; with no successor it gets true, as in the destructor.
    if (CScene* const shown = LiveScene())
        shown->Close(!scene || !scene->ReadFlag(CScene::FlagChildScene));
    m_Scene = scene;
    m_SceneAlive = scene ? scene->GetLivenessToken() : std::weak_ptr<const void>();
    if (!scene)
        return;
    scene->Open();
    // Reached only with a scene: after SetScene(nullptr) the controller keeps the previous content
    // size and work area.
    m_Controller.m_ContentSize = {static_cast<float>(scene->GetSize()[0]), static_cast<float>(scene->GetSize()[1])};
    const std::array<int32_t, 4>& area = scene->GetWorkArea();
    for (size_t i = 0; i < area.size(); ++i)
        m_Controller.m_WorkArea[i] = static_cast<float>(area[i]);
}

void CSceneView::SetRenderEffect(std::unique_ptr<vx::graphics::CRenderPipelineControl> effect)
{
    m_RenderEffect = std::move(effect);
}

} // namespace qe
