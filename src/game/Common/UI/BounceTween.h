#pragma once

#include "Common/UI/ScaleEffectConfig.h"

namespace game
{

// A pressed button's scale: from scale_low to scale_high along the bounce curve over the configured time.
// It starts at scale_low.
class CBounceTween
{
public:
    explicit CBounceTween(const CScaleEffectConfig& config);
    virtual ~CBounceTween() = default;

    // dt in seconds.
    virtual void Step(float dt);
    bool IsFinished() const;
    float GetValue() const { return m_Value; }

protected:
    // Moves the elapsed time by dt, up to end, and the value along the curve of the span start..end.
    void Advance(float dt, float start, float end);

    float m_From;
    float m_To;
    float m_Duration; // s
    float m_Elapsed = 0.0f;
    float m_Value;
};

} // namespace game
