#include "Glow.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

namespace vx::tools::art
{

std::string WriteGlow(const std::string& pngPath)
{
    const CCanvas canvas(GlowSize, GlowSize, false);
    cairo_t* cr = canvas.Context();
    constexpr double centre = GlowSize / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(centre, centre, 0, centre, centre, centre);
    AddGradientStop(glow, 0.0, 0xFFF6DA, 1.0);
    AddGradientStop(glow, 0.35, 0xFFE7A8, 0.6);
    AddGradientStop(glow, 1.0, 0xFFD27A, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
