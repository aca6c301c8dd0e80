#pragma once

namespace game
{

// One breath of an idle button, from the application settings' "tween_effects".
struct CNormalEffectConfig
{
    float m_Time = 0.0f;       // s, the whole breath
    float m_Vertical = 0.0f;   // px the button grows in height at mid-breath
    float m_Horizontal = 0.0f; // px it shrinks in width at mid-breath
    float m_Delay = 0.0f;      // s, the phase the first breath starts at
};

} // namespace game
