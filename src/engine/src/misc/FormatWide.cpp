#include "vx/misc/FormatWide.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace vx::misc
{
namespace
{
constexpr int s_DefaultFixedPrecision = 6;
constexpr int s_MaxFixedPrecision = 9;
constexpr uint64_t s_PowersOfTen[s_MaxFixedPrecision + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// Widths and precisions beyond this are held here; the fill they ask for is dropped at the buffer's end
// anyway.
constexpr size_t s_MaxFieldWidth = INT_MAX;

// The destination: keeps room for the terminator, drops what does not fit and counts every character
// produced (what %n reports), so huge widths cost no more than the buffer's size.
class COutput
{
public:
    COutput(char16_t* buffer, size_t capacity)
        : m_Buffer(buffer), m_Limit(capacity > 0 ? capacity - 1 : 0), m_Terminated(capacity > 0)
    {
    }

    void Fill(char16_t character, size_t count)
    {
        const size_t kept = std::min(count, m_Limit - m_Written);
        std::fill_n(m_Buffer + m_Written, kept, character);
        m_Written += kept;
        m_Produced += count;
    }
    void Put(char16_t character) { Fill(character, 1); }
    void Append(std::u16string_view text)
    {
        const size_t kept = std::min(text.size(), m_Limit - m_Written);
        std::copy_n(text.data(), kept, m_Buffer + m_Written);
        m_Written += kept;
        m_Produced += text.size();
    }
    void Terminate()
    {
        if (m_Terminated)
            m_Buffer[m_Written] = 0;
    }
    size_t Produced() const { return m_Produced; }
    size_t Written() const { return m_Written; }

private:
    char16_t* m_Buffer;
    size_t m_Limit;
    bool m_Terminated;
    size_t m_Written = 0;
    size_t m_Produced = 0;
};

// A va_list inside a struct can be passed by reference on every ABI.
struct SArguments
{
    va_list list;
};

struct SFieldFormat
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool isShort = false;
    size_t width = 0;
    int precision = -1; // unset
};

// Room for the longest number field: 64-bit octal is 22 digits; the fixed-point body is at most
// 20 + 1 + 9 characters.
constexpr size_t s_NumberRoom = 32;
using CNumberBuffer = char16_t[s_NumberRoom];

// Writes `value` in `base` at the end of `buffer` and returns the digits.
std::u16string_view Digits(uint64_t value, unsigned base, bool upper, CNumberBuffer& buffer,
                           size_t end = s_NumberRoom)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    size_t pos = end;
    do
    {
        buffer[--pos] = static_cast<char16_t>(digits[value % base]);
        value /= base;
    } while (value != 0);
    return std::u16string_view(buffer + pos, end - pos);
}

// Sign, then zeros up to `minBody` characters of body, then the body, filled to the width with spaces in
// front (behind when left-justified) or, with `zeroFill`, with further zeros after the sign.
void PutField(COutput& out, const SFieldFormat& field, char16_t sign, std::u16string_view body,
              size_t minBody, bool zeroFill)
{
    size_t zeros = minBody > body.size() ? minBody - body.size() : 0;
    const size_t used = (sign ? 1 : 0) + zeros + body.size();
    size_t pad = field.width > used ? field.width - used : 0;
    if (zeroFill && !field.left)
    {
        zeros += pad;
        pad = 0;
    }
    if (!field.left)
        out.Fill(u' ', pad);
    if (sign)
        out.Put(sign);
    out.Fill(u'0', zeros);
    out.Append(body);
    if (field.left)
        out.Fill(u' ', pad);
}

void PutText(COutput& out, const SFieldFormat& field, std::u16string_view text)
{
    PutField(out, field, 0, text, 0, false);
}

char16_t SignOf(const SFieldFormat& field, bool negative)
{
    if (negative)
        return u'-';
    if (field.plus)
        return u'+';
    return field.space ? u' ' : 0;
}

void PutInteger(COutput& out, const SFieldFormat& field, char16_t sign, uint64_t magnitude, unsigned base,
                bool upper)
{
    CNumberBuffer buffer;
    const size_t minDigits = field.precision < 0 ? 0 : static_cast<size_t>(field.precision);
    PutField(out, field, sign, Digits(magnitude, base, upper, buffer), minDigits, field.zero);
}

// Values of 2^64 and more, infinities and NaN: the C library's digits.
void PutHugeFixed(COutput& out, const SFieldFormat& field, char16_t sign, double magnitude, int precision)
{
    char narrow[400];
    const int length = std::snprintf(narrow, sizeof(narrow), "%.*f", precision, magnitude);
    char16_t wide[sizeof(narrow)];
    const size_t count = std::clamp(length, 0, static_cast<int>(sizeof(narrow)) - 1);
    std::copy_n(narrow, count, wide);
    PutField(out, field, sign, std::u16string_view(wide, count), 0, field.zero);
}

// The whole part is exact; the fraction is the remainder scaled to `precision` digits and rounded half up,
// a carry raising the whole part.
void PutFixed(COutput& out, const SFieldFormat& field, double value)
{
    const int precision =
        field.precision < 0 ? s_DefaultFixedPrecision : std::min(field.precision, s_MaxFixedPrecision);
    const char16_t sign = SignOf(field, value < 0);
    const double magnitude = std::fabs(value);
    if (!(magnitude < 0x1p64))
    {
        PutHugeFixed(out, field, sign, magnitude, precision);
        return;
    }

    const uint64_t scale = s_PowersOfTen[precision];
    uint64_t whole = static_cast<uint64_t>(magnitude);
    uint64_t fraction =
        static_cast<uint64_t>((magnitude - static_cast<double>(whole)) * static_cast<double>(scale) + 0.5);
    if (fraction >= scale)
    {
        ++whole;
        fraction -= scale;
    }

    CNumberBuffer buffer;
    size_t start = s_NumberRoom;
    if (precision > 0)
    {
        // The fraction with its leading zeros: digits of scale + fraction without the leading 1.
        start -= Digits(scale + fraction, 10, false, buffer).size() - 1;
        buffer[--start] = u'.';
    }
    start -= Digits(whole, 10, false, buffer, start).size();
    PutField(out, field, sign, std::u16string_view(buffer + start, s_NumberRoom - start), 0, field.zero);
}

// Decimal digits at `format`, saturating; advances past them.
size_t ReadCount(const char16_t*& format)
{
    size_t value = 0;
    for (; *format >= u'0' && *format <= u'9'; ++format)
        value = std::min(value * 10 + static_cast<size_t>(*format - u'0'), s_MaxFieldWidth);
    return value;
}

struct SFlag
{
    char16_t character;
    bool SFieldFormat::*member; // null: accepted and ignored
};

constexpr SFlag s_Flags[] = {
    {u'-', &SFieldFormat::left},
    {u'+', &SFieldFormat::plus},
    {u' ', &SFieldFormat::space},
    {u'0', &SFieldFormat::zero},
    {u'#', nullptr},
};

// Any number of flags in any order.
void ReadFlags(const char16_t*& format, SFieldFormat& field)
{
    for (;; ++format)
    {
        const SFlag* flag =
            std::find_if(std::begin(s_Flags), std::end(s_Flags),
                         [&](const SFlag& candidate) { return candidate.character == *format; });
        if (flag == std::end(s_Flags))
            return;
        if (flag->member)
            field.*flag->member = true;
    }
}

// Digits, or '*' taking the next int argument (which may be negative).
int64_t ReadCountOrArgument(const char16_t*& format, SArguments& args)
{
    if (*format != u'*')
        return static_cast<int64_t>(ReadCount(format));
    ++format;
    return va_arg(args.list, int);
}

// A negative width from the arguments means left-justified.
void ReadWidth(const char16_t*& format, SArguments& args, SFieldFormat& field)
{
    const int64_t width = ReadCountOrArgument(format, args);
    field.left = field.left || width < 0;
    field.width = static_cast<size_t>(width < 0 ? -width : width);
}

// A '.' alone is precision 0; a negative one from the arguments leaves it unset.
void ReadPrecision(const char16_t*& format, SArguments& args, SFieldFormat& field)
{
    if (*format != u'.')
        return;
    ++format;
    const int64_t precision = ReadCountOrArgument(format, args);
    field.precision = precision < 0 ? -1 : static_cast<int>(precision);
}

void ReadLength(const char16_t*& format, SFieldFormat& field)
{
    for (; *format == u'h' || *format == u'l' || *format == u'L'; ++format)
        field.isShort = field.isShort || *format == u'h';
}

// Carries out one conversion. Returns false when the format ended inside it.
bool Convert(const char16_t*& format, SArguments& args, const SFieldFormat& field, COutput& out)
{
    const char16_t conversion = *format;
    if (conversion == 0)
        return false;
    ++format;

    switch (conversion)
    {
    case u'd':
    case u'i':
    {
        int value = va_arg(args.list, int);
        if (field.isShort)
            value = static_cast<int16_t>(value);
        const int64_t wide = value;
        PutInteger(out, field, SignOf(field, wide < 0), static_cast<uint64_t>(wide < 0 ? -wide : wide), 10,
                   false);
        break;
    }
    case u'u':
    case u'o':
    case u'x':
    case u'X':
    {
        unsigned value = va_arg(args.list, unsigned);
        if (field.isShort)
            value = static_cast<uint16_t>(value);
        const unsigned base = conversion == u'u' ? 10 : conversion == u'o' ? 8 : 16;
        PutInteger(out, field, 0, value, base, conversion == u'X');
        break;
    }
    case u'p':
        PutInteger(out, field, 0, reinterpret_cast<uintptr_t>(va_arg(args.list, void*)), 16, false);
        break;
    case u'c':
    {
        const char16_t character = static_cast<char16_t>(va_arg(args.list, int));
        PutText(out, field, std::u16string_view(&character, 1));
        break;
    }
    case u's':
    {
        const char16_t* text = va_arg(args.list, const char16_t*);
        if (!text)
            text = u"<NULL>";
        // Never reads past the precision: the text need not be terminated within it.
        const size_t limit = field.precision < 0 ? SIZE_MAX : static_cast<size_t>(field.precision);
        size_t length = 0;
        while (length < limit && text[length] != 0)
            ++length;
        PutText(out, field, std::u16string_view(text, length));
        break;
    }
    case u'f':
        PutFixed(out, field, va_arg(args.list, double));
        break;
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        va_arg(args.list, double);
        break;
    case u'n':
        if (field.isShort)
        {
            if (auto* count = va_arg(args.list, int16_t*))
                *count = static_cast<int16_t>(out.Produced());
        }
        else if (auto* count = va_arg(args.list, int*))
        {
            *count = static_cast<int>(out.Produced());
        }
        break;
    case u'%':
        out.Put(u'%');
        break;
    case u'w':
        if (*format == 0)
            return false;
        ++format;
        break;
    default:
        break;
    }
    return true;
}

// Formats into `buffer` and returns the number of characters kept.
size_t Format(char16_t* buffer, size_t capacity, const char16_t* format, va_list args)
{
    COutput out(buffer, capacity);
    SArguments arguments;
    va_copy(arguments.list, args);

    while (format && *format)
    {
        if (*format != u'%')
        {
            out.Put(*format++);
            continue;
        }
        ++format;
        SFieldFormat field;
        ReadFlags(format, field);
        ReadWidth(format, arguments, field);
        ReadPrecision(format, arguments, field);
        ReadLength(format, field);
        if (!Convert(format, arguments, field, out))
            break;
    }

    va_end(arguments.list);
    out.Terminate();
    return out.Written();
}

} // namespace

char16_t* FormatWide(char16_t* buffer, size_t capacity, const char16_t* format, va_list args)
{
    Format(buffer, capacity, format, args);
    return buffer;
}

size_t FormatWideString(char16_t* buffer, size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t length = Format(buffer, capacity, format, args);
    va_end(args);
    return length;
}

} // namespace vx::misc
