#include "qe/scripts/CommandNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace qe::scripts
{

namespace
{

// The text from its first character that may start a number.
std::string_view NumberStart(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

bool IsNegative(std::string_view text)
{
    return !text.empty() && text.front() == '-';
}

// The text as a number reader sees it: from its first character that may start a number to its last one
// that is no blank.
std::string_view NumberText(std::string_view text)
{
    text = NumberStart(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether std::from_chars reads the whole text as a T, in range or not.
template <typename T> bool ReadsWhole(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() || error == std::errc::result_out_of_range) &&
           end == text.data() + text.size();
}

template <typename T> T Clamp(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

} // namespace

double ReadNumber(std::string_view text)
{
    text = NumberStart(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: a negative exponent makes it 0, else only its sign counts.
        const std::string_view number(text.data(), size_t(end - text.data()));
        const size_t exponent = number.find_first_of("eE");
        if (exponent != std::string_view::npos && number.substr(exponent + 1).starts_with('-'))
            return 0.0;
        return IsNegative(text) ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc())
        return 0.0;
    return std::isnan(value) ? 0.0 : value;
}

int32_t ReadTimeMs(std::string_view text)
{
    const double value = ReadNumber(text);
    return value <= 0.0 ? 0 : Clamp<int32_t>(std::trunc(value));
}

int32_t ReadInteger(std::string_view text)
{
    text = NumberStart(text);
    int64_t value = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (error == std::errc::result_out_of_range)
        return IsNegative(text) ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (error != std::errc())
        return 0;
    return Clamp<int32_t>(double(value));
}

bool IsNumber(std::string_view text)
{
    text = NumberText(text);
    // A digit or a point must come first (after a sign): "inf" and "nan" read as numbers too.
    const std::string_view magnitude = IsNegative(text) ? text.substr(1) : text;
    if (magnitude.empty() ||
        !(std::isdigit(static_cast<unsigned char>(magnitude.front())) || magnitude.front() == '.'))
        return false;
    return ReadsWhole<double>(text);
}

bool IsInteger(std::string_view text)
{
    return ReadsWhole<int64_t>(NumberText(text));
}

} // namespace qe::scripts
