/*
 * Draws one frame of a flapping bird seen from the side, its beak towards positive x. The body is
 * the same in each frame; the wing is painted over it, turned about the shoulder by the frame's
 * angle.
 */
#include "Bird.h"

#include "Paint.h"

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Outline = 0x3A2A18;
constexpr uint32_t Back = 0x8C6A40;
constexpr uint32_t Breast = 0xF2C22E;
constexpr double ShoulderX = 62, ShoulderY = 66;
constexpr double Pi = 3.141592653589793;

void DrawBody(cairo_t* cr)
{
    // Tail, body with its yellow breast and the black V, head, beak and eye.
    cairo_move_to(cr, 40, 68);
    cairo_line_to(cr, 12, 58);
    cairo_line_to(cr, 14, 80);
    cairo_close_path(cr);
    FillAndOutline(cr, Back, Outline, 2);
    Ellipse(cr, 62, 72, 30, 15);
    FillAndOutline(cr, Back, Outline, 2);
    // The breast reaches y 96 but the body ends at 87, so the body's ellipse clips it. The restore
    // lifts the clip before the head is drawn.
    cairo_save(cr);
    Ellipse(cr, 62, 72, 30, 15);
    cairo_clip(cr);
    Ellipse(cr, 70, 84, 26, 12);
    SetColour(cr, Breast);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 80, 70);
    cairo_line_to(cr, 86, 78);
    cairo_line_to(cr, 92, 68);
    SetColour(cr, 0x1C1712);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Ellipse(cr, 94, 62, 13, 12);
    FillAndOutline(cr, Back, Outline, 2);
    Ellipse(cr, 96, 68, 8, 5);
    SetColour(cr, Breast);
    cairo_fill(cr);
    cairo_move_to(cr, 105, 58);
    cairo_line_to(cr, 121, 63);
    cairo_line_to(cr, 105, 66);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x9A928A, Outline, 1.5);
    Ellipse(cr, 98, 59, 2.5, 2.5);
    SetColour(cr, 0x111111);
    cairo_fill(cr);
}

// The wing along the negative y axis of the current transformation, feathers barred.
void WingPath(cairo_t* cr)
{
    cairo_move_to(cr, -8, 0);
    cairo_curve_to(cr, -20, -18, -28, -40, -34, -54);
    cairo_curve_to(cr, -16, -48, 6, -30, 10, 0);
    cairo_close_path(cr);
}

void DrawWing(cairo_t* cr)
{
    WingPath(cr);
    FillAndOutline(cr, 0x7A5A34, Outline, 2);
    cairo_save(cr);
    // Built a second time because the path is needed again as the clip, which keeps the bars
    // inside the wing.
    WingPath(cr);
    cairo_clip(cr);
    SetColour(cr, Outline, 0.6);
    cairo_set_line_width(cr, 1.5);
    // Four bars, at y -12, -22, -32 and -42.
    for (double y = -12; y > -48; y -= 10)
    {
        cairo_move_to(cr, -14 + y * 0.35, y);
        cairo_line_to(cr, 4 + y * 0.1, y + 4);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

void DrawBirdFrame(cairo_t* cr, const SFrame& frame)
{
    DrawBody(cr);
    cairo_save(cr);
    // Moving the origin before rotating makes the wing pivot on the shoulder.
    cairo_translate(cr, ShoulderX, ShoulderY);
    // The angle is in degrees: 0 leaves the wing pointing up, 90 turns it towards the head.
    cairo_rotate(cr, frame.angle * Pi / 180);
    DrawWing(cr);
    cairo_restore(cr);
}

} // namespace vx::tools::art
