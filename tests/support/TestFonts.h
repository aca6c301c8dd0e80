#pragma once

#include "vx/graphics/factories/FontsFactory.h"

namespace vx::test
{

class CTestRendering;

// A fonts factory installed as g_FontsFactory holding the test font (TestFont.h) as TestFontId (or the id
// given), built from its geometry over an image asset of the rendering's graphics factory and drawn over a
// still texture of the rendering.
class CTestFonts
{
public:
    static constexpr const char* TestFontId = "test_font";

    explicit CTestFonts(CTestRendering& rendering, const char* fontId = TestFontId);
    ~CTestFonts();
    CTestFonts(const CTestFonts&) = delete;
    CTestFonts& operator=(const CTestFonts&) = delete;

    graphics::CFont& Font() const { return *m_Font; }

private:
    CTestRendering& m_Rendering;
    graphics::CFontsFactory m_Factory;
    graphics::CFont* m_Font = nullptr;
};

} // namespace vx::test
