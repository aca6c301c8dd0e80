#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::fuzz
{

// An input that stands for several files: the texts between zero bytes, at most `count` of them (the
// last one runs to the end of the input).
inline std::vector<std::string_view> SplitAtZeros(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() + 1 < count)
    {
        const size_t zero = rest.find('\0');
        if (zero == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, zero));
        rest.remove_prefix(zero + 1);
    }
    parts.push_back(rest);
    return parts;
}

} // namespace vx::fuzz
