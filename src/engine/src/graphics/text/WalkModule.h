#pragma once

#include "GlyphItem.h"
#include "vx/graphics/TextLayoutState.h"
#include "vx/graphics/TextRender.h"

namespace vx::graphics
{

// One concern of a layout walk. Each step answers false to stop the walk; OnEnd is called in every case.
class CTextRender::WalkModule
{
public:
    virtual ~WalkModule() = default;
    virtual bool OnBegin(const TextLayoutState&) { return true; }
    virtual bool OnLinePrepare(const TextLayoutState&, int32_t /*line*/, int32_t /*lineY*/) { return true; }
    virtual bool OnLine(const TextLayoutState&, int32_t /*line*/, int32_t /*lineY*/, int32_t /*xOffset*/,
                        int32_t /*lineWidth*/)
    {
        return true;
    }
    virtual bool OnGlyph(const TextLayoutState&, const GlyphItem&) { return true; }
    virtual bool OnEnd(const TextLayoutState&) { return true; }
};

} // namespace vx::graphics
