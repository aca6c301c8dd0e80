/*
 * Hands out one shared CTextRender, created on first use and never destroyed.
 */
#include "vx/graphics/MeasuringTextRender.h"

#include "vx/graphics/TextRender.h"

namespace vx::graphics
{

CTextRender& MeasuringTextRender()
{
    static auto* s_Render = new CTextRender();
    return *s_Render;
}

} // namespace vx::graphics
