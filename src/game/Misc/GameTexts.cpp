/*
 * Turns numbers into UTF-16 text through fixed stack buffers and sets a number into a text with
 * printf-like fields. FormatNumberText copies the text piece by piece and gives the formatter a
 * format rebuilt from checked characters, so a "%s" in the text is copied and not interpreted.
 */
#include "Misc/GameTexts.h"

#include "vx/misc/FormatWide.h"

#include <cstddef>

namespace game
{
namespace
{

constexpr size_t s_NumberCapacity = 64;

// Gives the run of the listed characters that begins at start, possibly empty. start may equal the
// text's size but not exceed it, or substr throws.
std::u16string_view FindSpan(std::u16string_view text, size_t start, std::u16string_view characters)
{
    const size_t end = text.find_first_not_of(characters, start);
    return text.substr(start, (end == std::u16string_view::npos ? text.size() : end) - start);
}

} // namespace

std::u16string FormatTime(int seconds)
{
    char16_t text[s_NumberCapacity];
    // 125 seconds split into 2 and 5 and give "02:05".
    const size_t length =
        vx::misc::FormatWideString(text, s_NumberCapacity, u"%02d:%02d", seconds / 60, seconds % 60);
    return std::u16string(text, length);
}

std::u16string ToWString(int n)
{
    char16_t text[s_NumberCapacity];
    const size_t length = vx::misc::FormatWideString(text, s_NumberCapacity, u"%d", n);
    return std::u16string(text, length);
}

std::u16string FormatNumberText(std::u16string_view text, int n)
{
    std::u16string result;
    bool numberUsed = false;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t percent = text.find(u'%', at);
        // When no '%' is left, percent is npos and the count is larger than what remains, so
        // substr takes the whole rest.
        result.append(text.substr(at, percent - at));
        if (percent == std::u16string_view::npos)
            break;
        if (text.substr(percent, 2) == u"%%")
        {
            result += u'%';
            at = percent + 2;
            continue;
        }
        // '%', flags, width, conversion; a wide field is cut at the buffer's end.
        const std::u16string_view flags = FindSpan(text, percent + 1, u"-+ 0#");
        const std::u16string_view width = FindSpan(text, percent + 1 + flags.size(), u"0123456789");
        const size_t conversion = percent + 1 + flags.size() + width.size();
        const bool isNumber =
            conversion < text.size() && (text[conversion] == u'd' || text[conversion] == u'i');
        if (numberUsed || !isNumber)
        {
            // Only the '%' is copied and the scan goes on right behind it, so the rest of the
            // field follows as plain text.
            result += u'%';
            at = percent + 1;
            continue;
        }
        std::u16string format = u"%";
        // "%03i" has the flag "0" and the width "3", so the format becomes "%03d" and 7 is written
        // as "007".
        format.append(flags).append(width) += u'd';
        char16_t number[s_NumberCapacity];
        result.append(number, vx::misc::FormatWideString(number, s_NumberCapacity, format.c_str(), n));
        numberUsed = true;
        at = conversion + 1;
    }
    return result;
}

} // namespace game
