#pragma once

#include <cstdint>
#include <string_view>

namespace vx::core
{

// Four signed 16-bit components with 255 as full intensity and full opacity. The type does not hold
// them to 0..255; the multiply and Clamp do.
class CColor
{
public:
    constexpr CColor() = default;
    constexpr CColor(int16_t red, int16_t green, int16_t blue, int16_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // 0xAARRGGBB.
    static CColor FromArgb(uint32_t value);
    // Built from the components as they are: one outside 0..255 spills into its neighbours' bytes.
    uint32_t ToArgb() const;

    // Component-wise product scaled to 0..255, truncated, then clamped.
    CColor& operator*=(const CColor& other);
    void Clamp();

    bool operator==(const CColor& other) const = default;

    int16_t r = 255;
    int16_t g = 255;
    int16_t b = 255;
    int16_t a = 255;
};

// "#a r g b" (up to four integer literals, missing ones stay 255, not clamped) or a decimal 0xAARRGGBB
// held to the signed 32-bit range; an empty or null text gives (0, 0, 0, 0).
CColor ParseColorString(const char* text);

// A decimal 0xAARRGGBB (leading white space, optional sign, digits) held to the signed 32-bit range.
CColor ParseArgbColor(const char* text);

// An attribute's colour text into `out`: "#a r g b" as integer literals or "$a r g b" in hexadecimal,
// components missing from the text keeping their values in `out`; any other text a decimal 0xAARRGGBB
// held to the signed 32-bit range.
void ParseColor(std::string_view text, CColor& out);

} // namespace vx::core
