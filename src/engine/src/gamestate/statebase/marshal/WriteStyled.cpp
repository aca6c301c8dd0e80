/*
 * Writes JSON values as indented text, appended directly to the caller's string. WriteValue picks
 * the form by type and calls itself for array elements and object members. Objects can also be
 * written piecewise: WriteMemberName before each value, then CloseObject once, with a flag that
 * tells whether no member came. The depth passed along sets the indentation of each new line.
 */
#include "gamestate/statebase/marshal/WriteStyled.h"

#include "gamestate/statebase/marshal/StyledWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gamestate::marshal
{
namespace
{

constexpr size_t s_IndentWidth = 3;

// The parameter is unsigned so that bytes from 0x80 up, which a signed char would make negative,
// don't count as control characters and UTF-8 text passes unchanged.
bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

template <typename T> void AppendInteger(std::string& out, T value)
{
    // The longest 64-bit values take 20 characters, sign included, and to_chars adds no
    // terminator, so the conversion can't run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

} // namespace

void CStyledWriter::WriteValue(const Json::Value& value, size_t depth)
{
    switch (value.type())
    {
    case Json::nullValue:
        m_Out += "null";
        break;
    case Json::intValue:
        AppendInteger(m_Out, value.asLargestInt());
        break;
    case Json::uintValue:
        AppendInteger(m_Out, value.asLargestUInt());
        break;
    case Json::realValue:
        WriteReal(value.asDouble());
        break;
    case Json::stringValue:
    {
        const char* begin = nullptr;
        const char* end = nullptr;
        value.getString(&begin, &end);
        // The length comes from the two pointers, so a string with a zero byte inside is written
        // whole.
        WriteQuoted(std::string_view(begin, static_cast<size_t>(end - begin)));
        break;
    }
    case Json::booleanValue:
        m_Out += value.asBool() ? "true" : "false";
        break;
    case Json::arrayValue:
        WriteArray(value.size(), depth,
                   [&](size_t i, size_t elementDepth)
                   { WriteValue(value[static_cast<Json::ArrayIndex>(i)], elementDepth); });
        break;
    case Json::objectValue:
    {
        // The library keeps members in byte order of their names.
        bool first = true;
        for (auto member = value.begin(); member != value.end(); ++member)
        {
            const char* nameEnd = nullptr;
            const char* const name = member.memberName(&nameEnd);
            WriteMemberName(std::string_view(name, static_cast<size_t>(nameEnd - name)), depth, first);
            // The value's own depth is one more, so the closing brace of a nested object lines up
            // with its member's name.
            WriteValue(*member, depth + 1);
            first = false;
        }
        // The flag is still true only if the loop met no member, which is the empty case of
        // CloseObject.
        CloseObject(depth, first);
        break;
    }
    }
}

// The first member also writes the opening brace, so nothing opens an object beforehand. Each
// later one writes the comma that ends its predecessor, which leaves no comma after the last.
void CStyledWriter::WriteMemberName(std::string_view name, size_t depth, bool first)
{
    m_Out += first ? '{' : ',';
    NewLine(depth + 1);
    WriteQuoted(name);
    m_Out += " : ";
}

void CStyledWriter::CloseObject(size_t depth, bool empty)
{
    if (empty)
    {
        // No member has written an opening brace here, so both braces are added at once.
        m_Out += "{}";
        return;
    }
    NewLine(depth);
    m_Out += '}';
    m_WroteFilledContainer = true;
}

void CStyledWriter::NewLine(size_t depth)
{
    // Save files nest a few levels: their line feed and indentation are one append.
    static constexpr std::string_view s_Indented = "\n                                                ";
    // The line feed plus three spaces per level: depth 2 gives 7 characters. Deeper lines than the
    // prepared text holds take the two appends below.
    const size_t length = 1 + depth * s_IndentWidth;
    if (length <= s_Indented.size())
    {
        m_Out.append(s_Indented.data(), length);
        return;
    }
    m_Out += '\n';
    m_Out.append(depth * s_IndentWidth, ' ');
}

// "%#.16g" with the exponent's digits padded to three; without an exponent, trailing zeros are cut to
// one character after the last other digit. Infinities and NaN have no JSON form and are written as 0.
void CStyledWriter::WriteReal(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[40];
    // The '#' flag keeps the decimal point and trailing zeros, so a whole number such as 2 still
    // comes out as a real: "2.000000000000000".
    const int length = std::snprintf(buffer, sizeof(buffer), "%#.16g", value);
    const char* const exponent = std::strchr(buffer, 'e');
    if (exponent)
    {
        // "e", the sign, then digits.
        const char* const digits = exponent + 2;
        m_Out.append(buffer, static_cast<size_t>(digits - buffer));
        // Pads what the C library prints as two digits: for 1e20 the digits are "20", one zero is
        // added and the text ends in "e+020". Three digits get no padding. Zeros in the mantissa
        // stay.
        m_Out.append(3 - std::min<size_t>(3, std::strlen(digits)), '0');
        m_Out.append(digits);
        return;
    }
    const char* last = buffer + length - 1;
    if (*last == '0')
    {
        // The scan needs no bounds check, because the decimal point stops it at the latest. 1.5 is
        // cut back to the 5 and then keeps one zero, giving "1.50"; 2 is cut back to the point and
        // gives "2.0".
        while (*last == '0')
            --last;
        // Keep one character after the last digit that is not 0: a zero after the point, or that digit's
        // successor.
        ++last;
    }
    m_Out.append(buffer, static_cast<size_t>(last + 1 - buffer));
}

// Copies stretches of plain characters in one append and handles only the character that ends each
// stretch on its own. An empty text skips the loop and yields two quotes.
void CStyledWriter::WriteQuoted(std::string_view text)
{
    static constexpr char s_Hex[] = "0123456789ABCDEF";
    m_Out += '"';
    const char* const end = text.data() + text.size();
    for (const char* run = text.data(); run != end;)
    {
        const char* plain = run;
        while (plain != end && !NeedsEscape(static_cast<unsigned char>(*plain)))
            ++plain;
        m_Out.append(run, plain);
        if (plain == end)
            break;
        const auto c = static_cast<unsigned char>(*plain);
        switch (c)
        {
        case '"':
            m_Out += "\\\"";
            break;
        case '\\':
            m_Out += "\\\\";
            break;
        case '\b':
            m_Out += "\\b";
            break;
        case '\f':
            m_Out += "\\f";
            break;
        case '\n':
            m_Out += "\\n";
            break;
        case '\r':
            m_Out += "\\r";
            break;
        case '\t':
            m_Out += "\\t";
            break;
        default:
            m_Out += "\\u00";
            m_Out += s_Hex[c >> 4];
            m_Out += s_Hex[c & 0xF];
            break;
        }
        run = plain + 1;
    }
    m_Out += '"';
}

std::string WriteStyled(const Json::Value& value)
{
    std::string text;
    CStyledWriter(text).WriteValue(value, 0);
    // The text ends in a line feed even for a single value; FileText relies on this when it drops
    // the last character of the quoted id.
    text += '\n';
    return text;
}

} // namespace gamestate::marshal
