#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vx::graphics
{

class CFont;
class CFontData;

// The packaged form of a font's glyph table: a little-endian block with magic "FNT" 2, a 48-byte header,
// 36-byte glyph records sorted by code and 4-byte kerning pairs.
inline constexpr uint32_t FontBlockMagic = 0x02544E46;
inline constexpr uint32_t FontBlockHeaderSize = 48;
inline constexpr uint32_t FontBlockGlyphSize = 36;

// Builds the block from a geometry XML text ("Font", "Char" and "Pair" elements) for a glyph image of
// surfaceWidth x surfaceHeight pixels. A damaged text gives the glyphs read until the damage.
std::vector<uint8_t> BuildFontBlock(std::string_view geometry, uint32_t surfaceWidth, uint32_t surfaceHeight);

// Decodes a block after checking every size, offset and order in it and that each metric fits 16 bits; null
// for a damaged block. The bytes
// need no alignment and are not referenced afterwards.
std::shared_ptr<const CFontData> LoadFontBlock(std::span<const uint8_t> bytes);

// Gives the font the table built from a geometry text over its texture's surface size. False, logged,
// without a texture and for metrics beyond 16 bits.
bool ReadFontGeometry(CFont& font, std::string_view geometry);

} // namespace vx::graphics
