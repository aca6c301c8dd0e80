/*
 * Paints a farm landscape in layers from back to front, each covering part of the ones before:
 * sky, sun, clouds, hills, barn, trees, field and fence. The layers share a few fixed heights, so
 * moving one of those moves the edges that meet there. Chance enters through DrawCloud alone,
 * which reads the shared generator. DrawMeadow seeds it once at the start; other callers of
 * DrawCloud must seed it themselves to get a repeatable cloud.
 */
#include "Meadow.h"

#include "Paint.h"

#include "vx/misc/Random.h"

#include <cmath>
#include <initializer_list>

namespace vx::tools::art
{
namespace
{

constexpr double Width = MeadowWidth;
constexpr double Height = MeadowHeight;
constexpr double Horizon = 780;
constexpr double FenceTop = 1050;
// The fence posts end 14 px below this height, so they overlap the field's upper edge and leave no
// gap.
constexpr double FieldTop = 1140;
constexpr uint32_t Outline = 0x3B2F22;
constexpr uint32_t s_Seed = 20240601;

void DrawSky(cairo_t* cr)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, Horizon);
    AddGradientStop(sky, 0.0, 0x3E7FCF);
    AddGradientStop(sky, 0.7, 0x8CC4EE);
    AddGradientStop(sky, 1.0, 0xD6EEF7);
    cairo_set_source(cr, sky);
    // The paint fills the whole canvas; below Horizon the gradient goes on in its last colour
    // until the hills cover it.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void DrawSun(cairo_t* cr)
{
    constexpr double x = 760, y = 250, radius = 86;
    // The glow starts at the disc's edge and ends at 275.2 px. Past that the last stop's alpha of
    // 0 leaves the sky as it was, so painting the whole canvas is harmless.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, radius, x, y, radius * 3.2);
    AddGradientStop(glow, 0.0, 0xFFF6C8, 0.55);
    AddGradientStop(glow, 1.0, 0xFFF6C8, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    Ellipse(cr, x, y, radius, radius);
    SetColour(cr, 0xFFE066);
    cairo_fill(cr);
}

void DrawClouds(cairo_t* cr)
{
    constexpr double clouds[][3] = {{180, 200, 1.1},  {1150, 150, 1.3}, {1560, 330, 0.8},
                                    {2000, 190, 1.2}, {2450, 300, 0.9}, {420, 420, 0.7}};
    // The clouds take their numbers from one sequence in turn, so adding or reordering them
    // changes the shapes of those that follow.
    for (const auto& cloud : clouds)
        DrawCloud(cr, cloud[0], cloud[1], cloud[2]);
}

// A band of hills from a list of crest points, closed along the bottom of the picture.
void DrawHills(cairo_t* cr, const double (*crests)[2], int count, uint32_t top, uint32_t bottom)
{
    cairo_move_to(cr, 0, Height);
    cairo_line_to(cr, crests[0][0], crests[0][1]);
    for (int i = 1; i < count; ++i)
    {
        const double midX = (crests[i - 1][0] + crests[i][0]) / 2;
        // Both control points lie halfway across at the heights of their own ends, so the curve is
        // level at each crest point and the pieces join without a kink. From (0, 760) to (420,
        // 690) they are (210, 760) and (210, 690).
        cairo_curve_to(cr, midX, crests[i - 1][1], midX, crests[i][1], crests[i][0], crests[i][1]);
    }
    cairo_line_to(cr, Width, Height);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, Horizon - 120, 0, FieldTop);
    AddGradientStop(shade, 0.0, top);
    AddGradientStop(shade, 1.0, bottom);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void DrawLandscape(cairo_t* cr)
{
    constexpr double far[][2] = {{0, 760},    {420, 690},  {900, 750}, {1400, 670},
                                 {1900, 720}, {2350, 660}, {2732, 730}};
    // The count must match the array, because DrawHills receives a bare pointer.
    DrawHills(cr, far, 7, 0x9CCB7A, 0x7FB862);
    // The near hill rises under the windmill on the right.
    constexpr double near[][2] = {{0, 930},    {500, 980},   {1100, 960}, {1650, 1010},
                                  {1980, 985}, {2400, 1000}, {2732, 940}};
    DrawHills(cr, near, 7, 0x79B655, 0x5D9B3F);
}

// Rows of crops running toward a point above the horizon, earth between them.
void DrawField(cairo_t* cr)
{
    cairo_rectangle(cr, 0, FieldTop, Width, Height - FieldTop);
    SetColour(cr, 0x8A6239);
    cairo_fill(cr);
    constexpr double vanishX = Width / 2, vanishY = 620;
    constexpr int rows = 34;
    for (int i = 0; i <= rows; ++i)
    {
        // Rows start 1400 px outside both sides, because they draw together towards the vanishing
        // point and would otherwise leave the upper corners bare. Row 17 of 34 begins at Width / 2
        // and runs straight up.
        const double bottomX = -1400 + i * (Width + 2800) / rows;
        // The share of the distance to the vanishing point that is left at the field's upper edge.
        // It scales both a row's offset and its width, which gives the perspective.
        const double t = (FieldTop - vanishY) / (Height - vanishY);
        const double topX = vanishX + (bottomX - vanishX) * t;
        const double halfBottom = 46, halfTop = halfBottom * t;
        cairo_move_to(cr, topX - halfTop, FieldTop);
        cairo_line_to(cr, topX + halfTop, FieldTop);
        cairo_line_to(cr, bottomX + halfBottom, Height);
        cairo_line_to(cr, bottomX - halfBottom, Height);
        cairo_close_path(cr);
    }
    cairo_pattern_t* crops = cairo_pattern_create_linear(0, FieldTop, 0, Height);
    AddGradientStop(crops, 0.0, 0x9DBF45);
    AddGradientStop(crops, 1.0, 0x5E8E2A);
    cairo_set_source(cr, crops);
    cairo_fill(cr);
    cairo_pattern_destroy(crops);
}

void DrawFence(cairo_t* cr)
{
    constexpr double postWidth = 18, spacing = 96, bottom = FieldTop + 14;
    for (const double rail : {FenceTop + 22, FenceTop + 58})
    {
        // The rails overshoot the sides by 10 px, which keeps the outline of their ends out of the
        // picture. The posts come after them and stand in front.
        cairo_rectangle(cr, -10, rail, Width + 20, 12);
        FillAndOutline(cr, 0xE9E1CF, Outline, 3);
    }
    for (double x = 12; x < Width; x += spacing)
    {
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x, FenceTop + 6);
        cairo_line_to(cr, x + postWidth / 2, FenceTop - 4);
        cairo_line_to(cr, x + postWidth, FenceTop + 6);
        cairo_line_to(cr, x + postWidth, bottom);
        cairo_close_path(cr);
        FillAndOutline(cr, 0xF4EEE0, Outline, 3);
    }
}

void DrawBarn(cairo_t* cr)
{
    constexpr double left = 560, right = 900, base = 1010, wall = 800, ridge = 650;
    constexpr double mid = (left + right) / 2;
    // Body and gambrel roof.
    cairo_rectangle(cr, left, wall, right - left, base - wall);
    FillAndOutline(cr, 0xB8352B, Outline, 4);
    // The roof follows the body and covers its top edge: the eaves hang 6 px below the wall's top
    // and 24 px beyond each side.
    cairo_move_to(cr, left - 24, wall + 6);
    cairo_line_to(cr, left + 30, 700);
    cairo_line_to(cr, mid, ridge);
    cairo_line_to(cr, right - 30, 700);
    cairo_line_to(cr, right + 24, wall + 6);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x5B5350, Outline, 4);
    // Gable window and doors with their crossed braces.
    cairo_rectangle(cr, mid - 30, 712, 60, 56);
    FillAndOutline(cr, 0xF3E9D2, Outline, 3);
    for (const double doorLeft : {mid - 96, mid})
    {
        cairo_rectangle(cr, doorLeft, 862, 96, base - 862);
        FillAndOutline(cr, 0x9A2A22, 0xF3E9D2, 7);
        cairo_move_to(cr, doorLeft, 862);
        cairo_line_to(cr, doorLeft + 96, base);
        cairo_move_to(cr, doorLeft + 96, 862);
        cairo_line_to(cr, doorLeft, base);
        // The braces set no colour and use the source in force after FillAndOutline.
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

// base is the height of the foot, and the rest scales with size. At size 150 the top puff is
// centred 187.5 px above it with radius 82.5, so the crown reaches 270 px up.
void DrawTree(cairo_t* cr, double x, double base, double size)
{
    cairo_rectangle(cr, x - size * 0.09, base - size * 0.9, size * 0.18, size * 0.9);
    FillAndOutline(cr, 0x7A5330, Outline, 3);
    constexpr double puffs[][3] = {
        {0, -1.25, 0.55}, {-0.38, -0.95, 0.42}, {0.38, -0.95, 0.42}, {0, -0.8, 0.45}};
    // One outline around the whole crown: stroke every puff wide, then fill them over it.
    for (const auto& puff : puffs)
        Ellipse(cr, x + puff[0] * size, base + puff[1] * size, puff[2] * size, puff[2] * size);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 6);
    // The fill then hides the inner half of this 6 px line, and with it the lines between the
    // puffs, leaving 3 px around the crown.
    cairo_stroke_preserve(cr);
    SetColour(cr, 0x3F8A3A);
    cairo_fill(cr);
    Ellipse(cr, x - size * 0.12, base - size * 1.38, size * 0.22, size * 0.16);
    SetColour(cr, 0x6FB85A, 0.8);
    cairo_fill(cr);
}

void DrawTrees(cairo_t* cr)
{
    constexpr double trees[][3] = {{420, 980, 150},   {1020, 990, 190}, {1180, 1000, 120}, {1520, 1020, 140},
                                   {2330, 1010, 170}, {140, 960, 160},  {2620, 950, 150}};
    for (const auto& tree : trees)
        DrawTree(cr, tree[0], tree[1], tree[2]);
}

} // namespace

void DrawCloud(cairo_t* cr, double x, double y, double scale)
{
    // The remainder adds at most two puffs to the four.
    const int puffs = 4 + misc::Rand() % 3;
    // The first pass lays down a grey-blue shade and the second the white, its puffs raised by 6 *
    // scale, so that the shade shows underneath. Each pass draws its own radii.
    for (int pass = 0; pass < 2; ++pass)
    {
        double px = x;
        for (int i = 0; i < puffs; ++i)
        {
            // The end puffs have a fixed, smaller radius, which tapers the cloud and takes no
            // random number.
            const double r = scale * (i == 0 || i == puffs - 1 ? 34 : RandomIn(44, 62));
            Ellipse(cr, px, y - (pass ? 6 * scale : 0) - r * 0.35, r, r * 0.85);
            px += r * 1.15;
        }
        // A flat ellipse from x - 30 * scale to px - 10 * scale joins the puffs into one base. It
        // shares their path, so the single translucent fill does not darken where shapes overlap.
        Ellipse(cr, (x + px) / 2 - 20 * scale, y, (px - x) / 2 + 10 * scale, 24 * scale);
        SetColour(cr, pass ? 0xFFFFFF : 0xC9DDEB, pass ? 0.96 : 0.9);
        cairo_fill(cr);
    }
}

void DrawMeadow(cairo_t* cr)
{
    // Seeding comes before DrawClouds so that repeated runs give the same picture.
    misc::Srand(s_Seed);
    DrawSky(cr);
    DrawSun(cr);
    DrawClouds(cr);
    DrawLandscape(cr);
    DrawBarn(cr);
    DrawTrees(cr);
    // The field must follow the hills, whose shapes run down to the bottom of the picture, and
    // precede the fence that stands over its edge.
    DrawField(cr);
    DrawFence(cr);
}

} // namespace vx::tools::art
