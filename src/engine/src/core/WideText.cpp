// Provisional wide formatting until the engine's wide formatter is available.
#include "WideText.h"

#include <cstdio>

namespace vx::core::detail
{
namespace
{
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        // Example: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}
} // namespace

std::string WideToUtf8(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
    {
        char32_t c = *text;
        // Reading text[1] stays within the string: at worst it is the terminator, which fails the
        // range test. Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and ++text
        // consumes the second half.
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (*++text - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::string FormatWideToUtf8(const char16_t* format, va_list args, size_t maxChars)
{
    std::u16string wide;
    for (const char16_t* p = format; p && *p; ++p)
    {
        // A '%' at the very end has no conversion and is copied as text.
        if (*p != u'%' || !p[1])
        {
            wide.push_back(*p);
            continue;
        }
        ++p;
        if (*p == u'l')
            ++p;
        char number[32];
        switch (*p)
        {
        case u's':
            // A null string argument adds nothing.
            for (const char16_t* s = va_arg(args, const char16_t*); s && *s; ++s)
                wide.push_back(*s);
            continue;
        case u'i':
        case u'd':
            std::snprintf(number, sizeof(number), "%d", va_arg(args, int));
            break;
        case u'u':
            std::snprintf(number, sizeof(number), "%u", va_arg(args, unsigned));
            break;
        default:
            // Other letters are copied without taking an argument, which is how "%%" yields "%".
            wide.push_back(*p);
            continue;
        }
        for (const char* n = number; *n; ++n)
            wide.push_back(static_cast<char16_t>(*n));
    }
    // Cuts UTF-16 units, not UTF-8 bytes: with maxChars 4, "abcd" becomes "abc". A cut through a
    // surrogate pair leaves a lone half, which WideToUtf8 turns into U+FFFD.
    if (maxChars && wide.size() >= maxChars)
        wide.resize(maxChars - 1);
    return WideToUtf8(wide.c_str());
}

} // namespace vx::core::detail
