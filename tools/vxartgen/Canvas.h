#pragma once

#include <cairo.h>

namespace vx::tools::art
{

// A cairo image surface and its drawing context, destroyed together.
class CCanvas
{
public:
    // opaque: RGB24, otherwise ARGB32 cleared to transparent.
    CCanvas(int width, int height, bool opaque);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    cairo_t* Context() const { return m_Context; }
    cairo_surface_t* Surface() const { return m_Surface; }

private:
    cairo_surface_t* m_Surface;
    cairo_t* m_Context;
};

} // namespace vx::tools::art
