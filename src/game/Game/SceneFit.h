#pragma once

#include "vx/core/Vector2.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qe
{
class CScene;
}

namespace vx::graphics
{
class CRenderer;
}

namespace game
{

// How the level scene is placed on the screen: scaled to the screen's height and shifted sideways. The
// level screen provides it and installs its maker at start-up.
class ISceneFit
{
public:
    using Maker = std::unique_ptr<ISceneFit> (*)(qe::CScene& scene);

    // The level screen's maker of fits.
    static void Install(Maker maker);
    // A fit of the scene; null, with a line, before a maker is installed.
    static std::unique_ptr<ISceneFit> Create(qe::CScene& scene);

    virtual ~ISceneFit() = default;

    // The transform for the scene on the current screen.
    virtual void Fit() = 0;
    // Draws the scene through the transform.
    virtual void Render(vx::graphics::CRenderer& renderer) = 0;
    // Screen units; x is 0 or negative, y is 0.
    virtual std::array<int32_t, 2> GetOffset() const = 0;
    virtual vx::core::CVector2 GetScale() const = 0;
};

} // namespace game
