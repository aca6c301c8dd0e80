// A packaged font block from any bytes: a block it accepts gives a font whose every glyph is found by its
// code and whose text measures without reading outside the table.
#include "FuzzTarget.h"

#include "vx/graphics/Font.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/FontData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::graphics;
    std::shared_ptr<const CFontData> table = LoadFontBlock(std::span<const uint8_t>(data, size));
    if (!table)
        return 0;
    std::u16string text;
    for (const FontGlyph& glyph : table->GetGlyphs())
    {
        if (table->FindGlyph(glyph.code) != &glyph)
            std::abort();
        text += static_cast<char16_t>(glyph.code);
    }
    CFont font;
    font.SetData(table);
    (void)font.GetTextWidth(text + u" \n" + text);
    return 0;
}
