#pragma once

#include "Common/UI/ActionEffect.h"

namespace game
{

// The show effect of a game window: scale 0 to 1 about the window's centre and alpha 0 to 1 over 600 ms;
// reversed, it hides the window.
class CWindowAppearEffect : public CActionEffect
{
public:
    CWindowAppearEffect()
    {
        m_AlphaFrom = 0.0f;
        m_ScaleFrom = 0.0f;
        m_PivotFrom = m_PivotTo = {0.5f, 0.5f};
        m_Duration = 600.0f;
    }
};

} // namespace game
