#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::platform
{

// Text built in a fixed buffer without allocating or locking, so signal handlers can format with it.
// Text past the capacity is dropped; the result stays zero-terminated.
class CFixedText
{
public:
    static constexpr std::size_t Capacity = 1024;

    CFixedText& Append(const char* text);
    CFixedText& Append(const char* text, std::size_t length);
    // Decimal digits, left-padded with zeros to at least `minDigits`.
    CFixedText& AppendDecimal(int64_t value, int minDigits = 1);
    // "0x" and exactly `digits` lower-case hexadecimal digits.
    CFixedText& AppendHex(uint64_t value, int digits = 16);
    CFixedText& AppendChar(char character);

    // Turns every '\' into '/'.
    void UseForwardSlashes();
    void Clear();

    const char* Text() const { return m_Text; }
    std::size_t Length() const { return m_Length; }

private:
    char m_Text[Capacity + 1] = {};
    std::size_t m_Length = 0;
};

} // namespace vx::platform
