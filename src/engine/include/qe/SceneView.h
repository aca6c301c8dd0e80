#pragma once

#include "vx/core/Matrix3.h"
#include "vx/core/Point.h"
#include "vx/core/Vector2.h"
#include "vx/gui/ViewController.h"

#include <memory>
#include <string_view>

namespace vx::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace vx::graphics

namespace qe
{

class CScene;

// A viewport onto one scene at a time: it opens and closes the scene it shows, maps screen (virtual
// screen) points to scene points through its view controller, draws the scene through the view transform,
// updates it once per frame and routes pointer events to it and its script.
class CSceneView
{
public:
    CSceneView();
    // Closes the shown scene, stopping its videos, unless the scene was destroyed first.
    virtual ~CSceneView();
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;

    // No scene: false. With a script, its markers take the point first (true); otherwise the script's pointer
    // query sees it and the answer is false.
    virtual bool OnPointerMove(const vx::core::CPoint& point, std::string_view activeItem);
    virtual bool OnClick(const vx::core::CPoint& point, std::string_view activeItem);
    virtual bool OnSecondaryPointer(const vx::core::CPoint& point, std::string_view activeItem);
    // The script's markers' click; false without a scene or a script.
    virtual bool OnCheatMarkerClick(const vx::core::CPoint& point);
    virtual void Render(vx::graphics::CRenderer& renderer);
    // The controller's step, the view matrix when it changed, then the scene's update.
    virtual void Update();

    // screen = (scene - pan) * scale + viewport / 2; the integer forms truncate.
    vx::core::CVector2 SceneToScreen(const vx::core::CVector2& point) const;
    vx::core::CPoint SceneToScreen(const vx::core::CPoint& point) const;
    vx::core::CVector2 ScreenToScene(const vx::core::CVector2& point) const;
    vx::core::CPoint ScreenToScene(const vx::core::CPoint& point) const;

    // Closes the shown scene (its videos keep playing when the new scene is a child scene) and opens the new
    // one, whose size and work area the controller takes. Null shows nothing.
    virtual void SetScene(CScene* scene);
    CScene* GetScene() const;

    void SetRenderEffect(std::unique_ptr<vx::graphics::CRenderPipelineControl> effect);
    vx::gui::CViewController& GetController() { return m_Controller; }
    const vx::core::CMatrix3& GetViewMatrix() const { return m_ViewMatrix; }

private:
    // The shown scene, when it still lives.
    CScene* LiveScene() const;

    CScene* m_Scene = nullptr;
    std::weak_ptr<const void> m_SceneAlive;
    std::unique_ptr<vx::graphics::CRenderPipelineControl> m_RenderEffect;
    vx::gui::CViewController m_Controller;
    vx::core::CMatrix3 m_ViewMatrix;
};

} // namespace qe
