#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::tools
{

// What one generator run rasterises.
struct SFontGenOptions
{
    std::string m_FontPath;
    int m_SizePx = 0;
    std::vector<uint32_t> m_Codes; // ascending, unique code points
    int m_Padding = 1;             // transparent pixels around every glyph image
};

// The two files of a font: the glyph image and its geometry XML.
struct SFontGenOutput
{
    std::vector<uint8_t> m_Png; // white RGB, coverage as alpha
    std::string m_Geometry;
    // Code points not rasterised: controls, surrogates, beyond U+FFFF, or missing from the face.
    std::vector<uint32_t> m_Skipped;
};

// "U+0020-U+007E,U+00A0" into ascending unique code points; false with `error` for a malformed list.
bool ParseCharRanges(const std::string& text, std::vector<uint32_t>& codes, std::string& error);

// Rasterises the face; the output is the same bytes for the same options and FreeType version.
bool GenerateFont(const SFontGenOptions& options, SFontGenOutput& out, std::string& error);

// FreeType's kerning of `right` after `left` in whole pixels, as the generator writes it.
bool GetKerning(const std::string& fontPath, int sizePx, uint32_t left, uint32_t right, int& amount);

} // namespace vx::tools
