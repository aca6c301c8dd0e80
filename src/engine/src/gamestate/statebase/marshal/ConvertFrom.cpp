#include "gamestate/statebase/marshal/ConvertFrom.h"

#include "vx/misc/Assert.h"
#include "vx/misc/TextConversion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

namespace gamestate::marshal
{
namespace
{

// Reals below this magnitude round to a finite float. The 16-digit text of FLT_MAX lies just above FLT_MAX
// itself, so FLT_MAX alone would not be enough to read back what was saved.
const double s_FloatOverflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

void ReportWrongType()
{
    VX_ASSERT(0 && "Wrong type");
}

// The JSON library's own range tests, so that its conversions below never throw.
bool FitsIntegral(const Json::Value& value, int)
{
    return value.isInt();
}
bool FitsIntegral(const Json::Value& value, unsigned int)
{
    return value.isUInt();
}
bool FitsIntegral(const Json::Value& value, long long)
{
    return value.isInt64();
}

template <typename T> T IntegralOf(const Json::Value& value)
{
    if constexpr (std::is_same_v<T, int>)
        return value.asInt();
    else if constexpr (std::is_same_v<T, unsigned int>)
        return value.asUInt();
    else
        return value.asInt64();
}

// A number of any kind as T when it lies in T's range: reals truncated toward zero, true as 1.
template <typename T> bool NumberOf(const Json::Value& value, T& out)
{
    switch (value.type())
    {
    case Json::booleanValue:
        out = value.asBool() ? 1 : 0;
        return true;
    case Json::intValue:
    case Json::uintValue:
        if (!FitsIntegral(value, T()))
            return false;
        out = IntegralOf<T>(value);
        return true;
    case Json::realValue:
    {
        // T's range is [-2^digits, 2^digits) for signed types and [0, 2^digits) for unsigned ones, exact
        // in a double.
        const double truncated = std::trunc(value.asDouble());
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::is_signed_v<T> ? -limit : 0.0;
        if (!(truncated >= lowest && truncated < limit))
            return false;
        out = static_cast<T>(truncated);
        return true;
    }
    default:
        return false;
    }
}

template <typename T> void ConvertNumber(const Json::Value& value, T& out, bool assertWrongType)
{
    if (NumberOf(value, out))
        return;
    out = 0;
    if (assertWrongType)
        ReportWrongType();
}

// The string's bytes, or false for any other kind.
bool BytesOf(const Json::Value& value, std::string_view& out)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.isString() || !value.getString(&begin, &end))
        return false;
    out = std::string_view(begin, static_cast<size_t>(end - begin));
    return true;
}

} // namespace

void ConvertFrom(const Json::Value& value, int& out)
{
    ConvertNumber(value, out, true);
}

void ConvertFrom(const Json::Value& value, unsigned int& out)
{
    ConvertNumber(value, out, true);
}

void ConvertFrom(const Json::Value& value, long long& out)
{
    ConvertNumber(value, out, false);
}

void ConvertFrom(const Json::Value& value, bool& out)
{
    out = value.isBool() && value.asBool();
    if (!value.isBool())
        ReportWrongType();
}

void ConvertFrom(const Json::Value& value, float& out)
{
    out = 0.0f;
    switch (value.type())
    {
    case Json::booleanValue:
    case Json::intValue:
    case Json::uintValue:
        // Every 64-bit integer lies within the float range.
        out = value.asFloat();
        return;
    case Json::realValue:
        if (const double real = value.asDouble(); std::isfinite(real) && std::fabs(real) < s_FloatOverflow)
        {
            out = static_cast<float>(real);
            return;
        }
        break;
    default:
        break;
    }
    ReportWrongType();
}

void ConvertFrom(const Json::Value& value, vx::IdString& out)
{
    std::string_view bytes;
    if (!BytesOf(value, bytes))
    {
        out = vx::IdString();
        ReportWrongType();
        return;
    }
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.size() >= vx::IdString::StringLen)
    {
        VX_ASSERT_MSG(false, u"str.length() < vx::IdString::StringLen");
        bytes = bytes.substr(0, vx::IdString::StringLen - 1);
    }
    out.Assign(bytes);
}

void ConvertFrom(const Json::Value& value, WideText& out)
{
    std::string_view bytes;
    if (!BytesOf(value, bytes))
    {
        out = WideText();
        ReportWrongType();
        return;
    }
    out.Assign(vx::misc::Utf8ToWide(bytes));
}

} // namespace gamestate::marshal
