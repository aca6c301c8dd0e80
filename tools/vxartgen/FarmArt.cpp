#include "FarmArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include "vx/misc/Random.h"

#include <array>
#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr double Pi = 3.14159265358979323846;
constexpr uint32_t Outline = 0x4A3222;
constexpr uint32_t Grass = 0x7CC552;
constexpr uint32_t DarkGrass = 0x5EA83E;
constexpr uint32_t Wood = 0xB07A45;
constexpr uint32_t DarkWood = 0x7A4E2A;
constexpr uint32_t Roof = 0xC8483A;
constexpr uint32_t Stone = 0xA8A29A;
constexpr uint32_t Cream = 0xFFF4DC;
constexpr uint32_t Gold = 0xFFCB3D;
constexpr uint32_t DarkGold = 0xB8860B;

void Disc(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t fill, double outline = 4)
{
    Ellipse(cr, cx, cy, rx, ry);
    FillAndOutline(cr, fill, Outline, outline);
}

// The meadow the farm stands on: a strip of sky with its sun, a fence along the far edge, the grass with
// lighter and darker patches (from a fixed seed), flowers, and the lane along the near edge the truck uses.
void DrawMeadow(cairo_t* cr)
{
    constexpr double Width = 2732, Height = 1536, Horizon = 240, Lane = 1380;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, Horizon);
    AddGradientStop(sky, 0.0, 0x78C0F0);
    AddGradientStop(sky, 1.0, 0xD6EEFF);
    cairo_rectangle(cr, 0, 0, Width, Horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Dot(cr, 2200, 110, 70, 0xFFE680);

    cairo_pattern_t* grass = cairo_pattern_create_linear(0, Horizon, 0, Height);
    AddGradientStop(grass, 0.0, DarkGrass);
    AddGradientStop(grass, 1.0, Grass);
    cairo_rectangle(cr, 0, Horizon, Width, Height - Horizon);
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);

    misc::Srand(42);
    for (int i = 0; i < 60; ++i)
    {
        const double x = RandomIn(0, Width), y = RandomIn(Horizon + 40, Lane - 40);
        Ellipse(cr, x, y, RandomIn(80, 220), RandomIn(24, 60));
        SetColour(cr, i % 2 == 0 ? 0x8ED364 : 0x6BB848, 0.6);
        cairo_fill(cr);
    }
    for (int i = 0; i < 140; ++i)
    {
        const double x = RandomIn(0, Width), y = RandomIn(Horizon + 30, Lane - 20);
        const uint32_t petals = i % 3 == 0 ? 0xFFFFFF : (i % 3 == 1 ? 0xFFE45C : 0xF29BC4);
        for (int p = 0; p < 5; ++p)
            Dot(cr, x + 6 * std::cos(p * 2 * Pi / 5), y + 6 * std::sin(p * 2 * Pi / 5), 4, petals);
        Dot(cr, x, y, 3, 0xF0A020);
    }

    // The fence: posts and two rails.
    for (double x = 20; x < Width; x += 120)
    {
        cairo_rectangle(cr, x, Horizon - 40, 16, 80);
        FillAndOutline(cr, Cream, DarkWood, 3);
    }
    for (const double y : {Horizon - 24.0, Horizon + 10.0})
    {
        cairo_rectangle(cr, 0, y, Width, 12);
        FillAndOutline(cr, Cream, DarkWood, 3);
    }

    // The lane.
    cairo_rectangle(cr, 0, Lane, Width, Height - Lane);
    SetColour(cr, 0xD9B47A);
    cairo_fill(cr);
    Line(cr, 0, Lane, Width, Lane, 0xB08850, 6);
    for (double x = 60; x < Width; x += 180)
    {
        Ellipse(cr, x, Lane + 80, 30, 8);
        SetColour(cr, 0xC49A60);
        cairo_fill(cr);
    }
}

// The mill: plank walls under a red roof, a door and a round window.
void DrawMill(cairo_t* cr)
{
    cairo_rectangle(cr, 40, 130, 240, 160);
    FillAndOutline(cr, Wood, Outline, 5);
    for (double y = 162; y < 290; y += 32)
        Line(cr, 44, y, 276, y, DarkWood, 3);
    cairo_move_to(cr, 16, 140);
    cairo_line_to(cr, 160, 24);
    cairo_line_to(cr, 304, 140);
    cairo_close_path(cr);
    FillAndOutline(cr, Roof, Outline, 5);
    RoundedRect(cr, 130, 200, 60, 90, 10);
    FillAndOutline(cr, DarkWood, Outline, 4);
    Disc(cr, 160, 94, 22, 22, 0xBFE3FF);
    Line(cr, 138, 94, 182, 94, Cream, 4);
    Line(cr, 160, 72, 160, 116, Cream, 4);
}

void DrawChicken(cairo_t* cr)
{
    Line(cr, 48, 88, 44, 106, 0xE89A2C, 5);
    Line(cr, 64, 88, 68, 106, 0xE89A2C, 5);
    Disc(cr, 56, 66, 34, 26, 0xFFFFFF);
    Disc(cr, 80, 40, 16, 16, 0xFFFFFF);
    cairo_move_to(cr, 72, 24);
    cairo_curve_to(cr, 74, 12, 86, 12, 88, 26);
    FillAndOutline(cr, 0xE53935, Outline, 3);
    cairo_move_to(cr, 94, 38);
    cairo_line_to(cr, 106, 44);
    cairo_line_to(cr, 94, 48);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xFFB300, Outline, 3);
    Dot(cr, 84, 36, 3.5, Outline);
    Ellipse(cr, 48, 64, 16, 10);
    SetColour(cr, 0xE8E2D6);
    cairo_fill(cr);
}

// Ears, a face and a body of one colour for the sitting animals.
void DrawSittingAnimal(cairo_t* cr, double size, uint32_t fur, uint32_t muzzle, bool pointedEars)
{
    const double c = size / 2;
    Disc(cr, c, size * 0.68, size * 0.30, size * 0.26, fur);
    if (pointedEars)
    {
        for (const double side : {-1.0, 1.0})
        {
            cairo_move_to(cr, c + side * size * 0.22, size * 0.30);
            cairo_line_to(cr, c + side * size * 0.26, size * 0.06);
            cairo_line_to(cr, c + side * size * 0.06, size * 0.20);
            cairo_close_path(cr);
            FillAndOutline(cr, fur, Outline, 4);
        }
    }
    else
    {
        Disc(cr, c - size * 0.22, size * 0.16, size * 0.10, size * 0.10, fur);
        Disc(cr, c + size * 0.22, size * 0.16, size * 0.10, size * 0.10, fur);
    }
    Disc(cr, c, size * 0.32, size * 0.24, size * 0.20, fur);
    Ellipse(cr, c, size * 0.40, size * 0.11, size * 0.08);
    SetColour(cr, muzzle);
    cairo_fill(cr);
    Dot(cr, c - size * 0.09, size * 0.28, size * 0.03, Outline);
    Dot(cr, c + size * 0.09, size * 0.28, size * 0.03, Outline);
    Dot(cr, c, size * 0.37, size * 0.03, Outline);
}

void DrawCat(cairo_t* cr)
{
    DrawSittingAnimal(cr, 112, 0xF2A65A, 0xFFE8CC, true);
}

void DrawDog(cairo_t* cr)
{
    DrawSittingAnimal(cr, 128, 0xC08A50, 0xF2DDBB, false);
    Disc(cr, 64 - 34, 40, 10, 22, 0x8A5A30, 3);
    Disc(cr, 64 + 34, 40, 10, 22, 0x8A5A30, 3);
}

void DrawBear(cairo_t* cr)
{
    DrawSittingAnimal(cr, 176, 0x7B4B2A, 0xC9A27A, false);
}

void DrawFerret(cairo_t* cr)
{
    // A long low body, a striped tail and a masked face looking right.
    Disc(cr, 56, 62, 40, 18, 0xE8D2B0);
    cairo_move_to(cr, 18, 60);
    cairo_curve_to(cr, 4, 56, 4, 40, 12, 34);
    SetColour(cr, 0x6E4A30);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Disc(cr, 98, 50, 20, 16, 0xE8D2B0);
    Ellipse(cr, 102, 46, 13, 6);
    SetColour(cr, 0x6E4A30);
    cairo_fill(cr);
    Dot(cr, 98, 46, 3, 0xFFFFFF);
    Dot(cr, 108, 46, 3, 0xFFFFFF);
    Dot(cr, 117, 54, 3, Outline);
    for (const double x : {34.0, 52.0, 70.0, 86.0})
        Line(cr, x, 76, x, 88, 0x6E4A30, 6);
}

// The depot: a wide storehouse with its big door and a sack and crate beside it.
void DrawDepot(cairo_t* cr)
{
    cairo_rectangle(cr, 30, 110, 300, 150);
    FillAndOutline(cr, 0xB9463A, Outline, 5);
    cairo_move_to(cr, 14, 120);
    cairo_line_to(cr, 70, 40);
    cairo_line_to(cr, 290, 40);
    cairo_line_to(cr, 346, 120);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x8C5A3C, Outline, 5);
    cairo_rectangle(cr, 120, 150, 120, 110);
    FillAndOutline(cr, Cream, Outline, 4);
    Line(cr, 124, 154, 236, 256, 0xB9463A, 8);
    Line(cr, 236, 154, 124, 256, 0xB9463A, 8);
    cairo_rectangle(cr, 262, 210, 50, 50);
    FillAndOutline(cr, Wood, Outline, 3);
    Disc(cr, 70, 236, 26, 24, 0xE8D8B0, 3);
}

// The depot's higher levels: the barn of the first level with a grain silo beside it (2), a hay loft under
// the roof (3) and a golden ridge with a flag (4); each level keeps what the one below added.
void DrawDepotLevel(cairo_t* cr, int level)
{
    DrawDepot(cr);
    cairo_rectangle(cr, 300, 70, 48, 190);
    FillAndOutline(cr, Stone, Outline, 4);
    Ellipse(cr, 324, 70, 24, 14);
    FillAndOutline(cr, 0x8C8780, Outline, 3);
    if (level < 3)
        return;
    cairo_rectangle(cr, 150, 62, 60, 40);
    FillAndOutline(cr, Cream, Outline, 3);
    for (double y = 74; y < 100; y += 10)
        Line(cr, 156, y, 204, y, Gold, 3);
    if (level < 4)
        return;
    Line(cr, 70, 40, 290, 40, Gold, 8);
    Line(cr, 180, 40, 180, 6, DarkWood, 4);
    cairo_move_to(cr, 182, 6);
    cairo_line_to(cr, 214, 14);
    cairo_line_to(cr, 182, 22);
    cairo_close_path(cr);
    FillAndOutline(cr, Gold, Outline, 2);
}

void DrawDepot2(cairo_t* cr)
{
    DrawDepotLevel(cr, 2);
}

void DrawDepot3(cairo_t* cr)
{
    DrawDepotLevel(cr, 3);
}

void DrawDepot4(cairo_t* cr)
{
    DrawDepotLevel(cr, 4);
}

// The parachute a delivered product hangs on: a striped canopy and four lines down to the load.
void DrawParachute(cairo_t* cr)
{
    cairo_move_to(cr, 6, 60);
    cairo_curve_to(cr, 6, 0, 122, 0, 122, 60);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xF4F0E6, Outline, 4);
    for (const double x : {36.0, 64.0, 92.0})
        Line(cr, x, 10, x, 60, 0xE05A3A, 8);
    for (const double x : {8.0, 40.0, 88.0, 120.0})
        Line(cr, x, 60, 64, 124, Outline, 2);
    Line(cr, 64, 60, 64, 124, Outline, 4);
}

// The well: a round stone wall, two posts, a little roof and the bucket on its rope.
void DrawWell(cairo_t* cr)
{
    Line(cr, 40, 70, 40, 170, DarkWood, 10);
    Line(cr, 160, 70, 160, 170, DarkWood, 10);
    cairo_move_to(cr, 16, 84);
    cairo_line_to(cr, 100, 20);
    cairo_line_to(cr, 184, 84);
    cairo_close_path(cr);
    FillAndOutline(cr, Roof, Outline, 4);
    Line(cr, 100, 84, 100, 130, Outline, 2);
    cairo_rectangle(cr, 88, 128, 24, 22);
    FillAndOutline(cr, Wood, Outline, 3);
    Ellipse(cr, 100, 168, 84, 22);
    cairo_rectangle(cr, 16, 168, 168, 50);
    Ellipse(cr, 100, 218, 84, 18);
    FillAndOutline(cr, Stone, Outline, 4);
    Disc(cr, 100, 168, 72, 16, 0x3C6E9A, 3);
    for (double x = 36; x < 180; x += 36)
        Line(cr, x, 184, x, 212, 0x857E76, 3);
}

// The truck: a cab and an open bed with its wheels, facing right; each level has its own colours.
void DrawTruckIn(cairo_t* cr, uint32_t bed, uint32_t cab)
{
    RoundedRect(cr, 20, 70, 190, 80, 10);
    FillAndOutline(cr, bed, Outline, 5);
    RoundedRect(cr, 200, 40, 100, 110, 16);
    FillAndOutline(cr, cab, Outline, 5);
    RoundedRect(cr, 226, 56, 56, 42, 8);
    FillAndOutline(cr, 0xBFE3FF, Outline, 3);
    for (const double x : {80.0, 250.0})
    {
        Disc(cr, x, 156, 30, 30, 0x333333);
        Dot(cr, x, 156, 12, 0xC8C8C8);
    }
}

void DrawTruck(cairo_t* cr)
{
    DrawTruckIn(cr, 0x3E8ED0, 0xF2C14E);
}

// The airplane: a biplane seen from the side, flying right, its wings and tail in the level's colour.
void DrawAirplaneIn(cairo_t* cr, uint32_t wings)
{
    cairo_rectangle(cr, 140, 40, 170, 18);
    FillAndOutline(cr, wings, Outline, 4);
    Line(cr, 180, 58, 180, 100, Outline, 4);
    Line(cr, 270, 58, 270, 100, Outline, 4);
    cairo_move_to(cr, 30, 80);
    cairo_curve_to(cr, 120, 60, 300, 70, 350, 100);
    cairo_curve_to(cr, 300, 140, 120, 130, 30, 110);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xF4F0E6, Outline, 5);
    cairo_move_to(cr, 30, 80);
    cairo_line_to(cr, 12, 40);
    cairo_line_to(cr, 56, 76);
    cairo_close_path(cr);
    FillAndOutline(cr, wings, Outline, 4);
    cairo_rectangle(cr, 130, 104, 190, 16);
    FillAndOutline(cr, wings, Outline, 4);
    Disc(cr, 240, 86, 14, 12, 0xBFE3FF, 3);
    Line(cr, 360, 64, 360, 136, 0x777777, 6);
    Disc(cr, 350, 100, 8, 8, Outline, 2);
    Line(cr, 200, 120, 200, 160, Outline, 4);
    Disc(cr, 200, 168, 16, 16, 0x333333);
}

void DrawAirplane(cairo_t* cr)
{
    DrawAirplaneIn(cr, 0xE05A3A);
}

// The trip bar of the truck and the airplane: a dark rounded trough and the green fill that grows in it.
void DrawTripBarBack(cairo_t* cr)
{
    RoundedRect(cr, 2, 2, 156, 20, 8);
    FillAndOutline(cr, 0x5A4632, Outline, 3);
}

void DrawTripBar(cairo_t* cr)
{
    RoundedRect(cr, 2, 2, 156, 20, 8);
    FillAndOutline(cr, 0x8FD14F, Outline, 3);
}

void DrawCoin(cairo_t* cr)
{
    Disc(cr, 32, 32, 28, 28, Gold, 4);
    Ellipse(cr, 32, 32, 18, 18);
    SetColour(cr, DarkGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Dot(cr, 24, 22, 5, 0xFFF3B0);
}

void DrawEgg(cairo_t* cr)
{
    Disc(cr, 32, 36, 20, 25, 0xFFF2DC, 3);
    Dot(cr, 25, 26, 5, 0xFFFFFF);
}

void DrawFlour(cairo_t* cr)
{
    cairo_move_to(cr, 16, 58);
    cairo_curve_to(cr, 6, 40, 12, 20, 22, 14);
    cairo_line_to(cr, 42, 14);
    cairo_curve_to(cr, 52, 20, 58, 40, 48, 58);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xEFE4C8, Outline, 3);
    Line(cr, 20, 16, 44, 16, 0xB08850, 4);
    Dot(cr, 32, 40, 7, 0xE0B050);
}

// Soft puffs of dust thrown up by a landing: light in the middle, fading at their rims.
void DrawDust(cairo_t* cr)
{
    const double puffs[][3] = {{40, 60, 30}, {80, 48, 38}, {124, 50, 36}, {158, 62, 28}, {98, 70, 30}};
    for (const auto& puff : puffs)
    {
        cairo_pattern_t* soft = cairo_pattern_create_radial(puff[0], puff[1], 0, puff[0], puff[1], puff[2]);
        AddGradientStop(soft, 0.0, 0xF0E2C4, 0.9);
        AddGradientStop(soft, 1.0, 0xD8C4A0, 0.0);
        cairo_set_source(cr, soft);
        Ellipse(cr, puff[0], puff[1], puff[2], puff[2]);
        cairo_fill(cr);
        cairo_pattern_destroy(soft);
    }
}

// The level screen's pictures in the scene: the hint arrow pointing up at what needs the player, the plate
// of an upgrade button with its room for the cost, the little "up" icon on it, and the tag a transport's
// number is written on.
void DrawHintArrow(cairo_t* cr)
{
    cairo_move_to(cr, 32, 4);
    cairo_line_to(cr, 60, 44);
    cairo_line_to(cr, 42, 44);
    cairo_line_to(cr, 42, 92);
    cairo_line_to(cr, 22, 92);
    cairo_line_to(cr, 22, 44);
    cairo_line_to(cr, 4, 44);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xFF8A1E, Outline, 4);
    Line(cr, 30, 50, 30, 84, 0xFFD08A, 4);
}

void DrawUpgradePlate(cairo_t* cr)
{
    RoundedRect(cr, 4, 4, 172, 72, 18);
    FillAndOutline(cr, 0x4FA34A, Outline, 4);
    RoundedRect(cr, 64, 16, 100, 48, 12);
    FillAndOutline(cr, 0x2F6E2C, 0x2F6E2C, 1);
}

void DrawUpgradeIcon(cairo_t* cr)
{
    Disc(cr, 24, 24, 20, 20, Gold, 3);
    cairo_move_to(cr, 24, 10);
    cairo_line_to(cr, 36, 26);
    cairo_line_to(cr, 28, 26);
    cairo_line_to(cr, 28, 38);
    cairo_line_to(cr, 20, 38);
    cairo_line_to(cr, 20, 26);
    cairo_line_to(cr, 12, 26);
    cairo_close_path(cr);
    FillAndOutline(cr, 0xFFFFFF, DarkGold, 2);
}

void DrawTransportTag(cairo_t* cr)
{
    RoundedRect(cr, 4, 8, 88, 52, 10);
    FillAndOutline(cr, Cream, Outline, 4);
    Dot(cr, 16, 20, 4, Outline);
}

// The soft shadow under a dropping predator or dog: a dark ellipse fading at its rim.
void DrawPredatorShadow(cairo_t* cr)
{
    cairo_pattern_t* soft = cairo_pattern_create_radial(64, 21, 0, 64, 21, 60);
    AddGradientStop(soft, 0.0, 0x2A2A20, 0.55);
    AddGradientStop(soft, 1.0, 0x2A2A20, 0.0);
    cairo_set_source(cr, soft);
    Ellipse(cr, 64, 21, 62, 19);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
}

// The dog's fight: a cloud of dust with stars, paws and tails sticking out of it.
void DrawBattle(cairo_t* cr)
{
    const double puffs[][3] = {{60, 100, 44}, {110, 80, 52}, {162, 100, 44}, {84, 126, 40}, {140, 128, 40}};
    for (const auto& puff : puffs)
        Disc(cr, puff[0], puff[1], puff[2], puff[2] * 0.85, 0xEDE0C4, 4);
    for (const auto& paw : {std::array<double, 2>{34, 140}, std::array<double, 2>{188, 60}})
        Disc(cr, paw[0], paw[1], 12, 10, 0xC08A50, 3);
    Line(cr, 190, 140, 214, 156, 0x7B4B2A, 8);
    for (const auto& star : {std::array<double, 2>{70, 40}, std::array<double, 2>{150, 30}})
    {
        for (int ray = 0; ray < 4; ++ray)
        {
            const double angle = ray * Pi / 4;
            Line(cr, star[0] - 12 * std::cos(angle), star[1] - 12 * std::sin(angle), star[0] + 12 * std::cos(angle),
                 star[1] + 12 * std::sin(angle), Gold, 4);
        }
    }
}

// A cage of the kind's material: a frame with bars; the break picture has bent bars and a split frame.
void DrawCage(cairo_t* cr, uint32_t bar, uint32_t frame, bool breaking)
{
    RoundedRect(cr, 14, 10, 172, 24, 8);
    FillAndOutline(cr, frame, Outline, 4);
    RoundedRect(cr, 14, 166, 172, 24, 8);
    FillAndOutline(cr, frame, Outline, 4);
    for (int i = 0; i < 7; ++i)
    {
        const double x = 100 + (i - 3) * 26;
        const double bend = breaking && (i == 1 || i == 5) ? (i == 1 ? -14 : 14) : 0;
        cairo_move_to(cr, x, 34);
        cairo_curve_to(cr, x + bend, 80, x + bend, 120, x, 166);
        SetColour(cr, Outline);
        cairo_set_line_width(cr, 11);
        cairo_stroke_preserve(cr);
        SetColour(cr, bar);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    if (breaking)
    {
        Line(cr, 96, 10, 108, 34, Outline, 5);
        Line(cr, 84, 166, 98, 190, Outline, 5);
    }
}

void DrawWoodenCage(cairo_t* cr)
{
    DrawCage(cr, Wood, DarkWood, false);
}
void DrawWoodenCageBreak(cairo_t* cr)
{
    DrawCage(cr, Wood, DarkWood, true);
}
void DrawSemiMetalCage(cairo_t* cr)
{
    DrawCage(cr, Stone, DarkWood, false);
}
void DrawSemiMetalCageBreak(cairo_t* cr)
{
    DrawCage(cr, Stone, DarkWood, true);
}
void DrawMetalCage(cairo_t* cr)
{
    DrawCage(cr, 0xC8CCD4, 0x6A707A, false);
}
void DrawMetalCageBreak(cairo_t* cr)
{
    DrawCage(cr, 0xC8CCD4, 0x6A707A, true);
}
void DrawTitanCage(cairo_t* cr)
{
    DrawCage(cr, Gold, DarkGold, false);
}
void DrawTitanCageBreak(cairo_t* cr)
{
    DrawCage(cr, Gold, DarkGold, true);
}

// The houses' further levels: the mill gains a stone chimney, then a weather vane; the pie shop is a
// cream bakery under a blue roof that gains a striped awning.
void DrawMillLevel2(cairo_t* cr)
{
    DrawMill(cr);
    cairo_rectangle(cr, 220, 40, 34, 70);
    FillAndOutline(cr, Stone, Outline, 4);
}

void DrawMillLevel3(cairo_t* cr)
{
    DrawMillLevel2(cr);
    Line(cr, 160, 24, 160, 4, Outline, 4);
    cairo_move_to(cr, 160, 6);
    cairo_line_to(cr, 190, 12);
    cairo_line_to(cr, 160, 18);
    cairo_close_path(cr);
    FillAndOutline(cr, Gold, Outline, 2);
}

void DrawPieShop(cairo_t* cr)
{
    cairo_rectangle(cr, 40, 130, 240, 160);
    FillAndOutline(cr, Cream, Outline, 5);
    cairo_move_to(cr, 20, 140);
    cairo_line_to(cr, 60, 50);
    cairo_line_to(cr, 260, 50);
    cairo_line_to(cr, 300, 140);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x4A7FC8, Outline, 5);
    RoundedRect(cr, 130, 200, 60, 90, 10);
    FillAndOutline(cr, DarkWood, Outline, 4);
    RoundedRect(cr, 60, 170, 50, 50, 6);
    FillAndOutline(cr, 0xBFE3FF, Outline, 3);
    RoundedRect(cr, 210, 170, 50, 50, 6);
    FillAndOutline(cr, 0xBFE3FF, Outline, 3);
}

void DrawPieShopLevel2(cairo_t* cr)
{
    DrawPieShop(cr);
    for (int i = 0; i < 6; ++i)
    {
        cairo_rectangle(cr, 40 + 40 * i, 140, 40, 22);
        FillAndOutline(cr, i % 2 == 0 ? Roof : 0xFFFFFF, Outline, 2);
    }
}

void DrawPie(cairo_t* cr)
{
    Disc(cr, 32, 38, 26, 16, 0xD9A55B, 3);
    Disc(cr, 32, 34, 20, 10, 0xF0C77E, 2);
    Line(cr, 22, 34, 42, 34, 0xB07A45, 3);
}

// A progress bar: its dark frame, and the green fill revealed from the left.
void DrawProgressBack(cairo_t* cr)
{
    RoundedRect(cr, 2, 2, 116, 20, 8);
    FillAndOutline(cr, 0x3A2A1E, Outline, 3);
}

void DrawProgressFill(cairo_t* cr)
{
    RoundedRect(cr, 4, 4, 112, 16, 6);
    FillAndOutline(cr, 0x6BD24A, 0x3E8A2A, 2);
}

// The meadow's grass: a patch of earth-dark green with blades on it, more and taller the fuller the tile
// (1 sparse to 7 full).
template <int Fullness> void DrawGrass(cairo_t* cr)
{
    constexpr double Width = 90, Height = 60;
    cairo_pattern_t* patch = cairo_pattern_create_radial(Width / 2, Height / 2 + 8, 0, Width / 2, Height / 2 + 8, 40);
    AddGradientStop(patch, 0.0, DarkGrass, 0.9);
    AddGradientStop(patch, 1.0, DarkGrass, 0.0);
    cairo_set_source(cr, patch);
    Ellipse(cr, Width / 2, Height / 2 + 8, 40, 18);
    cairo_fill(cr);
    cairo_pattern_destroy(patch);
    const int blades = 3 + Fullness * 3;
    for (int i = 0; i < blades; ++i)
    {
        const double x = 14 + (Width - 28) * (i + 0.5) / blades;
        const double sway = ((i * 7) % 5 - 2) * 2.0;
        const double tall = 10 + Fullness * 3.5 + (i % 3) * 3;
        Line(cr, x, Height / 2 + 14, x + sway, Height / 2 + 14 - tall, i % 2 ? Grass : DarkGrass, 4);
    }
}

// The splash of water where grass is planted: a shining puddle with drops thrown around it.
void DrawSplash(cairo_t* cr)
{
    constexpr double Width = 160, Height = 100;
    cairo_pattern_t* puddle = cairo_pattern_create_radial(Width / 2, Height / 2, 0, Width / 2, Height / 2, 44);
    AddGradientStop(puddle, 0.0, 0xBFE6FF, 0.9);
    AddGradientStop(puddle, 1.0, 0x5AA7E0, 0.0);
    cairo_set_source(cr, puddle);
    Ellipse(cr, Width / 2, Height / 2, 44, 24);
    cairo_fill(cr);
    cairo_pattern_destroy(puddle);
    const double drops[][3] = {{30, 30, 6}, {52, 16, 5}, {80, 10, 6}, {108, 16, 5}, {130, 30, 6}, {24, 62, 4},
                               {136, 62, 4}};
    for (const auto& drop : drops)
        Disc(cr, drop[0], drop[1], drop[2], drop[2] * 1.3, 0x8FD0FF, 1.5);
}

} // namespace

// The pig: a round pink body on short legs, a snout and floppy ears, looking right.
void DrawPig(cairo_t* cr)
{
    for (const double x : {30.0, 46.0, 66.0, 82.0})
        Line(cr, x, 88, x, 102, 0xD9818F, 9);
    Disc(cr, 54, 66, 42, 28, 0xF7A8B8);
    cairo_move_to(cr, 12, 60);
    cairo_curve_to(cr, 2, 56, 6, 46, 12, 50);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Disc(cr, 88, 50, 22, 20, 0xF7A8B8);
    Disc(cr, 78, 30, 8, 11, 0xE98EA0, 3);
    Disc(cr, 106, 54, 9, 7, 0xE98EA0, 3);
    Dot(cr, 103, 54, 2, Outline);
    Dot(cr, 109, 54, 2, Outline);
    Dot(cr, 90, 44, 3.5, Outline);
}

// A truffle: a dark knobbly lump with a lighter crown.
void DrawTruffle(cairo_t* cr)
{
    Disc(cr, 32, 38, 22, 18, 0x4E3426, 3);
    const double knobs[][2] = {{20, 30}, {32, 24}, {44, 30}, {26, 44}, {40, 44}};
    for (const auto& knob : knobs)
        Dot(cr, knob[0], knob[1], 4, 0x6E4E3A);
    Dot(cr, 28, 28, 3, 0x9A7A5E);
}

// The glow around an animal that cannot starve: a golden halo fading to its rim.
void DrawImmortalGlow(cairo_t* cr)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(80, 80, 0, 80, 80, 78);
    AddGradientStop(glow, 0.0, 0xFFF3B0, 0.2);
    AddGradientStop(glow, 0.5, Gold, 0.55);
    AddGradientStop(glow, 1.0, Gold, 0.0);
    cairo_set_source(cr, glow);
    Ellipse(cr, 80, 80, 78, 78);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

const std::vector<SFarmPicture>& FarmPictures()
{
    static const std::vector<SFarmPicture> s_Pictures = {
        {"farm_meadow", 2732, 1536, true, DrawMeadow},
        {"farm_mill", 320, 300, false, DrawMill},
        {"farm_chicken", 112, 112, false, DrawChicken},
        {"farm_cat", 112, 112, false, DrawCat},
        {"farm_dog", 128, 128, false, DrawDog},
        {"farm_bear", 176, 176, false, DrawBear},
        {"farm_ferret", 128, 96, false, DrawFerret},
        {"farm_depot", 360, 280, false, DrawDepot},
        {"farm_well", 200, 240, false, DrawWell},
        {"farm_truck", 320, 200, false, DrawTruck},
        {"farm_airplane", 380, 190, false, DrawAirplane},
        {"farm_coin", 64, 64, false, DrawCoin},
        {"farm_egg", 64, 64, false, DrawEgg},
        {"farm_flour", 64, 64, false, DrawFlour},
        {"farm_dust", 192, 96, false, DrawDust},
        {"farm_hint_arrow", 64, 96, false, DrawHintArrow},
        {"farm_upgrade_plate", 180, 80, false, DrawUpgradePlate},
        {"farm_upgrade_icon", 48, 48, false, DrawUpgradeIcon},
        {"farm_transport_tag", 96, 64, false, DrawTransportTag},
        {"farm_predator_shadow", 128, 42, false, DrawPredatorShadow},
        {"farm_battle", 220, 180, false, DrawBattle},
        {"farm_cage_wooden", 200, 200, false, DrawWoodenCage},
        {"farm_cage_wooden_break", 200, 200, false, DrawWoodenCageBreak},
        {"farm_cage_semi_metal", 200, 200, false, DrawSemiMetalCage},
        {"farm_cage_semi_metal_break", 200, 200, false, DrawSemiMetalCageBreak},
        {"farm_cage_metal", 200, 200, false, DrawMetalCage},
        {"farm_cage_metal_break", 200, 200, false, DrawMetalCageBreak},
        {"farm_cage_titan", 200, 200, false, DrawTitanCage},
        {"farm_cage_titan_break", 200, 200, false, DrawTitanCageBreak},
        // The truck's and the airplane's higher levels and their trip bar.
        {"farm_truck_02", 320, 200, false, [](cairo_t* cr) { DrawTruckIn(cr, 0x4CAF50, 0xF2C14E); }},
        {"farm_truck_03", 320, 200, false, [](cairo_t* cr) { DrawTruckIn(cr, 0x9C5BD0, 0xF28C4E); }},
        {"farm_truck_04", 320, 200, false, [](cairo_t* cr) { DrawTruckIn(cr, 0xD04848, 0xE8E8E8); }},
        {"farm_airplane_02", 380, 190, false, [](cairo_t* cr) { DrawAirplaneIn(cr, 0x3E8ED0); }},
        {"farm_airplane_03", 380, 190, false, [](cairo_t* cr) { DrawAirplaneIn(cr, 0xE0B83A); }},
        {"farm_trip_bar_back", 160, 24, false, DrawTripBarBack},
        {"farm_trip_bar", 160, 24, false, DrawTripBar},
        {"farm_depot_02", 360, 280, false, DrawDepot2},
        {"farm_depot_03", 360, 280, false, DrawDepot3},
        {"farm_depot_04", 360, 280, false, DrawDepot4},
        {"farm_parachute", 128, 128, false, DrawParachute},
        {"farm_mill_2", 320, 300, false, DrawMillLevel2},
        {"farm_mill_3", 320, 300, false, DrawMillLevel3},
        {"farm_pie_shop", 320, 300, false, DrawPieShop},
        {"farm_pie_shop_2", 320, 300, false, DrawPieShopLevel2},
        {"farm_pie", 64, 64, false, DrawPie},
        {"farm_progress_back", 120, 24, false, DrawProgressBack},
        {"farm_progress_fill", 120, 24, false, DrawProgressFill},
        // The meadow and the well.
        {"farm_grass_1", 90, 60, false, DrawGrass<1>},
        {"farm_grass_2", 90, 60, false, DrawGrass<2>},
        {"farm_grass_3", 90, 60, false, DrawGrass<3>},
        {"farm_grass_4", 90, 60, false, DrawGrass<4>},
        {"farm_grass_5", 90, 60, false, DrawGrass<5>},
        {"farm_grass_6", 90, 60, false, DrawGrass<6>},
        {"farm_grass_7", 90, 60, false, DrawGrass<7>},
        {"farm_water_splashes", 160, 100, false, DrawSplash},
        // The pig, its truffle and the glow of an animal that cannot starve.
        {"farm_pig", 112, 112, false, DrawPig},
        {"farm_truffle", 64, 64, false, DrawTruffle},
        {"farm_immortal_glow", 160, 160, false, DrawImmortalGlow},
    };
    return s_Pictures;
}

std::string WriteFarmArt(const std::vector<std::string>& pngPaths)
{
    return WritePictures(FarmPictures(), pngPaths);
}

std::string WritePictures(const std::vector<SFarmPicture>& pictures, const std::vector<std::string>& pngPaths)
{
    for (size_t i = 0; i < pictures.size() && i < pngPaths.size(); ++i)
    {
        const CCanvas canvas(pictures[i].width, pictures[i].height, pictures[i].opaque);
        pictures[i].draw(canvas.Context());
        const std::string error = WritePng(canvas.Surface(), pngPaths[i]);
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace vx::tools::art
