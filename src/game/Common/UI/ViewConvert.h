#pragma once

#include "vx/core/Vector2.h"

namespace game
{

// Converts between the screen and the scene of a level or world-map view.
class IViewConvert
{
public:
    virtual ~IViewConvert() = default;

    virtual vx::core::CVector2 ScreenToScene(float x, float y) const = 0;
    virtual vx::core::CVector2 SceneToScreen(float x, float y) const = 0;
};

} // namespace game
