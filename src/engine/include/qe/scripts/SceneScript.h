#pragma once

#include "vx/core/Vector2.h"

#include <string_view>

namespace vx::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

// What a scene and its views ask of the scene's script. Points are scene coordinates; the active item
// names what the player holds (empty for nothing).
class ISceneScript
{
public:
    virtual ~ISceneScript() = default;

    // A hit object whose own handler did not take the pointer; true when the script took it.
    virtual bool OnClick(CSceneObject& object, std::string_view activeItem) = 0;
    virtual bool OnSecondaryPointer(CSceneObject& object, std::string_view activeItem) = 0;
    // The scene was opened (true) or closed.
    virtual void RaiseSceneEvent(bool open) = 0;
    // The developer block markers: drawn over the scene, offered the pointer before anything else.
    virtual void DrawMarkers(vx::graphics::CRenderer& renderer) = 0;
    virtual bool OnMarkerPointerMove(const vx::core::CVector2& point) = 0;
    virtual bool OnMarkerClick(const vx::core::CVector2& point) = 0;
    // The pointer moved over the scene.
    virtual void QueryPoint(const vx::core::CVector2& point, std::string_view activeItem) = 0;
};

} // namespace qe::scripts
