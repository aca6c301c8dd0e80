#include "gamestate/statebase/marshal/WriteStyled.h"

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
// An array goes on one line when it has fewer elements than this...
constexpr Json::ArrayIndex s_MaxLineElements = 25;
// ...and its line is shorter than this.
constexpr size_t s_LineLimit = 74;

class CStyledWriter
{
public:
    explicit CStyledWriter(std::string& out) : m_Out(out) {}

    void WriteValue(const Json::Value& value, size_t depth)
    {
        switch (value.type())
        {
        case Json::nullValue:
            m_Out += "null";
            break;
        case Json::intValue:
            WriteInteger(value.asLargestInt());
            break;
        case Json::uintValue:
            WriteInteger(value.asLargestUInt());
            break;
        case Json::realValue:
            WriteReal(value.asDouble());
            break;
        case Json::stringValue:
            WriteString(value);
            break;
        case Json::booleanValue:
            m_Out += value.asBool() ? "true" : "false";
            break;
        case Json::arrayValue:
            WriteArray(value, depth);
            break;
        case Json::objectValue:
            WriteObject(value, depth);
            break;
        }
    }

private:
    void NewLine(size_t depth)
    {
        m_Out += '\n';
        m_Out.append(depth * s_IndentWidth, ' ');
    }

    template <typename T> void WriteInteger(T value)
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        m_Out.append(buffer, result.ptr);
    }

    // "%#.16g" with the exponent's digits padded to three; without an exponent, trailing zeros are cut to
    // one character after the last other digit. Infinities and NaN have no JSON form and are written as 0.
    void WriteReal(double value)
    {
        if (!std::isfinite(value))
            value = 0.0;
        char buffer[40];
        const int length = std::snprintf(buffer, sizeof(buffer), "%#.16g", value);
        const char* const exponent = std::strchr(buffer, 'e');
        if (exponent)
        {
            // "e", the sign, then digits.
            const char* const digits = exponent + 2;
            m_Out.append(buffer, static_cast<size_t>(digits - buffer));
            m_Out.append(3 - std::min<size_t>(3, std::strlen(digits)), '0');
            m_Out.append(digits);
            return;
        }
        const char* last = buffer + length - 1;
        if (*last == '0')
        {
            while (*last == '0')
                --last;
            // Keep one character after the last digit that is not 0: a zero after the point, or that digit's
            // successor.
            ++last;
        }
        m_Out.append(buffer, static_cast<size_t>(last + 1 - buffer));
    }

    void WriteString(const Json::Value& value)
    {
        const char* begin = nullptr;
        const char* end = nullptr;
        value.getString(&begin, &end);
        WriteQuoted(begin, end);
    }

    void WriteQuoted(const char* begin, const char* end)
    {
        static constexpr char s_Hex[] = "0123456789ABCDEF";
        m_Out += '"';
        for (const char* run = begin; run != end;)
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

    static bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

    static bool IsFilledContainer(const Json::Value& value)
    {
        return (value.isArray() || value.isObject()) && !value.empty();
    }

    void WriteArray(const Json::Value& value, size_t depth)
    {
        const Json::ArrayIndex size = value.size();
        if (size == 0)
        {
            m_Out += "[]";
            return;
        }
        if (size < s_MaxLineElements && !std::any_of(value.begin(), value.end(), IsFilledContainer))
        {
            // Written on one line first; taken back when the line is too long.
            const size_t start = m_Out.size();
            m_Out += "[ ";
            for (Json::ArrayIndex i = 0; i < size; ++i)
            {
                if (i > 0)
                    m_Out += ", ";
                WriteValue(value[i], depth + 1);
            }
            m_Out += " ]";
            if (m_Out.size() - start < s_LineLimit)
                return;
            m_Out.resize(start);
        }
        m_Out += '[';
        for (Json::ArrayIndex i = 0; i < size; ++i)
        {
            if (i > 0)
                m_Out += ',';
            NewLine(depth + 1);
            WriteValue(value[i], depth + 1);
        }
        NewLine(depth);
        m_Out += ']';
    }

    void WriteObject(const Json::Value& value, size_t depth)
    {
        if (value.empty())
        {
            m_Out += "{}";
            return;
        }
        // The library keeps members in byte order of their names.
        m_Out += '{';
        bool first = true;
        for (auto member = value.begin(); member != value.end(); ++member)
        {
            if (!first)
                m_Out += ',';
            first = false;
            NewLine(depth + 1);
            const char* nameEnd = nullptr;
            const char* const name = member.memberName(&nameEnd);
            WriteQuoted(name, nameEnd);
            m_Out += " : ";
            WriteValue(*member, depth + 1);
        }
        NewLine(depth);
        m_Out += '}';
    }

    std::string& m_Out;
};

} // namespace

std::string WriteStyled(const Json::Value& value)
{
    std::string text;
    CStyledWriter(text).WriteValue(value, 0);
    text += '\n';
    return text;
}

} // namespace gamestate::marshal
