/*
 * Renders chosen characters of a font face with FreeType into one PNG texture and writes the
 * geometry XML that goes with it. GenerateFont works in passes: it renders the code points,
 * derives the common ascent, descent and left padding, sizes the cells, lets Pack place them, then
 * copies the coverage and prints the text. The passes can not be reordered, since cell sizes need
 * the extreme bearing and packing needs the cell sizes. ParseCharRanges supplies the sorted code
 * list, and GetKerning repeats the generator's kerning query for a single pair.
 */
#include "FontGenerator.h"

#include "GlyphPng.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

namespace vx::tools
{
namespace
{

constexpr int MaxByteField = 255;    // advance and top offset are single bytes in the block
constexpr uint32_t GlyphSpacing = 1; // transparent pixels between neighbouring glyph images

// Owns the FreeType handles of one run. The face goes before the library, because FT_Done_FreeType
// also destroys the faces still open in it and a later FT_Done_Face would touch freed memory.
struct SFreeType
{
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;

    ~SFreeType()
    {
        if (m_Face)
            FT_Done_Face(m_Face);
        if (m_Library)
            FT_Done_FreeType(m_Library);
    }

    // Stops at the first failing step and leaves the handles opened so far to the destructor. Call
    // it once per object, as a second call would overwrite live handles.
    bool Open(const std::string& path, int sizePx, std::string& error)
    {
        if (FT_Init_FreeType(&m_Library) != 0)
            return error = "FreeType can not start", false;
        if (FT_New_Face(m_Library, path.c_str(), 0, &m_Face) != 0)
            return error = "can not open font '" + path + "'", false;
        if (sizePx <= 0 || FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(sizePx)) != 0)
            return error = "size " + std::to_string(sizePx) + " px is not available", false;
        return true;
    }
};

// One rasterised glyph with its placement in the image.
struct SGlyph
{
    uint32_t m_Code = 0;
    int m_Advance = 0;
    int m_BearingX = 0; // bitmap left relative to the pen
    int m_Top = 0;      // bitmap top above the baseline
    uint32_t m_Width = 0;
    uint32_t m_Rows = 0;
    std::vector<uint8_t> m_Coverage;
    uint32_t m_X = 0, m_Y = 0;         // image rectangle in the texture
    uint32_t m_CellW = 0, m_CellH = 0; // image rectangle size, paddings included
};

std::string CodeName(uint32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

bool ParseCode(std::string_view text, uint32_t& code)
{
    // Asks for at least one digit after "U+", and from_chars must use up the rest: "U+41" gives
    // 0x41 while "U+41x" fails.
    if (text.size() < 3 || (text[0] != 'U' && text[0] != 'u') || text[1] != '+')
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 2, end, code, 16);
    return ec == std::errc() && ptr == end && code <= 0x10FFFF;
}

// The cap at U+FFFF is what lets EncodeUtf8 stop at three bytes; raise one only together with the
// other.
bool Rasterisable(uint32_t code)
{
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return !control && !surrogate && code <= 0xFFFF;
}

// Expects a code that Rasterisable accepts. U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3 and
// the low six bits are 0x29, giving C3 A9.
std::string EncodeUtf8(uint32_t code)
{
    std::string out;
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return out;
}

std::string EscapeXml(const std::string& text)
{
    // Going byte by byte is fine for UTF-8, because the bytes of a multi-byte character are all
    // 0x80 or above and match none of the cases.
    std::string out;
    for (const char c : text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

// A comment may not hold "--".
std::string CommentSafe(std::string text)
{
    // The search resumes at the same place, so longer runs are broken up too: "----" becomes "-
    // --" and then "- - ".
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at))
        text[at + 1] = ' ';
    return text;
}

// The face's copyright notice (name 0 of its Windows Unicode names), ASCII characters only.
std::string Copyright(FT_Face face)
{
    std::string text;
    for (FT_UInt i = 0, count = FT_Get_Sfnt_Name_Count(face); i < count && text.empty(); ++i)
    {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_COPYRIGHT ||
            name.platform_id != TT_PLATFORM_MICROSOFT)
            continue;
        for (FT_UInt at = 0; at + 1 < name.string_len; at += 2)
            if (name.string[at] == 0 && name.string[at + 1] >= 0x20 && name.string[at + 1] < 0x7F)
                text += char(name.string[at + 1]);
    }
    return text;
}

// FreeType renders into the slot that the face shares between loads, so the pixels are copied out
// before the next call overwrites them.
bool Rasterise(FT_Face face, uint32_t code, SGlyph& glyph, std::string& error)
{
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return error = "can not render " + CodeName(code), false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.m_Code = code;
    // Advances come in 1/64 pixel: 640 >> 6 is 10.
    glyph.m_Advance = int(slot->advance.x >> 6);
    glyph.m_BearingX = slot->bitmap_left;
    glyph.m_Top = slot->bitmap_top;
    glyph.m_Width = bitmap.width;
    glyph.m_Rows = bitmap.rows;
    glyph.m_Coverage.resize(size_t(bitmap.width) * bitmap.rows);
    for (uint32_t y = 0; y < bitmap.rows; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x)
            glyph.m_Coverage[size_t(y) * bitmap.width + x] = bitmap.buffer[ptrdiff_t(y) * bitmap.pitch + x];
    return true;
}

// Shelf packing in code order into a power-of-two width near the square of the total area.
void Pack(std::vector<SGlyph>& glyphs, uint32_t& width, uint32_t& height)
{
    uint64_t area = 0;
    uint32_t widest = 1;
    for (const SGlyph& g : glyphs)
    {
        area += uint64_t(g.m_CellW + GlyphSpacing) * (g.m_CellH + GlyphSpacing);
        widest = std::max(widest, g.m_CellW + GlyphSpacing);
    }
    width = 16;
    // With an area of 1000 and a widest cell of 40, 32 passes the area test (1024) but is too
    // narrow, so the width becomes 64. This way a fresh shelf can take any glyph.
    while (uint64_t(width) * width < area || width < widest)
        width *= 2;
    uint32_t x = 0, y = 0, shelf = 0;
    for (SGlyph& g : glyphs)
    {
        if (x + g.m_CellW > width)
        {
            x = 0;
            y += shelf + GlyphSpacing;
            shelf = 0;
        }
        g.m_X = x;
        g.m_Y = y;
        x += g.m_CellW + GlyphSpacing;
        shelf = std::max(shelf, g.m_CellH);
    }
    // At least one row, so that a list with nothing but a space still gives an image.
    height = std::max(1u, y + shelf);
}

} // namespace

// The set sorts and drops duplicates, so "U+0041-U+0043,U+0042" gives three codes. An empty item
// between commas is an error, but one comma at the end is accepted.
bool ParseCharRanges(const std::string& text, std::vector<uint32_t>& codes, std::string& error)
{
    std::set<uint32_t> set;
    std::string_view rest(text);
    while (!rest.empty())
    {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t dash = item.find('-');
        uint32_t first = 0, last = 0;
        const bool ok =
            ParseCode(item.substr(0, dash), first) &&
            (dash == std::string_view::npos ? (last = first, true) : ParseCode(item.substr(dash + 1), last));
        if (!ok || last < first)
            return error = "bad character range '" + std::string(item) + "'", false;
        for (uint32_t c = first; c <= last; ++c)
            set.insert(c);
    }
    if (set.empty())
        return error = "no characters", false;
    codes.assign(set.begin(), set.end());
    return true;
}

bool GenerateFont(const SFontGenOptions& options, SFontGenOutput& out, std::string& error)
{
    if (options.m_Padding < 0 || options.m_Padding > MaxByteField)
        return error = "padding must lie in 0-255", false;
    SFreeType ft;
    if (!ft.Open(options.m_FontPath, options.m_SizePx, error))
        return false;
    const FT_Face face = ft.m_Face;

    out = {};
    int space = 0;
    std::vector<SGlyph> glyphs;
    for (const uint32_t code : options.m_Codes)
    {
        // Index 0 is the face's missing-glyph shape, which would otherwise be drawn as if it were
        // the character.
        if (!Rasterisable(code) || FT_Get_Char_Index(face, code) == 0)
        {
            out.m_Skipped.push_back(code);
            continue;
        }
        SGlyph glyph;
        if (!Rasterise(face, code, glyph, error))
            return false;
        if (code == ' ')
            space = glyph.m_Advance; // the engine makes the space glyph from "Space"
        else
            glyphs.push_back(std::move(glyph));
    }

    // Vertical metrics: the cell reaches from the highest ascent to the lowest descent of face and glyphs.
    int asc = int(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline. The shift rounds down, so -200 becomes -4 and
    // then 4, which rounds the depth up rather than cutting it.
    int desc = int(-(face->size->metrics.descender >> 6));
    int leftmost = 0;
    for (const SGlyph& g : glyphs)
    {
        asc = std::max(asc, g.m_Top);
        desc = std::max(desc, int(g.m_Rows) - g.m_Top);
        leftmost = std::min(leftmost, g.m_BearingX);
    }
    // The image starts at pen - padding left, so the left padding covers the most negative bearing and a
    // positive bearing is baked in as transparent columns.
    const int pad = options.m_Padding;
    // With pad 1 and a leftmost bearing of -2 this is 3. A glyph at bearing -2 then gets 1 empty
    // column and one at bearing 1 gets 4, so all share one pen position.
    const int padLeft = pad - leftmost;
    for (SGlyph& g : glyphs)
    {
        g.m_CellW = uint32_t(padLeft + g.m_BearingX) + g.m_Width + uint32_t(pad);
        g.m_CellH = g.m_Rows + 2 * uint32_t(pad);
        const int topOffset = asc - g.m_Top;
        if (topOffset > MaxByteField || g.m_Advance > MaxByteField || g.m_Advance < 0)
            return error = CodeName(g.m_Code) + " does not fit the byte fields at this size", false;
    }
    if (space > MaxByteField)
        return error = "the space advance does not fit its byte field", false;

    uint32_t width = 0, height = 0;
    Pack(glyphs, width, height);
    if (width > 0x7FFF || height > 0x7FFF)
        return error = "the glyph image exceeds 32767 pixels", false;
    std::vector<uint8_t> coverage(size_t(width) * height, 0);
    for (const SGlyph& g : glyphs)
    {
        const uint32_t left = g.m_X + uint32_t(padLeft + g.m_BearingX);
        const uint32_t top = g.m_Y + uint32_t(pad);
        for (uint32_t y = 0; y < g.m_Rows; ++y)
            std::copy_n(&g.m_Coverage[size_t(y) * g.m_Width], g.m_Width,
                        &coverage[size_t(top + y) * width + left]);
    }
    out.m_Png = EncodeCoveragePng(coverage, width, height);

    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(ft.m_Library, &major, &minor, &patch);
    // With no '/' find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    const std::string fontName = options.m_FontPath.substr(options.m_FontPath.find_last_of('/') + 1);
    char line[512];
    std::string& xml = out.m_Geometry;
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml +=
        "<!-- " +
        CommentSafe(std::string(face->family_name ? face->family_name : "") + " " +
                    (face->style_name ? face->style_name : "") + " (" + fontName + ") " +
                    std::to_string(options.m_SizePx) + " px, padding " + std::to_string(pad) + ", FreeType " +
                    std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch)) +
        " -->\n";
    if (const std::string copyright = Copyright(face); !copyright.empty())
        xml += "<!-- " + CommentSafe(copyright) + " -->\n";
    // PixHeight includes the paddings while Baseline does not: asc 12, desc 4 and pad 1 give 18
    // and 4.
    std::snprintf(line, sizeof line,
                  "<Font Version=\"2\" Padding=\"%d %d %d %d\" PixHeight=\"%d\" Baseline=\"%d\" Space=\"%d\" "
                  "SymbolGap=\"0\" LineGap=\"0\">\n",
                  padLeft, pad, pad, pad, asc + desc + 2 * pad, desc, space);
    xml += line;
    for (const SGlyph& g : glyphs)
    {
        // Rect holds left, top, right and bottom, the last two exclusive: a 10 by 12 cell at 14, 0
        // is written "14 0 24 12".
        std::snprintf(line, sizeof line,
                      "  <Char Code=\"%s\" Rect=\"%u %u %u %u\" Width=\"%d\" TopOffset=\"%d\"/>\n",
                      EscapeXml(EncodeUtf8(g.m_Code)).c_str(), g.m_X, g.m_Y, g.m_X + g.m_CellW,
                      g.m_Y + g.m_CellH, g.m_Advance, asc - g.m_Top);
        xml += line;
    }
    // Tries each ordered pair, so 95 glyphs mean 9025 queries. The space was kept out of glyphs
    // and gets no pairs.
    if (FT_HAS_KERNING(face))
        for (const SGlyph& right : glyphs)
            for (const SGlyph& left : glyphs)
            {
                FT_Vector kern{};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, left.m_Code),
                               FT_Get_Char_Index(face, right.m_Code), FT_KERNING_DEFAULT, &kern);
                const long amount = kern.x >> 6;
                if (amount == 0)
                    continue;
                std::snprintf(line, sizeof line, "  <Pair Chars=\"%s\" Value=\"%ld\"/>\n",
                              EscapeXml(EncodeUtf8(left.m_Code) + EncodeUtf8(right.m_Code)).c_str(), amount);
                xml += line;
            }
    xml += "</Font>\n";
    return true;
}

// Opens the font anew on each call. The kerning mode and the shift must stay the same as in
// GenerateFont for the two to agree; amount is untouched on failure.
bool GetKerning(const std::string& fontPath, int sizePx, uint32_t left, uint32_t right, int& amount)
{
    SFreeType ft;
    std::string error;
    if (!ft.Open(fontPath, sizePx, error))
        return false;
    FT_Vector kern{};
    if (FT_Get_Kerning(ft.m_Face, FT_Get_Char_Index(ft.m_Face, left), FT_Get_Char_Index(ft.m_Face, right),
                       FT_KERNING_DEFAULT, &kern) != 0)
        return false;
    amount = int(kern.x >> 6);
    return true;
}

} // namespace vx::tools
