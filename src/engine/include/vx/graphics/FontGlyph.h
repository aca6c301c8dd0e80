#pragma once

#include <cstdint>
#include <span>

namespace vx::graphics
{

// Codes below this (Latin-1) are looked up in one step: glyphs by a direct table, kerning by a row of
// amounts per glyph.
inline constexpr uint16_t FontDirectCodes = 256;

// A kerning pair of a glyph: the amount in pixels added to the pen before the glyph when it follows
// `previous`.
struct FontKerningPair
{
    uint16_t previous = 0;
    int16_t amount = 0;
};

// One glyph of a font's table: its advance, where its image lies in the font texture (pixels and texture
// coordinates) and its kerning pairs, sorted by ascending previous code.
struct FontGlyph
{
    uint16_t code = 0;
    uint8_t advance = 0;
    uint8_t topOffset = 0; // pixels from the line top down to the top of the glyph image
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    std::span<const FontKerningPair> pairs; // into the table that holds the glyph
    // The amounts of `pairs` indexed by a previous code below FontDirectCodes (0 where there is no pair);
    // null when no pair's previous code is that low.
    const int16_t* directPairs = nullptr;
};

} // namespace vx::graphics
