#pragma once

#include <cstdint>

namespace vx::graphics
{

class CTexture;
struct FontGlyph;

// One character as the walk hands it to the modules; positions relative to the rectangle's origin.
struct GlyphItem
{
    char16_t character = 0;
    int32_t index = 0;
    int32_t penX = 0;
    int32_t lineY = 0;
    const FontGlyph* glyph = nullptr; // never null
    CTexture* texture = nullptr;      // of the font that supplied the glyph
};

} // namespace vx::graphics
