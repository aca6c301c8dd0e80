/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, with char32_t as the step
 * between. Bad input does not stop a conversion: it yields a replacement character and decoding
 * goes on behind it, so the result has no lone surrogates.
 */
#include "platform/shell/Utf16.h"

#include <cstdint>

namespace vx::platform
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; overlong forms, surrogates and values past U+10FFFF
// are malformed.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;

    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    else
        return kReplacement;

    for (int k = 0; k < extra; ++k)
    {
        // The offending byte is not consumed, so it is decoded next as a lead: C3 41 gives U+FFFD
        // and then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        value = (value << 6) | (byte(i++) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    return value;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    // The lowest six bits are the final byte of every longer form; U+20AC comes out as E2 82 AC.
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const char32_t c = DecodeUtf8(text, i);
        if (c < 0x10000)
        {
            out += static_cast<char16_t>(c);
        }
        else
        {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one is a pair, and ++i then skips the
        // low half; otherwise each half is replaced singly.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace vx::platform
