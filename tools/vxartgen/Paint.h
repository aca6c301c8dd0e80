#pragma once

#include <cairo.h>

#include <cstdint>

namespace vx::tools::art
{

// Colours as 0xRRGGBB.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void AddGradientStop(cairo_pattern_t* pattern, double offset, uint32_t rgb, double alpha = 1.0);
// Fills the current path, then strokes it with an outline of the width (round joins and caps).
void FillAndOutline(cairo_t* cr, uint32_t fill, uint32_t outline, double width);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A filled disc of the radius.
void Dot(cairo_t* cr, double cx, double cy, double r, uint32_t colour, double alpha = 1.0);
// A straight stroke with round caps.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t colour, double width);
// A rectangle with rounded corners as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
// A number in [low, high) from the engine's generator.
double RandomIn(double low, double high);

} // namespace vx::tools::art
