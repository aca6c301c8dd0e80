#pragma once

#include "Common/UI/NormalEffectConfig.h"

#include "vx/core/Vector2.h"

namespace game
{

// A button's breath: over the first half of the duration its height grows and its width shrinks by the
// configured pixels, over the second half both return to 1. An axis of zero size keeps the scale 1.
class CNormalTween
{
public:
    // size: the button's when the breath starts; with the delay the breath starts that far in.
    CNormalTween(const CNormalEffectConfig& config, const vx::core::CVector2& size, bool withDelay);

    // dt in seconds. A step that reaches the middle ends there.
    void Step(float dt);
    bool IsFinished() const;

    float GetScaleX() const { return m_X.m_Current; }
    float GetScaleY() const { return m_Y.m_Current; }

private:
    struct SAxis
    {
        float m_From = 1.0f;
        float m_To = 1.0f;
        float m_Current = 1.0f;

        void Follow(float fraction) { m_Current = m_From + (m_To - m_From) * fraction; }
    };

    // Moves the elapsed time by dt, up to end, and both axes along the span start..end.
    void Advance(float dt, float start, float end);

    SAxis m_Y;
    SAxis m_X;
    float m_Duration = 0.0f; // s
    float m_Elapsed = 0.0f;  // s
};

} // namespace game
