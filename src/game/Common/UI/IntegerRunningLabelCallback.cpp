/*
 * Turns elapsed time into the text of a running number: a straight walk from m_From to m_To, then
 * m_To itself as a whole number.
 */
#include "Common/UI/IntegerRunningLabelCallback.h"

#include <string>

namespace game
{

CIntegerRunningLabelCallback::CIntegerRunningLabelCallback(float from, float to, int32_t duration)
    : m_From(from), m_To(to), m_Rate(duration != 0 ? (to - from) / static_cast<float>(duration) : 0.0f),
      m_Duration(duration)
{
}

bool CIntegerRunningLabelCallback::GetText(std::u16string& text, int32_t elapsed)
{
    if (elapsed < m_Duration)
    {
        // The covered distance is truncated before the start is added: from 0 to 10 in 1000 ms,
        // 250 ms cover 2.5, which shows as 2.
        const auto covered = static_cast<float>(static_cast<int32_t>(static_cast<float>(elapsed) * m_Rate));
        Format(text, static_cast<int32_t>(covered + m_From));
        return false;
    }
    GetFinalText(text);
    return true;
}

void CIntegerRunningLabelCallback::GetFinalText(std::u16string& text)
{
    Format(text, static_cast<int32_t>(m_To));
}

void CIntegerRunningLabelCallback::Format(std::u16string& text, int32_t value)
{
    const std::string digits = std::to_string(value);
    text.assign(digits.begin(), digits.end());
}

} // namespace game
