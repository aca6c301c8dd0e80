#include "Butterfly.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Outline = 0x2A1A10;
constexpr uint32_t Wing = 0xF08A24;
constexpr uint32_t Spot = 0xFFF4E0;
constexpr double Centre = ButterflyFrameSize / 2.0;
constexpr double Pi = 3.141592653589793;

// One forewing and one hindwing above the body (y negative); the caller mirrors it for the lower pair.
void DrawWingPair(cairo_t* cr)
{
    cairo_move_to(cr, 4, -2);
    cairo_curve_to(cr, 10, -30, 26, -42, 30, -38);
    cairo_curve_to(cr, 34, -30, 18, -10, 6, -2);
    cairo_close_path(cr);
    FillAndOutline(cr, Wing, Outline, 2);
    cairo_move_to(cr, -2, -2);
    cairo_curve_to(cr, -8, -26, -26, -30, -28, -22);
    cairo_curve_to(cr, -28, -12, -12, -4, -2, -2);
    cairo_close_path(cr);
    FillAndOutline(cr, Wing, Outline, 2);
    for (const auto& [x, y] : {std::pair{26.0, -34.0}, std::pair{-22.0, -22.0}})
    {
        Ellipse(cr, x, y, 2.5, 2.5);
        SetColour(cr, Spot);
        cairo_fill(cr);
    }
}

} // namespace

void DrawButterflyFrame(cairo_t* cr, const SFrame& frame)
{
    // Folding shortens the wings across the body as the cosine of the angle.
    const double spread = std::max(0.15, std::cos(frame.angle * Pi / 180));
    for (const double side : {1.0, -1.0})
    {
        cairo_save(cr);
        cairo_translate(cr, Centre, Centre);
        cairo_scale(cr, 1, side * spread);
        DrawWingPair(cr);
        cairo_restore(cr);
    }
    // The body along the flight, head to the right, with two feelers.
    Ellipse(cr, Centre, Centre, 18, 4);
    FillAndOutline(cr, 0x3A2A1C, Outline, 1.5);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 1.2);
    for (const double side : {1.0, -1.0})
    {
        cairo_move_to(cr, Centre + 16, Centre + side * 2);
        cairo_line_to(cr, Centre + 26, Centre + side * 9);
    }
    cairo_stroke(cr);
}

} // namespace vx::tools::art
