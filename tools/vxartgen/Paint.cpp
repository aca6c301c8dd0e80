/*
 * Thin helpers over cairo that unpack packed colours and build or paint simple shapes. Ellipse and
 * RoundedRect only append to the current path, so the caller fills or strokes afterwards, while
 * Dot, Line and FillAndOutline paint at once and consume the path. Colours, line widths, caps and
 * joins they set stay on the context after the call.
 */
#include "Paint.h"

#include "vx/misc/Random.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

double Channel(uint32_t rgb, int shift)
{
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

} // namespace

void SetColour(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void AddGradientStop(cairo_pattern_t* pattern, double offset, uint32_t rgb, double alpha)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0),
                                      alpha);
}

void FillAndOutline(cairo_t* cr, uint32_t fill, uint32_t outline, double width)
{
    SetColour(cr, fill);
    // Keeps the path for the stroke, which is centred on the edge and so covers half its width of
    // the fill.
    cairo_fill_preserve(cr);
    SetColour(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without this, cairo_arc would join the current point to the arc's start with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
    // Undoes the scale before the caller strokes, so an outline keeps an even width when rx and ry
    // differ.
    cairo_restore(cr);
}

void Dot(cairo_t* cr, double cx, double cy, double r, uint32_t colour, double alpha)
{
    Ellipse(cr, cx, cy, r, r);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t colour, double width)
{
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

double RandomIn(double low, double high)
{
    // Adding 1.0 makes the divisor a double, so it can't overflow an integer and the quotient
    // stays below 1.
    return low + (high - low) * misc::Rand() / (misc::RandMax + 1.0);
}

} // namespace vx::tools::art
