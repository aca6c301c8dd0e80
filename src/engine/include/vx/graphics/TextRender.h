#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/TextLayoutState.h"
#include "vx/graphics/TextRect.h"
#include "vx/graphics/TextSize.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vx::graphics
{

class CFont;
class CRenderer;
class CRenderContext;

// Lays out UTF-16 text with a bitmap font inside a rectangle, and draws it, finds a character's rectangle,
// the character under a point or the text's size. One walk over the lines serves all four; walk modules
// decide what each step does. Not re-entrant; main thread only. A length of 0 means up to the terminator.
class CTextRender
{
public:
    class WalkModule;
    class WalkModuleSelectionRender;
    class WalkModuleNormalRender;
    class WalkModuleUnderlineRender;
    class WalkModuleStrikethroughRender;
    class WalkModuleCharPosCalculator;
    class WalkModuleHitTester;
    class WalkModuleTextSizeCalculator;

    CTextRender();
    ~CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    bool DrawText(CRenderer& renderer, CRenderContext& context, const CFont& font, const char16_t* text,
                  uint32_t length, const CTextRect& rectangle, uint32_t flags, const core::CColor& textColor,
                  const core::CColor& backgroundColor, const core::CColor& selectedTextColor,
                  const core::CColor& selectionColor, int32_t selectionFirst, int32_t selectionLast);
    // The rectangle of character `index` in the rectangle's space; empty text gives the origin, size 0.
    bool GetCharRect(const CFont& font, const char16_t* text, uint32_t length, const CTextRect& rectangle,
                     uint32_t flags, int32_t index, CTextRect& out);
    // The character under or nearest to a point given relative to the rectangle's origin: index -1 when no
    // line holds the point; `before` when the point is left of the character's middle, `upper` (optional)
    // when it is in the upper half of the line.
    bool HitTest(const CFont& font, const char16_t* text, uint32_t length, const CTextRect& rectangle,
                 uint32_t flags, int32_t pointX, int32_t pointY, int32_t& index, bool& before,
                 bool* upper = nullptr);
    // The widest line and the lowest line bottom, laid out as a single line block.
    bool GetTextSize(const CFont& font, const char16_t* text, uint32_t length, const CTextRect& rectangle,
                     uint32_t flags, CTextSize& out);

private:
    struct SLine
    {
        uint32_t end = 0; // after the last unit of the line, the consumed line feed or space included
        int32_t width = 0;
        int32_t words = 0;
    };

    // Validates the call and fills the state; false, logged, when refused.
    bool RenderText(const CFont& font, const char16_t* text, uint32_t length, const CTextRect& rectangle,
                    uint32_t flags);
    SLine MeasureLine(uint32_t start) const;
    // The pen width of [start, end) without wrapping.
    int32_t MeasureWidth(uint32_t start, uint32_t end) const;
    int32_t CountLines() const;
    void Walk();
    void Activate(WalkModule* module) { m_Active[m_ActiveCount++] = module; }

    TextLayoutState m_State;
    std::unique_ptr<WalkModuleSelectionRender> m_SelectionRender;
    std::unique_ptr<WalkModuleNormalRender> m_NormalRender;
    std::unique_ptr<WalkModuleUnderlineRender> m_UnderlineRender;
    std::unique_ptr<WalkModuleStrikethroughRender> m_StrikethroughRender;
    std::unique_ptr<WalkModuleCharPosCalculator> m_CharPosCalculator;
    std::unique_ptr<WalkModuleHitTester> m_HitTester;
    std::unique_ptr<WalkModuleTextSizeCalculator> m_TextSizeCalculator;
    std::array<WalkModule*, 4> m_Active{};
    uint32_t m_ActiveCount = 0;
};

} // namespace vx::graphics
