/*
 * Paints four PNG pictures with cairo: a frame, a strip of animal badges, a farm map and a round
 * mask. Each Write function makes its own canvas, draws on it and returns the result of WritePng.
 * Later shapes cover earlier ones, so the order of the calls decides what is seen. The faces are
 * drawn around a centre passed in, through a table whose index is also the cell in the strip.
 */
#include "WidgetArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include "vx/misc/Random.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

// One animal's face on a badge centred at (cx, cy), radius about 40.
using DrawFace = void (*)(cairo_t* cr, double cx, double cy);

void Eyes(cairo_t* cr, double cx, double cy, double apart)
{
    for (const double side : {-1.0, 1.0})
    {
        Ellipse(cr, cx + side * apart, cy, 3.5, 4.5);
        SetColour(cr, 0x201810);
        cairo_fill(cr);
    }
}

void Cow(cairo_t* cr, double cx, double cy)
{
    // The sign mirrors just the x offsets, so one loop draws both ears; the head drawn next covers
    // their inner ends.
    for (const double side : {-1.0, 1.0})
    {
        Ellipse(cr, cx + side * 26, cy - 18, 10, 6);
        FillAndOutline(cr, 0xF4F1EA, 0x3A3028, 2.0);
    }
    Ellipse(cr, cx, cy, 24, 28);
    FillAndOutline(cr, 0xF4F1EA, 0x3A3028, 2.0);
    Ellipse(cr, cx - 9, cy - 12, 8, 7);
    SetColour(cr, 0x2B2420);
    cairo_fill(cr);
    Ellipse(cr, cx, cy + 14, 17, 11);
    FillAndOutline(cr, 0xF2B8B0, 0x3A3028, 2.0);
    Eyes(cr, cx, cy - 4, 10);
}

void Pig(cairo_t* cr, double cx, double cy)
{
    for (const double side : {-1.0, 1.0})
    {
        cairo_move_to(cr, cx + side * 12, cy - 22);
        cairo_line_to(cr, cx + side * 28, cy - 32);
        cairo_line_to(cr, cx + side * 26, cy - 12);
        cairo_close_path(cr);
        FillAndOutline(cr, 0xF0A0A8, 0x8A4050, 2.0);
    }
    Ellipse(cr, cx, cy, 28, 26);
    FillAndOutline(cr, 0xF6B6BE, 0x8A4050, 2.0);
    Ellipse(cr, cx, cy + 8, 12, 9);
    FillAndOutline(cr, 0xEE8E9C, 0x8A4050, 2.0);
    for (const double side : {-1.0, 1.0})
    {
        Ellipse(cr, cx + side * 4, cy + 8, 2.2, 3.2);
        SetColour(cr, 0x8A4050);
        cairo_fill(cr);
    }
    Eyes(cr, cx, cy - 8, 11);
}

void Sheep(cairo_t* cr, double cx, double cy)
{
    for (int i = 0; i < 10; ++i)
    {
        const double angle = i * 2 * M_PI / 10;
        Ellipse(cr, cx + std::cos(angle) * 26, cy + std::sin(angle) * 24, 11, 11);
        FillAndOutline(cr, 0xFBFAF4, 0x9A9488, 1.5);
    }
    // Drawn without an outline to cover the inner arcs of the tufts, which leaves a scalloped rim.
    Ellipse(cr, cx, cy, 26, 24);
    SetColour(cr, 0xFBFAF4);
    cairo_fill(cr);
    Ellipse(cr, cx, cy + 4, 14, 18);
    FillAndOutline(cr, 0x3C3430, 0x201810, 1.5);
    // White eyes, as the dark ones from Eyes would hardly show on this face.
    for (const double side : {-1.0, 1.0})
    {
        Ellipse(cr, cx + side * 5, cy, 3, 3.5);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
    }
}

void Hen(cairo_t* cr, double cx, double cy)
{
    for (int i = -1; i <= 1; ++i)
    {
        // The middle lobe sits 3 px higher than its neighbours; the head covers the lower part of
        // all three.
        Ellipse(cr, cx + i * 7, cy - 26 - (i == 0 ? 3 : 0), 6, 7);
        FillAndOutline(cr, 0xD8352A, 0x7A1A14, 1.5);
    }
    Ellipse(cr, cx, cy, 24, 26);
    FillAndOutline(cr, 0xFFFDF6, 0x8C7A5C, 2.0);
    cairo_move_to(cr, cx - 7, cy + 2);
    cairo_line_to(cr, cx + 7, cy + 2);
    cairo_line_to(cr, cx, cy + 14);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xF2A12B, 0x9A5A10, 1.5);
    Ellipse(cr, cx, cy + 18, 4, 5);
    SetColour(cr, 0xD8352A);
    cairo_fill(cr);
    Eyes(cr, cx, cy - 8, 9);
}

void Duck(cairo_t* cr, double cx, double cy)
{
    Ellipse(cr, cx, cy - 2, 25, 26);
    FillAndOutline(cr, 0xF7D64A, 0x9A7A10, 2.0);
    Ellipse(cr, cx, cy + 12, 18, 8);
    FillAndOutline(cr, 0xF08A22, 0x9A4A10, 2.0);
    cairo_move_to(cr, cx - 14, cy + 12);
    cairo_line_to(cr, cx + 14, cy + 12);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, 0x9A4A10);
    cairo_stroke(cr);
    Eyes(cr, cx, cy - 10, 10);
}

// Both tables are indexed by the cell number and must keep the same order. If GuiAnimalCount grew
// without new entries, the missing ones would be a null function and a black badge.
const DrawFace s_Faces[GuiAnimalCount] = {&Cow, &Pig, &Sheep, &Hen, &Duck};
const uint32_t s_BadgeColours[GuiAnimalCount] = {0x9CCB6E, 0xE7C98A, 0x8DC0DE, 0xE8A36C, 0x7DBFA2};

// Patches of crops in rows, the lines drawn across the patch.
void Field(cairo_t* cr, double x, double y, double width, double height, uint32_t ground, uint32_t rows,
           bool across)
{
    RoundedRect(cr, x, y, width, height, 18);
    SetColour(cr, ground);
    // Keeping the path lets the same rounded outline clip the rows below, which run to the full
    // edges.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 6);
    SetColour(cr, rows);
    const double length = across ? height : width;
    // Lines across step down the height, the others along the width: a patch 420 high gets lines
    // at y + 14, y + 40 and so on to y + 404.
    for (double at = 14; at < length; at += 26)
    {
        if (across)
        {
            cairo_move_to(cr, x, y + at);
            cairo_line_to(cr, x + width, y + at);
        }
        else
        {
            cairo_move_to(cr, x + at, y);
            cairo_line_to(cr, x + at, y + height);
        }
    }
    cairo_stroke(cr);
    // Drops the clip, or later drawing would be cut to this patch.
    cairo_restore(cr);
}

// A building from above: the ridge runs along the middle and sticks out 10 px at both ends, with a
// slope on either side. For a height of 170 the slopes span 8 to 79 and 91 to 162, so the wall
// colour shows around them. The height must exceed 28 for the slopes to have any depth.
void Building(cairo_t* cr, double x, double y, double width, double height, uint32_t roof, uint32_t wall)
{
    cairo_rectangle(cr, x, y, width, height);
    FillAndOutline(cr, wall, 0x3A2416, 4);
    cairo_move_to(cr, x - 10, y + height / 2);
    cairo_line_to(cr, x + width + 10, y + height / 2);
    cairo_set_line_width(cr, 6);
    SetColour(cr, roof);
    cairo_stroke(cr);
    // The roof's two slopes, in the colour of its ridge.
    cairo_rectangle(cr, x + 8, y + 8, width - 16, height / 2 - 14);
    cairo_rectangle(cr, x + 8, y + height / 2 + 6, width - 16, height / 2 - 14);
    cairo_fill(cr);
}

void Tree(cairo_t* cr, double x, double y, double radius)
{
    // The shadow goes first, shifted by a share of the radius: a crown of 40 gets one 10 px to the
    // right and 12 px down.
    Ellipse(cr, x + radius * 0.25, y + radius * 0.3, radius, radius * 0.9);
    SetColour(cr, 0x2F5A24, 0.35);
    cairo_fill(cr);
    Ellipse(cr, x, y, radius, radius);
    FillAndOutline(cr, 0x4F8F3A, 0x2F5A24, 3);
}

} // namespace

std::string WriteGuiFrame(const std::string& pngPath)
{
    const CCanvas canvas(GuiFrameSize, GuiFrameSize, false);
    cairo_t* cr = canvas.Context();
    const double third = GuiFrameSize / 3.0;
    // The frame: wood on the outer third, its inner edge bevelled, the middle left transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // With the even-odd rule the second rectangle cuts a hole from 12 to 36, leaving the wood 12
    // px wide.
    RoundedRect(cr, 0.5, 0.5, GuiFrameSize - 1.0, GuiFrameSize - 1.0, 8);
    RoundedRect(cr, third - 4, third - 4, third + 8, third + 8, 3);
    SetColour(cr, 0x8B5A2B);
    cairo_fill(cr);
    // A lighter ring starting 4 px in leaves the darker one showing as a rim; it repeats the same
    // hole.
    RoundedRect(cr, 4, 4, GuiFrameSize - 8.0, GuiFrameSize - 8.0, 6);
    RoundedRect(cr, third - 4, third - 4, third + 8, third + 8, 3);
    SetColour(cr, 0xB27B42);
    cairo_fill(cr);
    RoundedRect(cr, third - 5.5, third - 5.5, third + 11, third + 11, 4);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, 0x5A3616);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiAnimals(const std::string& pngPath)
{
    const CCanvas canvas(GuiAnimalSize * GuiAnimalCount, GuiAnimalSize, false);
    cairo_t* cr = canvas.Context();
    for (int i = 0; i < GuiAnimalCount; ++i)
    {
        // Centres fall at 50, 150 and so on to 450. With half its outline a badge reaches 47.5 px,
        // inside its half cell of 50, so neighbours stay apart.
        const double cx = GuiAnimalSize * (i + 0.5);
        const double cy = GuiAnimalSize / 2.0;
        Ellipse(cr, cx, cy, 46, 46);
        FillAndOutline(cr, s_BadgeColours[i], 0x4A3420, 3.0);
        // The shift evens out faces that reach higher than they hang: the hen spans 36 px up and
        // 26 down, here 32 and 30.
        s_Faces[i](cr, cx, cy + 4);
    }
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiFarmMap(const std::string& pngPath)
{
    const CCanvas canvas(GuiFarmMapWidth, GuiFarmMapHeight, true);
    cairo_t* cr = canvas.Context();
    SetColour(cr, 0x7FB357);
    cairo_paint(cr);

    // Fields on both sides of the lane.
    Field(cr, 80, 80, 560, 420, 0xC9A24A, 0xE3C46A, false);    // wheat
    Field(cr, 700, 80, 520, 420, 0x6E4A2E, 0x5E9A3A, true);    // potatoes
    Field(cr, 80, 560, 560, 480, 0x5E9A3A, 0x7CC050, false);   // cabbage
    Field(cr, 80, 1100, 560, 360, 0xD98E3A, 0x8F5A22, true);   // pumpkins
    Field(cr, 1440, 1000, 520, 460, 0xB9C95A, 0xDCE27A, true); // barley

    // The lane and the farmyard.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 680, 0);
    cairo_curve_to(cr, 680, 600, 760, 700, 1100, 760);
    cairo_curve_to(cr, 1500, 830, 1700, 900, GuiFarmMapWidth, 900);
    cairo_move_to(cr, 1100, 760);
    cairo_line_to(cr, 1160, GuiFarmMapHeight);
    cairo_set_line_width(cr, 46);
    SetColour(cr, 0xC8A878);
    cairo_stroke(cr);
    Ellipse(cr, 1500, 520, 300, 190);
    SetColour(cr, 0xCFB48A);
    cairo_fill(cr);

    // The pond with its rim.
    Ellipse(cr, 900, 1180, 200, 130);
    FillAndOutline(cr, 0x4F93C9, 0x3E6E3A, 10);
    Ellipse(cr, 850, 1140, 60, 24);
    SetColour(cr, 0x9CD0F0, 0.6);
    cairo_fill(cr);

    Building(cr, 1330, 380, 220, 170, 0xB5362A, 0x7A2418); // the barn
    Building(cr, 1620, 420, 160, 130, 0x5A5A66, 0xEADBC0); // the house

    // Trees along the edges, always the same.
    misc::Srand(2048);
    // Even the largest crown at the lowest place ends at 346, above the barn, which begins at 380.
    for (int i = 0; i < 26; ++i)
        Tree(cr, RandomIn(1280, 2000), RandomIn(60, 300), RandomIn(26, 46));
    // A strip left of the barley: at x 1400 a crown of 40 just reaches the field's edge at 1440.
    for (int i = 0; i < 10; ++i)
        Tree(cr, RandomIn(1280, 1400), RandomIn(980, 1480), RandomIn(24, 40));
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiRoundMask(const std::string& pngPath)
{
    const CCanvas canvas(GuiRoundMaskSize, GuiRoundMaskSize, false);
    cairo_t* cr = canvas.Context();
    // A radius of 124 leaves 4 px clear on all sides, so the smoothed edge is not cut off.
    Ellipse(cr, GuiRoundMaskSize / 2.0, GuiRoundMaskSize / 2.0, GuiRoundMaskSize / 2.0 - 4,
            GuiRoundMaskSize / 2.0 - 4);
    SetColour(cr, 0xFFFFFF);
    cairo_fill(cr);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
