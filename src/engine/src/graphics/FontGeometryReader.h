#pragma once

#include "vx/graphics/FontData.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx::graphics
{

// What a geometry XML text says, before the block is built: metrics as the reader derives them, the glyph
// records by code and the kerning pairs in the order they were recorded.
struct SFontGeometry
{
    struct SGlyph
    {
        uint16_t code = 0;
        int32_t advance = 0;
        int32_t topOffset = 0;
        int16_t x = 0, y = 0, width = 0, height = 0;
    };
    struct SPair
    {
        std::u16string chars;
        std::string value;
    };

    int32_t version = 0;
    CFontData::SMetrics metrics;
    std::map<uint16_t, SGlyph> glyphs;
    std::vector<SPair> pairs; // first pair of each chars text only
};

// Reads as much of the text as parses; never fails.
SFontGeometry ReadGeometry(std::string_view text);

// C's atoi without its undefined overflow: whitespace, sign, decimal digits, clamped to int32; no digits 0.
int32_t ParseCInt(std::string_view text);

} // namespace vx::graphics
