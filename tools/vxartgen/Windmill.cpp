/*
 * Draws one windmill cell: the tower first, then four sails turned about the hub, and the hub cap
 * over their meeting point. The sails are drawn in hub coordinates between a save and a restore,
 * so the cap is placed in cell coordinates again. The angle is in degrees, and as the four sails
 * are alike, 90 gives the same picture as 0.
 */
#include "Windmill.h"

#include "Paint.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Outline = 0x3B2F22;
constexpr double HubX = 256, HubY = 178;
// The far corner lies 165 px from the hub (160 along, 40 across) and the hub 178 px below the top,
// so about 13 px stay clear above, more than the margin of 8.
constexpr double SailLength = 160; // hub to tip; the far corner stays inside the margin at every angle
constexpr double SailRoot = 34;
constexpr double SailWidth = 40;
constexpr double Pi = 3.141592653589793;

void DrawTower(cairo_t* cr)
{
    constexpr double base = 498, top = 196;
    cairo_move_to(cr, 156, base);
    cairo_line_to(cr, 200, top);
    cairo_line_to(cr, 312, top);
    cairo_line_to(cr, 356, base);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(156, 0, 356, 0);
    AddGradientStop(light, 0.0, 0xF2E8D2);
    AddGradientStop(light, 1.0, 0xCDBB98);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Door, window and the cap.
    cairo_move_to(cr, 228, base);
    cairo_line_to(cr, 228, 432);
    // As the end angle is the smaller one, cairo adds a full turn to it, so the arc passes over
    // the top of the door.
    cairo_arc(cr, 256, 432, 28, Pi, 0);
    cairo_line_to(cr, 284, base);
    FillAndOutline(cr, 0x7A5330, Outline, 3);
    cairo_rectangle(cr, 240, 300, 32, 40);
    FillAndOutline(cr, 0x5C8FC0, Outline, 3);
    cairo_move_to(cr, 186, 214);
    cairo_curve_to(cr, 196, 150, 316, 150, 326, 214);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x9E3A2C, Outline, 4);
}

// One sail along the negative y axis of the current transformation: a spar and a lattice frame.
void DrawSail(cairo_t* cr)
{
    cairo_rectangle(cr, 0, -SailLength, SailWidth, SailLength - SailRoot);
    FillAndOutline(cr, 0xF6F1E4, Outline, 3);
    SetColour(cr, Outline, 0.7);
    cairo_set_line_width(cr, 2);
    // Cross bars fall at -138, -116, -94, -72 and -50; the next, -28, would lie beyond the root.
    for (double y = -SailLength + 22; y < -SailRoot; y += 22)
    {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, SailWidth, y);
    }
    cairo_move_to(cr, SailWidth / 2, -SailLength);
    cairo_line_to(cr, SailWidth / 2, -SailRoot);
    cairo_stroke(cr);
    // Drawn last, so the spar covers the sail's inner edge.
    cairo_rectangle(cr, -5, -SailLength - 2, 10, SailLength + 2);
    FillAndOutline(cr, 0x8A6239, Outline, 2.5);
}

void DrawFrame(cairo_t* cr, double angle)
{
    DrawTower(cr);
    cairo_save(cr);
    cairo_translate(cr, HubX, HubY);
    cairo_rotate(cr, angle * Pi / 180);
    for (int sail = 0; sail < 4; ++sail)
    {
        DrawSail(cr);
        cairo_rotate(cr, Pi / 2);
    }
    cairo_restore(cr);
    Ellipse(cr, HubX, HubY, 15, 15);
    FillAndOutline(cr, 0x5B5350, Outline, 3);
}

} // namespace

void DrawWindmillFrame(cairo_t* cr, const SFrame& frame)
{
    DrawFrame(cr, frame.angle);
}

} // namespace vx::tools::art
