/*
 * Provides a 16-bit text hash, error logging for text that exceeds a capacity, and a cut length
 * that keeps UTF-16 surrogate pairs whole.
 */
#include "vx/misc/String.h"

#include "vx/misc/Log.h"

namespace vx::detail
{

// Reads little-endian 16-bit words and pads an odd last byte with zero. Bytes 01 00 02 00 give 1,
// then 0x8000 + 2 = 0x8002. The result is never 0.
uint16_t ComputeTextHash(const void* bytes, size_t byteCount)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    uint16_t hash = 0;
    for (size_t pos = 0; pos < byteCount; pos += 2)
    {
        const uint16_t high = pos + 1 < byteCount ? data[pos + 1] : 0;
        const uint16_t word = static_cast<uint16_t>(data[pos] | high << 8);
        hash = static_cast<uint16_t>(std::rotr(hash, 1) + word);
    }
    return hash == 0 ? 1 : hash;
}

void ReportTooLong(const char* category, std::string_view text, size_t capacity)
{
    VX_LOG(category, misc::LogError, "String length '%s' is too long, must be %d chars",
           std::string(text).c_str(), static_cast<int>(capacity));
}

void ReportTooLong(std::string_view head, std::string_view tail, size_t capacity)
{
    ReportTooLong("core", std::string(head).append(tail), capacity);
}

void ReportTooLong(std::u16string_view head, std::u16string_view tail, size_t capacity)
{
    ReportTooLong(misc::WideToUtf8(head), misc::WideToUtf8(tail), capacity);
}

size_t WholeCharacterLength(std::string_view, size_t length)
{
    return length;
}

size_t WholeCharacterLength(std::u16string_view text, size_t length)
{
    // A high surrogate in last place has its partner beyond the cut, so it is left out too.
    const bool splitsPair = length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF;
    return splitsPair ? length - 1 : length;
}

} // namespace vx::detail
