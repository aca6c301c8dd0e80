/*
 * Generates the XML geometry of a fixed-width test font and builds a font from it, without any
 * font file.
 */
#include "TestFont.h"

#include "vx/graphics/FontBlock.h"

#include <cstdio>

namespace vx::test
{

std::string TestFontGeometry()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Font Version=\"2\" Padding=\"1 1 1 1\" PixHeight=\"16\" Baseline=\"4\" Space=\"6\" "
                      "SymbolGap=\"0\" LineGap=\"2\">\n";
    for (int c = 0x21; c < 0x7F; ++c)
    {
        const int index = c - 0x21;
        // Sixteen cells of 16 by 16 to a row: 'B' (0x42) has index 33, so x = 16, y = 32 and its
        // Rect is "16 32 24 44".
        const int x = (index % 16) * 16, y = (index / 16) * 16;
        // These three characters would break the quoted XML attribute if written raw.
        const std::string code = c == '&'   ? "&amp;"
                                 : c == '<' ? "&lt;"
                                 : c == '"' ? "&quot;"
                                            : std::string(1, char(c));
        char line[160];
        std::snprintf(line, sizeof line,
                      "<Char Code=\"%s\" Rect=\"%d %d %d %d\" Width=\"10\" TopOffset=\"2\"/>\n", code.c_str(),
                      x, y, x + 8, y + 12);
        xml += line;
    }
    xml += "<Pair Chars=\"AV\" Value=\"-2\"/>\n<Pair Chars=\"To\" Value=\"-3\"/>\n</Font>\n";
    return xml;
}

graphics::CFont MakeTestFont()
{
    graphics::CFont font;
    font.SetData(graphics::LoadFontBlock(
        graphics::BuildFontBlock(TestFontGeometry(), TestFontSurfaceSize, TestFontSurfaceSize)));
    return font;
}

} // namespace vx::test
