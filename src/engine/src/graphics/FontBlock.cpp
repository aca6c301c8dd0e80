/*
 * Turns a textual font description into a compact little-endian block, and such a block into the
 * CFontData a font uses. The block holds a header with metrics, then the glyph records, then the
 * kerning pairs they point to by offset. ReadFontGeometry runs both halves in a row, so a table
 * built from text passes the same checks as a block from elsewhere.
 */
#include "vx/graphics/FontBlock.h"

#include "FontGeometryReader.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Log.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>

namespace vx::graphics
{
namespace
{

constexpr char FontLog[] = "font";
constexpr uint32_t PairSize = 4;
constexpr uint16_t LineFeed = 0x0A;
constexpr uint16_t Space = 0x20;

using misc::WriteLeU16;
using misc::WriteLeU32;

// The header's metric fields in block order, from offset 8.
constexpr size_t MetricFieldCount = 9;
// Writer and reader both go through this list, so their field order cannot drift apart. The
// pointers are valid only as long as `m`.
std::array<int32_t*, MetricFieldCount> MetricFields(CFontData::SMetrics& m)
{
    return {&m.pixHeight,  &m.space,      &m.lineGap,    &m.symbolGap, &m.baseline,
            &m.padding[0], &m.padding[1], &m.padding[2], &m.padding[3]};
}

// Previous code -> amount, per glyph code.
using KerningTable = std::map<uint16_t, std::map<uint16_t, int16_t>>;

} // namespace

std::vector<uint8_t> BuildFontBlock(std::string_view geometryText, uint32_t surfaceWidth,
                                    uint32_t surfaceHeight)
{
    SFontGeometry geometry = ReadGeometry(geometryText);

    KerningTable kerning;
    uint64_t countedPairs = 0;
    for (const SFontGeometry::SPair& pair : geometry.pairs)
        if (pair.chars.size() >= 2)
        {
            // Pairs are filed under the second character: for "AV" the amount sits at glyph V with
            // previous A. A repeated pair replaces the earlier amount.
            kerning[uint16_t(pair.chars[1])][uint16_t(pair.chars[0])] = int16_t(ParseCInt(pair.value));
            ++countedPairs;
        }

    // Space and line feed replace any glyph the text gave for those codes: space only advances,
    // and line feed has nothing set but its code.
    SFontGeometry::SGlyph space;
    space.code = Space;
    space.advance = geometry.metrics.space;
    geometry.glyphs[Space] = space;
    geometry.glyphs[LineFeed] = SFontGeometry::SGlyph{LineFeed};

    const uint32_t glyphCount = uint32_t(geometry.glyphs.size());
    const uint64_t pairsStart = FontBlockHeaderSize + uint64_t(FontBlockGlyphSize) * glyphCount;
    // The size counts each pair read, even those not written later, such as repeats or pairs of a
    // code without a glyph. Two entries for one pair reserve 8 bytes and use 4; the rest stay zero
    // at the end.
    std::vector<uint8_t> block(size_t(pairsStart + PairSize * countedPairs), 0);
    uint8_t* const out = block.data();
    WriteLeU32(out, FontBlockMagic);
    WriteLeU32(out + 4, uint32_t(block.size()));
    const auto fields = MetricFields(geometry.metrics);
    for (size_t i = 0; i < MetricFieldCount; ++i)
        WriteLeU32(out + 8 + 4 * i, uint32_t(*fields[i]));
    WriteLeU32(out + 44, glyphCount);

    // Written as x * (1 / W), which is not always the same float as x / W.
    const float invWidth = 1.0f / float(surfaceWidth ? surfaceWidth : 1);
    // A surface side of 0 counts as 1 to avoid dividing by zero. On a surface 256 wide, a glyph at
    // x 32 with width 16 gets left 0.125 and right 0.1875.
    const float invHeight = 1.0f / float(surfaceHeight ? surfaceHeight : 1);
    uint8_t* record = out + FontBlockHeaderSize;
    size_t pairAt = size_t(pairsStart);
    for (const auto& [code, glyph] : geometry.glyphs)
    {
        const auto pairs = code == Space || code == LineFeed ? kerning.end() : kerning.find(code);
        const uint32_t pairCount = pairs == kerning.end() ? 0 : uint32_t(pairs->second.size());
        WriteLeU16(record, code);
        record[2] = uint8_t(glyph.advance);
        record[3] = uint8_t(glyph.topOffset);
        WriteLeU16(record + 4, uint16_t(glyph.x));
        WriteLeU16(record + 6, uint16_t(glyph.y));
        WriteLeU16(record + 8, uint16_t(glyph.width));
        WriteLeU16(record + 10, uint16_t(glyph.height));
        const float coords[4] = {float(glyph.x) * invWidth, float(glyph.y) * invHeight,
                                 float(glyph.x + glyph.width) * invWidth,
                                 float(glyph.y + glyph.height) * invHeight};
        for (int i = 0; i < 4; ++i)
            WriteLeU32(record + 12 + 4 * i, std::bit_cast<uint32_t>(coords[i]));
        WriteLeU32(record + 28, pairCount);
        // Written even when the glyph has no pairs; the loader ignores the offset when the count
        // is 0.
        WriteLeU32(record + 32, uint32_t(pairAt));
        if (pairCount != 0)
            for (const auto& [previous, amount] : pairs->second)
            {
                WriteLeU16(out + pairAt, previous);
                WriteLeU16(out + pairAt + 2, uint16_t(amount));
                pairAt += PairSize;
            }
        record += FontBlockGlyphSize;
    }
    return block;
}

// Returns null for a block that breaks a size, range or order rule, and leaves nothing half built.
// Bytes beyond the stored total are ignored.
std::shared_ptr<const CFontData> LoadFontBlock(std::span<const uint8_t> bytes)
{
    using misc::ReadLeU16;
    using misc::ReadLeU32;
    if (bytes.size() < FontBlockHeaderSize || ReadLeU32(bytes, 0) != FontBlockMagic)
        return nullptr;
    // Held in 64 bits so that sums and products of 32-bit fields cannot wrap past the checks.
    const uint64_t total = ReadLeU32(bytes, 4);
    const uint64_t glyphCount = ReadLeU32(bytes, 44);
    const uint64_t pairsStart = FontBlockHeaderSize + FontBlockGlyphSize * glyphCount;
    // This also bounds glyphCount by the real data size before the vectors below are allocated
    // from it.
    if (total < FontBlockHeaderSize || total > bytes.size() || pairsStart > total)
        return nullptr;

    CFontData::SMetrics metrics;
    const auto fields = MetricFields(metrics);
    for (size_t i = 0; i < MetricFieldCount; ++i)
    {
        // Distances on a glyph sheet: beyond 16 bits they come from damage, and the layout's sums of them
        // must not overflow.
        *fields[i] = int32_t(ReadLeU32(bytes, 8 + 4 * i));
        if (*fields[i] < INT16_MIN || *fields[i] > INT16_MAX)
            return nullptr;
    }

    std::vector<FontGlyph> glyphs(glyphCount);
    std::vector<uint32_t> pairCounts(glyphCount);
    std::vector<FontKerningPair> pairs;
    for (size_t i = 0; i < glyphCount; ++i)
    {
        const size_t at = FontBlockHeaderSize + FontBlockGlyphSize * i;
        FontGlyph& glyph = glyphs[i];
        glyph.code = ReadLeU16(bytes, at);
        // Codes must rise strictly, which rules out duplicates as well.
        if (i > 0 && glyph.code <= glyphs[i - 1].code)
            return nullptr;
        glyph.advance = bytes[at + 2];
        glyph.topOffset = bytes[at + 3];
        // The cast through int16_t brings negative values back: -3 is stored as 0xFFFD and read as
        // -3.
        glyph.x = int16_t(ReadLeU16(bytes, at + 4));
        glyph.y = int16_t(ReadLeU16(bytes, at + 6));
        glyph.width = int16_t(ReadLeU16(bytes, at + 8));
        glyph.height = int16_t(ReadLeU16(bytes, at + 10));
        glyph.left = std::bit_cast<float>(ReadLeU32(bytes, at + 12));
        glyph.top = std::bit_cast<float>(ReadLeU32(bytes, at + 16));
        glyph.right = std::bit_cast<float>(ReadLeU32(bytes, at + 20));
        glyph.bottom = std::bit_cast<float>(ReadLeU32(bytes, at + 24));
        const uint64_t count = ReadLeU32(bytes, at + 28);
        const uint64_t offset = ReadLeU32(bytes, at + 32);
        if (count != 0 && (offset < pairsStart || offset + PairSize * count > total))
            return nullptr;
        for (uint64_t p = 0; p < count; ++p)
        {
            const FontKerningPair pair{ReadLeU16(bytes, size_t(offset + PairSize * p)),
                                       int16_t(ReadLeU16(bytes, size_t(offset + PairSize * p + 2)))};
            // Order is checked within one glyph only, since p > 0 skips the last pair of the glyph
            // before. CFont::SearchKerning relies on it.
            if (p > 0 && pair.previous <= pairs.back().previous)
                return nullptr;
            pairs.push_back(pair);
        }
        // All pairs go into one array in glyph order; these counts tell where each glyph's share
        // ends.
        pairCounts[i] = uint32_t(count);
    }
    return std::make_shared<const CFontData>(metrics, std::move(glyphs), std::move(pairs), pairCounts);
}

// The texture has to be set first, because the glyph coordinates are fractions of its surface
// size. On failure the font keeps the table it had.
bool ReadFontGeometry(CFont& font, std::string_view geometry)
{
    const CTexture* texture = font.GetTexture();
    if (!texture || !texture->m_Surface)
    {
        VX_LOG(FontLog, misc::LogError, "Font '%s' has no texture", font.m_Id.CStr());
        return false;
    }
    const std::vector<uint8_t> block =
        BuildFontBlock(geometry, texture->m_Surface->GetWidth(), texture->m_Surface->GetHeight());
    std::shared_ptr<const CFontData> table = LoadFontBlock(block);
    if (!table)
    {
        VX_LOG(FontLog, misc::LogError, "Font '%s' has metrics beyond 16 bits", font.m_Id.CStr());
        return false;
    }
    font.SetData(std::move(table));
    return true;
}

} // namespace vx::graphics
