/*
 * Keeps a cairo image surface and its context together for the canvas's lifetime.
 */
#include "Canvas.h"

namespace vx::tools::art
{

// m_Surface must stay declared before m_Context, which is created from it.
CCanvas::CCanvas(int width, int height, bool opaque)
    : m_Surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height)),
      m_Context(cairo_create(m_Surface))
{
    cairo_set_antialias(m_Context, CAIRO_ANTIALIAS_GOOD);
}

CCanvas::~CCanvas()
{
    cairo_destroy(m_Context);
    cairo_surface_destroy(m_Surface);
}

} // namespace vx::tools::art
