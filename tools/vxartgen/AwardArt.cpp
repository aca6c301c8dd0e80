/*
 * Draws the award medals and the two progress plates with cairo, each on a canvas of its own that
 * is then written as a png. A medal's look is computed from its number, which picks the ribbon,
 * metal, rim and star, and it is painted from back to front so that later shapes cover earlier
 * ones. Both plates come from WriteProgress, so the empty and the full one share the same groove.
 */
#include "AwardArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr double s_Pi = 3.14159265358979323846;
constexpr double s_Centre = AwardPictureSize / 2.0;
constexpr double s_MedalY = 96.0;
// With the centre at y 96 the disc spans y 40 to 152 of the 160-high picture.
constexpr double s_MedalRadius = 56.0;

// Five metals and three ribbons, so that neighbours on a page never look alike.
constexpr uint32_t s_Metals[] = {0xE0A526, 0xB8BEC8, 0xC2783C, 0x5FA8D3, 0x7CC46A};
// Indexed together with s_Metals, so both need the same length and order.
constexpr uint32_t s_Rims[] = {0x8A5E0E, 0x646B75, 0x6E3E18, 0x2C5C7E, 0x3B6E2E};
constexpr uint32_t s_Ribbons[] = {0xC0392B, 0x2E6DB4, 0x3E8E41};

// Only adds a closed outline to the path; the caller paints it.
void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner)
{
    for (int i = 0; i < points * 2; ++i)
    {
        const double radius = i % 2 == 0 ? outer : inner;
        // Starts straight up, as y grows downwards, and moves half a point per step: 36 degrees
        // for five points.
        const double angle = -s_Pi / 2.0 + i * s_Pi / points;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

std::string WriteProgress(bool full, const std::string& pngPath)
{
    const CCanvas canvas(AwardProgressWidth, AwardProgressHeight, false);
    cairo_t* cr = canvas.Context();
    RoundedRect(cr, 3, 3, AwardProgressWidth - 6, AwardProgressHeight - 6, 18);
    FillAndOutline(cr, 0x6B4A2B, 0x3B2A18, 4.0);
    if (full)
    {
        cairo_pattern_t* gold = cairo_pattern_create_linear(0, 8, 0, AwardProgressHeight - 8);
        AddGradientStop(gold, 0.0, 0xFFE27A);
        AddGradientStop(gold, 1.0, 0xD99A1E);
        RoundedRect(cr, 10, 10, AwardProgressWidth - 20, AwardProgressHeight - 20, 12);
        cairo_set_source(cr, gold);
        cairo_fill(cr);
        // The context keeps its own reference to the pattern until its source changes, so ours is
        // released here.
        cairo_pattern_destroy(gold);
    }
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace

std::string WriteAwardMedal(int number, const std::string& pngPath)
{
    const CCanvas canvas(AwardPictureSize, AwardPictureSize, false);
    cairo_t* cr = canvas.Context();
    // Turns award 1 to 15 into 0 to 14; 0 wraps to 14 and 16 to 0.
    const int k = (number - 1 + AwardCount) % AwardCount;
    // Ribbons repeat every 3 and metals every 5, so the 15 medals get 15 different pairs.
    const uint32_t ribbon = s_Ribbons[k % 3];
    // The ribbon's two tails behind the medal.
    cairo_move_to(cr, s_Centre - 44, 4);
    cairo_line_to(cr, s_Centre - 14, 4);
    cairo_line_to(cr, s_Centre + 6, s_MedalY - 20);
    cairo_line_to(cr, s_Centre - 22, s_MedalY - 20);
    cairo_close_path(cr);
    cairo_move_to(cr, s_Centre + 44, 4);
    cairo_line_to(cr, s_Centre + 14, 4);
    cairo_line_to(cr, s_Centre - 6, s_MedalY - 20);
    // Both tails end at y 76, where the disc painted next hides their ends.
    cairo_line_to(cr, s_Centre + 22, s_MedalY - 20);
    cairo_close_path(cr);
    FillAndOutline(cr, ribbon, 0x2A1A10, 3.0);
    Ellipse(cr, s_Centre, s_MedalY, s_MedalRadius, s_MedalRadius);
    FillAndOutline(cr, s_Metals[k % 5], s_Rims[k % 5], 6.0);
    Ellipse(cr, s_Centre, s_MedalY, s_MedalRadius - 12, s_MedalRadius - 12);
    SetColour(cr, 0xFFFFFF, 0.25);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // Points run from 3 to 8 and repeat every six medals, while the inner radius grows by 2: award
    // 1 has 3 points and radius 14, award 7 has 3 and 16, award 15 has 5 and 18.
    Star(cr, s_Centre, s_MedalY, 3 + k % 6, 34, 14 + k / 6 * 2);
    FillAndOutline(cr, 0xFFFDF6, s_Rims[k % 5], 2.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteAwardProgressBack(const std::string& pngPath)
{
    return WriteProgress(false, pngPath);
}

std::string WriteAwardProgressFull(const std::string& pngPath)
{
    return WriteProgress(true, pngPath);
}

} // namespace vx::tools::art
