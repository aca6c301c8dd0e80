#pragma once

namespace game
{

// A bounce of a button's scale from m_ScaleLow to m_ScaleHigh, from the application settings'
// "tween_effects".
struct CScaleEffectConfig
{
    float m_Delay = 0.0f; // s, kept but not used
    float m_Time = 0.0f;  // s
    float m_ScaleLow = 0.0f;
    float m_ScaleHigh = 0.0f;
};

} // namespace game
