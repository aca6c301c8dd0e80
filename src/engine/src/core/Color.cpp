#include "vx/core/Color.h"

#include "vx/misc/ClampedDecimal.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vx::core
{
namespace
{
// The single-precision value of 1/255; 255 * c * k truncates to c for every c in 0..255.
constexpr float s_InvFull = 0.003921569f;

// Truncated and held to 0..255 in 32 bits: the product of two components outside 0..255 does not fit the
// 16-bit component (|x * y| / 255 stays below 2^23, exact in int32).
int16_t ScaledProduct(int16_t x, int16_t y)
{
    const int32_t scaled = static_cast<int32_t>(static_cast<float>(x * y) * s_InvFull);
    return static_cast<int16_t>(std::clamp(scaled, 0, 255));
}

int16_t Clamped(int16_t c)
{
    return std::clamp<int16_t>(c, 0, 255);
}
} // namespace

CColor CColor::FromArgb(uint32_t value)
{
    return CColor(static_cast<int16_t>((value >> 16) & 255), static_cast<int16_t>((value >> 8) & 255),
                  static_cast<int16_t>(value & 255), static_cast<int16_t>((value >> 24) & 255));
}

uint32_t CColor::ToArgb() const
{
    // Unsigned arithmetic keeps the spill of out-of-range components well defined.
    const auto u = [](int16_t c) { return static_cast<uint32_t>(static_cast<int32_t>(c)); };
    return ((u(a) << 8 | u(r)) << 8 | u(g)) << 8 | u(b);
}

CColor& CColor::operator*=(const CColor& other)
{
    r = ScaledProduct(r, other.r);
    g = ScaledProduct(g, other.g);
    b = ScaledProduct(b, other.b);
    a = ScaledProduct(a, other.a);
    return *this;
}

void CColor::Clamp()
{
    r = Clamped(r);
    g = Clamped(g);
    b = Clamped(b);
    a = Clamped(a);
}

CColor ParseColorString(const char* text)
{
    if (!text || !*text)
        return CColor(0, 0, 0, 0);
    if (*text == '#')
    {
        CColor color;
        std::sscanf(text, "#%hi %hi %hi %hi", &color.a, &color.r, &color.g, &color.b);
        return color;
    }
    return ParseArgbColor(text);
}

CColor ParseArgbColor(const char* text)
{
    return CColor::FromArgb(static_cast<uint32_t>(misc::ParseClampedInt32(text ? text : "").value_or(0)));
}

void ParseColor(std::string_view value, CColor& out)
{
    const std::string text(value); // sscanf needs the terminator an attribute slice lacks
    if (text.starts_with('#'))
    {
        std::sscanf(text.c_str(), "#%hi %hi %hi %hi", &out.a, &out.r, &out.g, &out.b);
        return;
    }
    if (text.starts_with('$'))
    {
        unsigned short argb[4];
        const int read =
            std::sscanf(text.c_str(), "$%hx %hx %hx %hx", &argb[0], &argb[1], &argb[2], &argb[3]);
        int16_t* const components[4] = {&out.a, &out.r, &out.g, &out.b};
        for (int i = 0; i < read; ++i)
            *components[i] = static_cast<int16_t>(argb[i]);
        return;
    }
    out = ParseArgbColor(text.c_str());
}

} // namespace vx::core
