#include "vx/misc/TextConversion.h"

#include <cstdint>

namespace vx::misc
{
namespace
{
constexpr char32_t s_Replacement = 0xFFFD;

// Well-formed UTF-8 by lead byte: the sequence length, the bits the lead byte contributes and the range
// of the second byte (which excludes overlong forms, surrogates and code points above U+10FFFF); later
// bytes are always 0x80-0xBF.
struct SLeadByte
{
    uint8_t first;
    uint8_t last;
    uint8_t length;
    uint8_t payloadMask;
    uint8_t secondMin;
    uint8_t secondMax;
};

constexpr SLeadByte s_LeadBytes[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

const SLeadByte* FindLeadByte(uint8_t byte)
{
    for (const SLeadByte& lead : s_LeadBytes)
    {
        if (byte >= lead.first && byte <= lead.last)
            return &lead;
    }
    return nullptr;
}

// Decodes the code point at `pos` and advances past it. A malformed sequence yields U+FFFD and consumes
// its longest well-formed prefix (at least one byte), so decoding resynchronises on the next lead byte.
char32_t DecodeNext(std::string_view text, size_t& pos)
{
    const uint8_t lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80)
        return lead;

    const SLeadByte* form = FindLeadByte(lead);
    if (!form)
        return s_Replacement;

    char32_t codePoint = lead & form->payloadMask;
    for (int index = 1; index < form->length; ++index)
    {
        if (pos >= text.size())
            return s_Replacement;
        const uint8_t byte = static_cast<uint8_t>(text[pos]);
        const uint8_t low = index == 1 ? form->secondMin : 0x80;
        const uint8_t high = index == 1 ? form->secondMax : 0xBF;
        if (byte < low || byte > high)
            return s_Replacement;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        ++pos;
    }
    return codePoint;
}

bool IsSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

char32_t Sanitised(char32_t codePoint)
{
    return codePoint > 0x10FFFF || IsSurrogate(codePoint) ? s_Replacement : codePoint;
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    codePoint = Sanitised(codePoint);
    if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    codePoint = Sanitised(codePoint);
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    if (codePoint < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

// Reads the code point at `pos` of UTF-16 text and advances past it; an unpaired surrogate is U+FFFD.
char32_t NextWide(std::u16string_view text, size_t& pos)
{
    const char32_t unit = text[pos++];
    if (!IsSurrogate(unit))
        return unit;
    if (unit >= 0xDC00 || pos >= text.size() || text[pos] < 0xDC00 || text[pos] > 0xDFFF)
        return s_Replacement;
    const char32_t low = text[pos++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

char32_t NextUtf32(std::u32string_view text, size_t& pos)
{
    return text[pos++];
}

// Reads every code point of `text` with `next` and writes it with `append`.
template <typename Out, typename In>
Out Transcode(In text, char32_t (*next)(In, size_t&), void (*append)(Out&, char32_t))
{
    Out out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        append(out, next(text, pos));
    return out;
}

} // namespace

std::u16string Utf8ToWide(std::string_view text)
{
    return Transcode(text, DecodeNext, AppendUtf16);
}

std::string WideToUtf8(std::u16string_view text)
{
    return Transcode(text, NextWide, AppendUtf8);
}

std::u16string Utf32ToWide(std::u32string_view text)
{
    return Transcode(text, NextUtf32, AppendUtf16);
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    return Transcode(text, NextUtf32, AppendUtf8);
}

size_t DecodeUtf8(std::string_view text, char32_t* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t count = 0;
    for (size_t pos = 0; pos < text.size() && text[pos] != '\0' && count + 1 < capacity;)
        out[count++] = DecodeNext(text, pos);
    out[count] = 0;
    return count;
}

} // namespace vx::misc
