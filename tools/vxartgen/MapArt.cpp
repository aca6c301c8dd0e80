/*
 * Supplies the world map's pictures as a table of names, sizes and drawing functions; the caller
 * provides the context and runs them. Each function draws at fixed coordinates that fit the size
 * in its row. The map itself is laid out in scene units and scaled down by a wrapper. Its grass
 * patches and woods share one random sequence, seeded inside the drawing, so their order and
 * number decide where everything later falls.
 */
#include "MapArt.h"

#include "Paint.h"

#include "vx/misc/Random.h"

#include <array>
#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr double Pi = 3.14159265358979323846;
// These are scene units, twice the stored picture's 2048 x 1536 in each direction.
constexpr double Width = 4096, Height = 3072;
constexpr uint32_t Outline = 0x4A3222;
constexpr uint32_t Path = 0xD9B47A;

// The level places along the path, lower right to upper left, as the map scene has them.
constexpr double s_Stops[][2] = {{3400, 2760}, {2620, 2560}, {1820, 2640}, {1060, 2280}, {1500, 1560}};

void Tree(cairo_t* cr, double x, double y, double r)
{
    // y is neither the foot nor the crown's centre. With r = 50 the trunk runs from y to y + 45
    // and the crown, painted over it, reaches y + 40, so just 5 units of trunk show.
    cairo_rectangle(cr, x - r * 0.15, y, r * 0.3, r * 0.9);
    FillAndOutline(cr, 0x8A5A32, Outline, 3);
    Ellipse(cr, x, y - r * 0.2, r, r);
    FillAndOutline(cr, 0x3F9A3A, Outline, 3);
    Dot(cr, x - r * 0.35, y - r * 0.5, r * 0.3, 0x62BF55);
}

// A field of furrows in its own colours.
void Field(cairo_t* cr, double x, double y, double w, double h, uint32_t ground, uint32_t furrow)
{
    RoundedRect(cr, x, y, w, h, 24);
    FillAndOutline(cr, ground, 0x6E8F3A, 4);
    SetColour(cr, furrow);
    cairo_set_line_width(cr, 8);
    // Furrows start 30 in and stop short of the last 10. A field 700 wide gets 17 of them, at
    // offsets 30, 70 and so on to 670.
    for (double fx = x + 30; fx < x + w - 10; fx += 40)
    {
        cairo_move_to(cr, fx, y + 16);
        cairo_line_to(cr, fx, y + h - 16);
    }
    cairo_stroke(cr);
}

// The map: meadows with lighter patches, a river from the top down the left, fields, ponds, woods from a
// fixed seed, and the sandy path that links the level places.
void DrawMapBackground(cairo_t* cr)
{
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 0, 0, Height);
    AddGradientStop(grass, 0.0, 0x6FB94A);
    AddGradientStop(grass, 1.0, 0x8CCF5C);
    cairo_rectangle(cr, 0, 0, Width, Height);
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);

    // Both the patches and the woods below draw on this seed, so changing the number of patches
    // moves the trees as well.
    misc::Srand(46);
    for (int i = 0; i < 90; ++i)
    {
        Ellipse(cr, RandomIn(0, Width), RandomIn(0, Height), RandomIn(120, 360), RandomIn(40, 120));
        SetColour(cr, i % 2 == 0 ? 0x9AD86C : 0x64AE44, 0.5);
        cairo_fill(cr);
    }

    // The river.
    cairo_move_to(cr, 700, 0);
    cairo_curve_to(cr, 300, 700, 900, 1200, 420, 1900);
    cairo_curve_to(cr, 120, 2400, 500, 2800, 260, Height);
    SetColour(cr, 0x5AA9E6);
    cairo_set_line_width(cr, 150);
    // The same path is stroked twice: 80 over 150 leaves a darker bank of 35 on each side.
    cairo_stroke_preserve(cr);
    SetColour(cr, 0x8CC8F2);
    cairo_set_line_width(cr, 80);
    cairo_stroke(cr);

    Field(cr, 2900, 1700, 700, 420, 0xE6C86A, 0xC9A648);
    Field(cr, 3700, 2000, 340, 600, 0xB88A52, 0x9A6E3C);
    Field(cr, 2000, 1800, 500, 360, 0xD7E58A, 0xB7C86A);
    Field(cr, 2300, 700, 800, 460, 0xE6C86A, 0xC9A648);
    for (const auto& pond : {std::array<double, 3>{3000, 2950, 110}, {1300, 2900, 90}, {3500, 900, 150}})
    {
        Ellipse(cr, pond[0], pond[1], pond[2] * 1.6, pond[2]);
        FillAndOutline(cr, 0x5AA9E6, 0x3E7FB0, 5);
    }

    // The path through the level places, then on to the hills at the top.
    cairo_move_to(cr, Width, 2900);
    // The stops are corners of the line itself, so markers placed on them sit on the path; moving
    // one also shifts the woods' clearing.
    for (const auto& stop : s_Stops)
        cairo_line_to(cr, stop[0], stop[1]);
    cairo_line_to(cr, 2200, 800);
    cairo_line_to(cr, 1600, 200);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, 0xB08850);
    cairo_set_line_width(cr, 96);
    // The path is kept for the narrower stroke, which leaves a dark edge of 13 on each side.
    cairo_stroke_preserve(cr);
    SetColour(cr, Path);
    cairo_set_line_width(cr, 70);
    cairo_stroke(cr);

    // Woods, kept off the path's places.
    for (int i = 0; i < 160; ++i)
    {
        const double x = RandomIn(40, Width - 40), y = RandomIn(60, Height - 40);
        // A column from x = 300 to 820 stays free of trees; the river's upper bend runs through
        // it.
        bool clear = std::fabs(x - 560) > 260;
        for (const auto& stop : s_Stops)
            clear = clear && std::hypot(x - stop[0], y - stop[1]) > 260;
        // A rejected place is not tried again, so fewer than 160 trees can appear. At (1700, 2500)
        // the stop (1820, 2640) is about 184 away, so no tree grows there. The radius is drawn
        // just for accepted places, so moving a stop changes the trees that follow.
        if (clear)
            Tree(cr, x, y, RandomIn(36, 64));
    }
}

// A round plate with a rim in the plate's colours.
void Plate(cairo_t* cr, uint32_t fill, uint32_t rim)
{
    Ellipse(cr, 100, 100, 84, 84);
    FillAndOutline(cr, fill, rim, 10);
}

void DrawLocked(cairo_t* cr)
{
    Plate(cr, 0xB8B4AC, 0x6E6A64);
    RoundedRect(cr, 68, 96, 64, 50, 8);
    FillAndOutline(cr, 0x7A766E, 0x4A4640, 4);
    // With y pointing down, the angles from Pi to 2 * Pi trace the upper half circle, which stands
    // on the lock's body as its shackle.
    cairo_arc(cr, 100, 96, 22, Pi, 2 * Pi);
    SetColour(cr, 0x4A4640);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void DrawCurrent(cairo_t* cr)
{
    Plate(cr, 0x8FD14F, 0x3E7A24);
    Line(cr, 84, 150, 84, 50, 0x6E4A2A, 8);
    // The cloth starts at x = 88, the right edge of the 8 px pole centred on 84.
    cairo_move_to(cr, 88, 52);
    cairo_line_to(cr, 146, 72);
    cairo_line_to(cr, 88, 94);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xE84A3A, Outline, 4);
}

void DrawNew(cairo_t* cr)
{
    cairo_move_to(cr, 100, 6);
    for (int i = 1; i < 16; ++i)
    {
        // Even corners lie on radius 94 and odd ones on 54, in steps of 22.5 degrees from the top,
        // giving eight points. Corner 0 is the cairo_move_to above; corner 4 is (194, 100).
        const double r = i % 2 == 0 ? 94 : 54, a = Pi / 8 * i - Pi / 2;
        cairo_line_to(cr, 100 + r * std::cos(a), 100 + r * std::sin(a));
    }
    cairo_close_path(cr);
    FillAndOutline(cr, 0xFFE14D, 0xE0962A, 6);
    Dot(cr, 100, 100, 30, 0xFFF6C0);
}

void DrawMedal(cairo_t* cr, uint32_t metal, uint32_t rim)
{
    // The ribbon comes first so that the disc, whose top is near y = 52, hides its point at y =
    // 70.
    cairo_move_to(cr, 70, 10);
    cairo_line_to(cr, 100, 70);
    cairo_line_to(cr, 130, 10);
    SetColour(cr, 0x3A6FD0);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    Ellipse(cr, 100, 118, 66, 66);
    FillAndOutline(cr, metal, rim, 10);
    Ellipse(cr, 100, 118, 40, 40);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Dot(cr, 80, 96, 12, 0xFFFFFF, 0.6);
}

void DrawPlaceholder(cairo_t* cr)
{
    Line(cr, 8, 8, 56, 56, 0xE03030, 8);
    Line(cr, 56, 8, 8, 56, 0xE03030, 8);
}

void DrawStone(cairo_t* cr)
{
    cairo_move_to(cr, 20, 170);
    cairo_curve_to(cr, 10, 80, 90, 10, 150, 24);
    cairo_curve_to(cr, 230, 40, 250, 120, 236, 172);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x9C968C, Outline, 6);
    Ellipse(cr, 110, 70, 40, 18);
    SetColour(cr, 0xC4BEB4);
    cairo_fill(cr);
}

void DrawCloud(cairo_t* cr)
{
    const double puffs[][3] = {
        {120, 170, 80}, {220, 120, 100}, {330, 140, 90}, {410, 180, 70}, {260, 190, 80}};
    for (const auto& puff : puffs)
        Dot(cr, puff[0], puff[1], puff[2], 0xFFFFFF, 0.85);
}

// The map is stored at half the scene's size in each direction: the background clip stretches it over its
// 4096 x 3072, and the map's first frame decodes and uploads a quarter of the pixels.
void DrawStoredMapBackground(cairo_t* cr)
{
    // The scale must precede the drawing, as cairo applies it to what is added later. Line widths
    // shrink too: the river's 150 becomes 75 pixels.
    cairo_scale(cr, 0.5, 0.5);
    DrawMapBackground(cr);
}

} // namespace

const std::vector<SFarmPicture>& MapPictures()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The lambdas supply the medals' two colours, as the table's functions receive just the
    // context.
    static const std::vector<SFarmPicture> s_Pictures = {
        {"map_background", 2048, 1536, true, DrawStoredMapBackground},
        {"map_mission_locked", 200, 200, false, DrawLocked},
        {"map_mission_current", 200, 200, false, DrawCurrent},
        {"map_mission_new", 200, 200, false, DrawNew},
        {"map_medal_gold", 200, 200, false, [](cairo_t* cr) { DrawMedal(cr, 0xFFCB3D, 0xB8860B); }},
        {"map_medal_silver", 200, 200, false, [](cairo_t* cr) { DrawMedal(cr, 0xDADDE2, 0x8A9098); }},
        {"map_medal_bronze", 200, 200, false, [](cairo_t* cr) { DrawMedal(cr, 0xD08A4A, 0x8A5428); }},
        {"map_mission_place", 64, 64, false, DrawPlaceholder},
        {"map_stone", 256, 192, false, DrawStone},
        {"map_cloud", 512, 280, false, DrawCloud},
    };
    return s_Pictures;
}

} // namespace vx::tools::art
