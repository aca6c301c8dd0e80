/*
 * Paints a square picture from a list of radial gradient stops and writes it as a PNG. The named
 * pictures differ just in size and stops, and hand back what WritePng returns.
 */
#include "Glow.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

namespace vx::tools::art
{

std::string WriteGlowDisc(int size, std::initializer_list<SGlowStop> stops, const std::string& pngPath)
{
    const CCanvas canvas(size, size, false);
    cairo_t* cr = canvas.Context();
    const double centre = size / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(centre, centre, 0, centre, centre, centre);
    for (const SGlowStop& stop : stops)
        AddGradientStop(glow, stop.offset, stop.rgb, stop.alpha);
    cairo_set_source(cr, glow);
    // The paint also covers the corners beyond the rim, which take the last stop's colour, so that
    // stop needs alpha 0 to leave them clear.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGlow(const std::string& pngPath)
{
    return WriteGlowDisc(GlowSize, {{0.0, 0xFFF6DA, 1.0}, {0.35, 0xFFE7A8, 0.6}, {1.0, 0xFFD27A, 0.0}}, pngPath);
}

std::string WritePollen(const std::string& pngPath)
{
    return WriteGlowDisc(PollenSize, {{0.0, 0xFFFFF0, 1.0}, {0.3, 0xFFF3A0, 0.9}, {1.0, 0xF5D65A, 0.0}}, pngPath);
}

} // namespace vx::tools::art
