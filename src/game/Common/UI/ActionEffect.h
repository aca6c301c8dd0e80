#pragma once

#include "Common/UI/BaseGUIEffect.h"

namespace game
{

// Moves its widget, scales it about a pivot and fades it, each from its from value to its to value.
class CActionEffect : public CBaseGUIEffect
{
public:
    // Local points are scaled about the pivot, then moved, then drawn through the transform they had; the
    // colour's alpha is multiplied by the alpha factor.
    void Apply(vx::gui::CBaseWidget& widget, vx::graphics::CRenderer& renderer) override;
};

} // namespace game
