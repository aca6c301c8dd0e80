#pragma once

#include "Common/UI/RunningLabel.h"

namespace game
{

// Counts whole numbers from m_From to m_To at m_Rate per ms, truncated toward zero.
class CIntegerRunningLabelCallback : public CRunningLabel::Callback
{
public:
    // The rate is (to - from) / duration.
    CIntegerRunningLabelCallback(float from, float to, int32_t duration);

    bool GetText(std::u16string& text, int32_t elapsed) override;
    void GetFinalText(std::u16string& text) override;
    float GetRate() const override { return m_Rate; }
    int32_t GetDuration() const override { return m_Duration; }
    // The value as "%d".
    virtual void Format(std::u16string& text, int32_t value);

    float m_From;
    float m_To;
    float m_Rate;
    int32_t m_Duration; // ms
};

} // namespace game
