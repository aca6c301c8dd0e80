/*
 * Replaces number references such as "$12" in a UTF-16 text with the strings a lookup returns, in
 * one pass from left to right, so references inside a returned string are not expanded.
 */
#include "vx/res/StringReferences.h"

#include "vx/res/DecimalText.h"

namespace vx::res
{

std::u16string ExpandStringReferences(std::u16string_view text, const StringLookup& lookup)
{
    std::u16string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size())
    {
        const char16_t c = text[at++];
        if (c != u'$')
        {
            out += c;
            continue;
        }
        if (at < text.size() && text[at] == u'$')
        {
            out += u'$';
            ++at;
            continue;
        }
        uint32_t number = 0;
        for (; at < text.size() && IsDecimalDigit(text[at]); ++at)
            number = AppendDecimalDigit(number, static_cast<char>(text[at]));
        // A lone "$" and "$0" both give "$", while "$12a" calls lookup(12) and then copies the
        // "a".
        if (number == 0)
            out += u'$';
        else
            out += lookup(static_cast<int32_t>(number));
    }
    return out;
}

} // namespace vx::res
