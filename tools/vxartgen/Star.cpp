/*
 * Draws a star as one closed path of ten corners on a transparent canvas, fills and outlines it,
 * and returns what WritePng reports.
 */
#include "Star.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cmath>

namespace vx::tools::art
{

std::string WriteStar(const std::string& pngPath)
{
    const CCanvas canvas(StarSize, StarSize, false);
    cairo_t* cr = canvas.Context();
    constexpr double Centre = StarSize / 2.0;
    constexpr double Outer = 60, Inner = 24;
    constexpr double Step = 3.14159265358979323846 / 5;
    for (int corner = 0; corner < 10; ++corner)
    {
        // Corners alternate between the two circles, 36 degrees apart: corner 0 is at (64, 4),
        // corner 1 lies 24 px out at -54 degrees.
        const double radius = corner % 2 == 0 ? Outer : Inner;
        const double angle = -3.14159265358979323846 / 2 + corner * Step; // the first point straight up
        const double x = Centre + radius * std::cos(angle), y = Centre + radius * std::sin(angle);
        if (corner == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillAndOutline(cr, 0xFFD447, 0xB8860B, 4);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
