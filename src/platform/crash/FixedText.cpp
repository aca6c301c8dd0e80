/*
 * Formats text into a fixed member buffer. The append methods funnel into AppendChar, which does
 * the capacity check and moves the terminator.
 */
#include "platform/crash/FixedText.h"

namespace vx::platform
{

CFixedText& CFixedText::Append(const char* text)
{
    for (; *text != '\0'; ++text)
        AppendChar(*text);
    return *this;
}

CFixedText& CFixedText::Append(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        AppendChar(text[i]);
    return *this;
}

CFixedText& CFixedText::AppendDecimal(int64_t value, int minDigits)
{
    // Work on the unsigned magnitude so the most negative value survives.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The largest uint64_t, 18446744073709551615, has 20 digits.
    char digits[20];
    int count = 0;
    // Digits come out lowest first: 305 is stored as 5, 0, 3 and written back from the end. The
    // do-while gives zero its one digit.
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        AppendChar('-');
    // The sign is not counted as a digit: -7 with minDigits 3 gives "-007".
    for (int pad = count; pad < minDigits; ++pad)
        AppendChar('0');
    while (count > 0)
        AppendChar(digits[--count]);
    return *this;
}

CFixedText& CFixedText::AppendHex(uint64_t value, int digits)
{
    Append("0x");
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        AppendChar("0123456789abcdef"[(value >> shift) & 0xF]);
    return *this;
}

CFixedText& CFixedText::AppendChar(char character)
{
    if (m_Length < Capacity)
    {
        m_Text[m_Length++] = character;
        m_Text[m_Length] = '\0';
    }
    return *this;
}

void CFixedText::UseForwardSlashes()
{
    for (std::size_t i = 0; i < m_Length; ++i)
    {
        if (m_Text[i] == '\\')
            m_Text[i] = '/';
    }
}

void CFixedText::Clear()
{
    m_Length = 0;
    m_Text[0] = '\0';
}

} // namespace vx::platform
