/*
 * Paints the comic's paper page and three story panels, and lists them with their sizes in a table
 * of pictures. A panel function works from back to front: Scenery covers the whole canvas, then
 * come the props, and Frame goes last to hide whatever runs into the border. The helpers take
 * positions in panel pixels and keep no state of their own beyond what they set on the cairo
 * context.
 */
#include "ComicsArt.h"

#include "Paint.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr double W = ComicsPanelWidth, H = ComicsPanelHeight;
constexpr uint32_t Ink = 0x2B1E16;
constexpr double Border = 14;

// The page: warm paper with a faint halftone of dots, drawn small and stretched over the screen.
void DrawPage(cairo_t* cr)
{
    SetColour(cr, 0xF3E6C8);
    cairo_paint(cr);
    // Odd rows start 6 pixels further right, half the spacing of 12, which staggers the dots. The
    // limits 384 and 683 repeat the page's size in ComicsPictures and must change with it.
    for (int y = 0; y < 384; y += 12)
        for (int x = (y / 12) % 2 * 6; x < 683; x += 12)
            Dot(cr, x, y, 1.6, 0xE2CFA6);
}

// Sky from top to the horizon, then the ground below it.
void Scenery(cairo_t* cr, uint32_t skyTop, uint32_t skyLow, double horizon, uint32_t ground)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    AddGradientStop(sky, 0, skyTop);
    AddGradientStop(sky, 1, skyLow);
    cairo_rectangle(cr, 0, 0, W, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // The ground starts where the sky ends, so the two cover the panel without a gap, as an opaque
    // picture needs.
    cairo_rectangle(cr, 0, horizon, W, H - horizon);
    SetColour(cr, ground);
    cairo_fill(cr);
}

// The ink frame round the panel.
void Frame(cairo_t* cr)
{
    // A stroke straddles its path, so insetting by half the border puts the outer edge on the
    // panel's edge and the ink covers the outer 14 pixels.
    cairo_rectangle(cr, Border / 2, Border / 2, W - Border, H - Border);
    SetColour(cr, Ink);
    cairo_set_line_width(cr, Border);
    cairo_stroke(cr);
}

// (x, y) is the bottom left corner and everything scales with w. At w = 260 and y = 720 the height
// is 208, so the ridge is at 512 and the door is about 87 tall.
void Barn(cairo_t* cr, double x, double y, double w)
{
    const double h = w * 0.8;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - h * 0.6);
    cairo_line_to(cr, x + w / 2, y - h);
    cairo_line_to(cr, x + w, y - h * 0.6);
    cairo_line_to(cr, x + w, y);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xB8322A, Ink, 6);
    cairo_rectangle(cr, x + w * 0.32, y - h * 0.42, w * 0.36, h * 0.42);
    FillAndOutline(cr, 0xF3E6C8, Ink, 6);
    Line(cr, x + w * 0.32, y - h * 0.42, x + w * 0.68, y, Ink, 5);
    Line(cr, x + w * 0.68, y - h * 0.42, x + w * 0.32, y, Ink, 5);
}

// (x, y) is the middle of the body. Only the head, comb, eye and beak use dir, since the legs are
// symmetrical. Outline widths don't scale with size.
void Hen(cairo_t* cr, double x, double y, double size, bool facingLeft)
{
    const double dir = facingLeft ? -1 : 1;
    // The legs come first so that the body covers their upper ends.
    Line(cr, x - size * 0.15, y + size * 0.4, x - size * 0.2, y + size * 0.75, 0xE39A2A, 6);
    Line(cr, x + size * 0.15, y + size * 0.4, x + size * 0.2, y + size * 0.75, 0xE39A2A, 6);
    Ellipse(cr, x, y, size * 0.55, size * 0.45);
    FillAndOutline(cr, 0xFFFDF4, Ink, 5);
    Ellipse(cr, x + dir * size * 0.45, y - size * 0.45, size * 0.25, size * 0.25);
    FillAndOutline(cr, 0xFFFDF4, Ink, 5);
    Dot(cr, x + dir * size * 0.45, y - size * 0.74, size * 0.09, 0xD6352B);
    Dot(cr, x + dir * size * 0.52, y - size * 0.5, size * 0.04, Ink);
    cairo_move_to(cr, x + dir * size * 0.68, y - size * 0.5);
    cairo_line_to(cr, x + dir * size * 0.84, y - size * 0.43);
    cairo_line_to(cr, x + dir * size * 0.68, y - size * 0.37);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xF2B233, Ink, 3);
}

// Short strokes round a point: something has just happened there.
void Burst(cairo_t* cr, double x, double y, double inner, double outer)
{
    for (int i = 0; i < 8; ++i)
    {
        // Eight rays at steps of 45 degrees, each running from radius inner to radius outer.
        const double a = i * 3.14159265358979323846 / 4;
        Line(cr, x + std::cos(a) * inner, y + std::sin(a) * inner, x + std::cos(a) * outer,
             y + std::sin(a) * outer, Ink, 6);
    }
}

// Dawn: the sun comes up behind the hill and the barn.
void DrawPanel1(cairo_t* cr)
{
    Scenery(cr, 0xF6B27A, 0xFCE7B0, 560, 0x6BAA3A);
    Dot(cr, 400, 520, 110, 0xF8D04A);
    // Drawn after the sun, the hill hides the part of the disc below the horizon at 560.
    Ellipse(cr, 200, 640, 420, 140);
    FillAndOutline(cr, 0x5A9A30, Ink, 6);
    Barn(cr, 90, 720, 260);
    for (double x = 40; x < W; x += 70)
        Line(cr, x, 740, x, 820, 0xF3E6C8, 10);
    Line(cr, 0, 770, W, 770, 0xF3E6C8, 10);
    Frame(cr);
}

// Midday: the hens in the grass and their first egg.
void DrawPanel2(cairo_t* cr)
{
    Scenery(cr, 0x8CC8EE, 0xD8EEF8, 380, 0x7DBB48);
    for (double x = 30; x < W; x += 46)
        Line(cr, x, 860, x + 12, 820, 0x4F8A2A, 5);
    Hen(cr, 180, 540, 190, false);
    Hen(cr, 440, 660, 150, true);
    Ellipse(cr, 300, 760, 38, 50);
    FillAndOutline(cr, 0xFBF3DF, Ink, 5);
    // The burst shares the egg's centre. Its rays start at 70, leaving 20 pixels above and below
    // the egg's half height of 50.
    Burst(cr, 300, 760, 70, 110);
    Frame(cr);
}

// Evening: the truck leaves with the eggs, coins in its wake.
void DrawPanel3(cairo_t* cr)
{
    Scenery(cr, 0x6C5BA8, 0xF0A870, 520, 0x5E9838);
    cairo_move_to(cr, 0, 900);
    // The road narrows from the full width at the bottom to 120 pixels at the horizon, centred on
    // x = 310.
    cairo_line_to(cr, 250, 520);
    cairo_line_to(cr, 370, 520);
    cairo_line_to(cr, W, 900);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xC9A36A, Ink, 5);
    RoundedRect(cr, 150, 560, 260, 150, 12);
    FillAndOutline(cr, 0x3C7FC0, Ink, 6);
    RoundedRect(cr, 410, 600, 110, 110, 12);
    FillAndOutline(cr, 0xE8C440, Ink, 6);
    RoundedRect(cr, 440, 620, 56, 44, 8);
    FillAndOutline(cr, 0xCFE8F4, Ink, 4);
    // The crates stand on the bed's top edge at y = 560. They start at 175, 245 and 315; a fourth
    // at 385 would end at 441, past the bed's end at 410, so the loop stops.
    for (double x = 175; x + 56 <= 410; x += 70)
    {
        cairo_rectangle(cr, x, 520, 56, 40);
        FillAndOutline(cr, 0xC98A4A, Ink, 4);
    }
    Dot(cr, 220, 720, 34, Ink);
    Dot(cr, 460, 720, 34, Ink);
    Dot(cr, 220, 720, 14, 0xBBBBBB);
    Dot(cr, 460, 720, 14, 0xBBBBBB);
    for (int i = 0; i < 3; ++i)
    {
        // The coins climb to the left, at (130, 460), (96, 380) and (62, 300), each filled first
        // and then ringed in ink.
        Dot(cr, 130 - i * 34, 460 - i * 80, 30, 0xF2C649);
        Ellipse(cr, 130 - i * 34, 460 - i * 80, 30, 30);
        SetColour(cr, Ink);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    Frame(cr);
}

} // namespace

const std::vector<SFarmPicture>& ComicsPictures()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. WritePictures matches pictures to paths by position, so the order of entries matters.
    static const std::vector<SFarmPicture> pictures = {
        {"comics_page", 683, 384, true, DrawPage},
        {"comics_panel_1", ComicsPanelWidth, ComicsPanelHeight, true, DrawPanel1},
        {"comics_panel_2", ComicsPanelWidth, ComicsPanelHeight, true, DrawPanel2},
        {"comics_panel_3", ComicsPanelWidth, ComicsPanelHeight, true, DrawPanel3},
    };
    return pictures;
}

} // namespace vx::tools::art
