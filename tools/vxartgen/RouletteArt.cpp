/*
 * Draws three square pictures and saves each as a PNG. Each writer makes its own canvas, paints
 * its shapes from back to front and returns the text from WritePng. Some coordinates derive from
 * s_Half and others are plain pixel numbers, so a change of RoulettePictureSize alone would upset
 * the layout.
 */
#include "RouletteArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr double s_Pi = 3.14159265358979323846;
constexpr double s_Half = RoulettePictureSize / 2.0;

void StarPath(cairo_t* cr, double cx, double cy, double outer)
{
    // Corners alternate between the two radii in steps of 36 degrees. With outer 70 the inner
    // radius is 28: corner 0 lies 70 above the centre, corner 1 lies 28 away at -54 degrees.
    const double inner = outer * 0.4;
    for (int corner = 0; corner < 10; ++corner)
    {
        const double radius = corner % 2 == 0 ? outer : inner;
        const double angle = -s_Pi / 2 + corner * s_Pi / 5; // the first point straight up
        const double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (corner == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

} // namespace

std::string WriteRouletteStars(const std::string& pngPath)
{
    const CCanvas canvas(RoulettePictureSize, RoulettePictureSize, false);
    cairo_t* cr = canvas.Context();
    // Two smaller stars behind the big one in front.
    StarPath(cr, 56, 84, 46);
    // The stroke inside consumes the path, so the next star starts from an empty one.
    FillAndOutline(cr, 0xF2C230, 0xA8770A, 4);
    StarPath(cr, 144, 84, 46);
    FillAndOutline(cr, 0xF2C230, 0xA8770A, 4);
    StarPath(cr, s_Half, 118, 70);
    FillAndOutline(cr, 0xFFD447, 0xB8860B, 5);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteRouletteToken(const std::string& pngPath)
{
    const CCanvas canvas(RoulettePictureSize, RoulettePictureSize, false);
    cairo_t* cr = canvas.Context();
    // Radius 88 plus half the 8-pixel rim reaches 92 of the 100 available, so the rim isn't cut
    // off.
    Ellipse(cr, s_Half, s_Half, 88, 88);
    FillAndOutline(cr, 0x3F7CC4, 0x1F3E66, 8);
    Ellipse(cr, s_Half, s_Half, 68, 68);
    cairo_set_line_width(cr, 4);
    SetColour(cr, 0x9CC3EE);
    cairo_stroke(cr);
    // A four-leafed clover in the middle.
    for (int leaf = 0; leaf < 4; ++leaf)
    {
        // The quarter-pi turn puts the leaves on the diagonals. Neighbouring centres are about 31
        // apart, less than two radii of 20, so the leaves merge into one shape.
        const double angle = leaf * s_Pi / 2 + s_Pi / 4;
        Ellipse(cr, s_Half + 22 * std::cos(angle), s_Half + 22 * std::sin(angle), 20, 20);
        SetColour(cr, 0xFFFDF6);
        cairo_fill(cr);
    }
    // The stalk starts under the leaves in their own colour, which hides the joint.
    cairo_move_to(cr, s_Half, s_Half);
    cairo_curve_to(cr, s_Half + 6, s_Half + 30, s_Half + 20, s_Half + 44, s_Half + 30, s_Half + 52);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, 0xFFFDF6);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteRouletteBlank(const std::string& pngPath)
{
    const CCanvas canvas(RoulettePictureSize, RoulettePictureSize, false);
    cairo_t* cr = canvas.Context();
    Ellipse(cr, s_Half, s_Half, 80, 80);
    FillAndOutline(cr, 0xEDE4D3, 0xB9A98C, 6);
    cairo_move_to(cr, s_Half - 40, s_Half);
    cairo_line_to(cr, s_Half + 40, s_Half);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, 0xB9A98C);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
