/*
 * Paints five scene pictures and saves each to its own path. The painting functions only draw on
 * the context they are given, while Draw makes a canvas of the right size, runs one of them and
 * writes the result. WriteSceneArt goes through all five and reports the first failure. Only the
 * close-up uses an opaque canvas, as the others need transparency around or within their shapes.
 */
#include "SceneArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr uint32_t BarnRed = 0xA8322A;
constexpr uint32_t DarkRed = 0x6E1F1A;
constexpr uint32_t Plank = 0xF2EEE2;
constexpr uint32_t Brass = 0xD8A93A;
constexpr uint32_t DarkBrass = 0x8A6418;
constexpr double Pi = 3.14159265358979323846;

// The door's outline: straight sides and an arched top.
void DoorPath(cairo_t* cr, double inset)
{
    // Shrinking the radius by the inset keeps the margin equal all round. Inset 4 gives radius 124
    // about (128, 128), so the arch's top is at y = 4.
    const double radius = DoorWidth / 2.0 - inset;
    cairo_new_path(cr);
    cairo_move_to(cr, inset, DoorHeight - inset);
    cairo_line_to(cr, inset, radius + inset);
    // With y pointing down, the angles from Pi to 2 Pi pass over the top, from the left side to
    // the right.
    cairo_arc(cr, DoorWidth / 2.0, radius + inset, radius, Pi, 2 * Pi);
    cairo_line_to(cr, DoorWidth - inset, DoorHeight - inset);
    cairo_close_path(cr);
}

void DrawDoor(cairo_t* cr)
{
    DoorPath(cr, 4);
    FillAndOutline(cr, BarnRed, DarkRed, 6);
    // The planks' cross and frame.
    cairo_save(cr);
    // FillAndOutline has consumed the first path, so the outline is built again to serve as the
    // clip.
    DoorPath(cr, 4);
    cairo_clip(cr);
    SetColour(cr, Plank);
    cairo_set_line_width(cr, 16);
    cairo_move_to(cr, 24, 176);
    cairo_line_to(cr, DoorWidth - 24, DoorHeight - 24);
    cairo_move_to(cr, DoorWidth - 24, 176);
    cairo_line_to(cr, 24, DoorHeight - 24);
    cairo_stroke(cr);
    // Spans y 168 to 360, so its lower corners meet the lower ends of the cross.
    cairo_rectangle(cr, 24, 168, DoorWidth - 48, DoorHeight - 192);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The window pane is cut out: the wall behind shows through it.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // CLEAR erases whatever the disc covers, regardless of the source colour, and needs a canvas
    // with alpha. OVER must come back before the ring is stroked, or the ring would be erased too.
    Ellipse(cr, DoorWidth / 2.0, 92, 40, 40);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Ellipse(cr, DoorWidth / 2.0, 92, 40, 40);
    SetColour(cr, Plank);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void DrawKnob(cairo_t* cr)
{
    constexpr double c = KnobSize / 2.0;
    // The inner circle sits 4 pixels up and left of the centre, which puts the highlight off to
    // that side.
    cairo_pattern_t* shine = cairo_pattern_create_radial(c - 4, c - 4, 1, c, c, c);
    AddGradientStop(shine, 0.0, 0xFFF1B8);
    AddGradientStop(shine, 1.0, Brass);
    Ellipse(cr, c, c, c - 3, c - 3);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this drops only the local one.
    cairo_pattern_destroy(shine);
    SetColour(cr, DarkBrass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void DrawKey(cairo_t* cr)
{
    // The bow, the shaft and two bits.
    Ellipse(cr, 22, KeyHeight / 2.0, 16, 16);
    Ellipse(cr, 22, KeyHeight / 2.0, 7, 7);
    // The small circle lies inside the large one, so even-odd counting leaves it as a hole. The
    // stroke ignores the fill rule and outlines both circles.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillAndOutline(cr, Brass, DarkBrass, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The shaft starts at x = 37, one pixel inside the ring's edge at 38, so no gap shows. The
    // second bit ends flush with it at x = 89.
    cairo_rectangle(cr, 37, KeyHeight / 2.0 - 5, 52, 10);
    cairo_rectangle(cr, 70, KeyHeight / 2.0 + 5, 8, 12);
    cairo_rectangle(cr, 82, KeyHeight / 2.0 + 5, 7, 16);
    FillAndOutline(cr, Brass, DarkBrass, 3);
}

void DrawMask(cairo_t* cr)
{
    // Soft-edged, so the run's edge fades into the meadow.
    cairo_pattern_t* disc = cairo_pattern_create_radial(MaskCentre, MaskCentre, MaskRadius - 24, MaskCentre,
                                                        MaskCentre, MaskRadius);
    // Alpha is full out to radius 206, since the first stop also fills the inner circle, then
    // falls evenly to zero at 230; at 218 it is about half.
    AddGradientStop(disc, 0.0, 0xFFFFFF, 1.0);
    AddGradientStop(disc, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, disc);
    Ellipse(cr, MaskCentre, MaskCentre, MaskRadius, MaskRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
}

void DrawCloseup(cairo_t* cr)
{
    SetColour(cr, BarnRed);
    cairo_paint(cr);
    // Boards of the wall, then the window with its cross and a sky behind.
    SetColour(cr, DarkRed);
    cairo_set_line_width(cr, 3);
    // Eight joints from x = 32 to 480 leave half a board at either side. They are gathered in one
    // path and stroked together.
    for (int x = 32; x < CloseupWidth; x += 64)
    {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, CloseupHeight);
    }
    cairo_stroke(cr);
    // The gradient's ends match the window's top and bottom, 96 and 96 + 192.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 96, 0, 288);
    AddGradientStop(sky, 0.0, 0x6FB6F0);
    AddGradientStop(sky, 1.0, 0xD8EEFF);
    cairo_rectangle(cr, 136, 96, 240, 192);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    SetColour(cr, 0xFFE27A);
    Ellipse(cr, 320, 140, 22, 22);
    cairo_fill(cr);
    SetColour(cr, Plank);
    cairo_set_line_width(cr, 14);
    // The frame is drawn after the sky and sun, so its stroke covers the edge of the sky.
    cairo_rectangle(cr, 136, 96, 240, 192);
    cairo_move_to(cr, 256, 96);
    cairo_line_to(cr, 256, 288);
    cairo_move_to(cr, 136, 192);
    cairo_line_to(cr, 376, 192);
    cairo_stroke(cr);
}

std::string Draw(int width, int height, bool opaque, void (*draw)(cairo_t*), const std::string& path)
{
    const CCanvas canvas(width, height, opaque);
    draw(canvas.Context());
    return WritePng(canvas.Surface(), path);
}

} // namespace

std::string WriteSceneArt(const std::string& doorPath, const std::string& knobPath, const std::string& keyPath,
                          const std::string& maskPath, const std::string& closeupPath)
{
    // The initialisers run in order and all finish before the check, so one failed picture doesn't
    // stop the later ones from being written.
    const std::string results[] = {
        Draw(DoorWidth, DoorHeight, false, DrawDoor, doorPath),
        Draw(KnobSize, KnobSize, false, DrawKnob, knobPath),
        Draw(KeyWidth, KeyHeight, false, DrawKey, keyPath),
        Draw(MaskSize, MaskSize, false, DrawMask, maskPath),
        Draw(CloseupWidth, CloseupHeight, true, DrawCloseup, closeupPath),
    };
    for (const std::string& result : results)
        if (!result.empty())
            return result;
    return {};
}

} // namespace vx::tools::art
