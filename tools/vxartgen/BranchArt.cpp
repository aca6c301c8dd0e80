#include "BranchArt.h"

#include "Bird.h"
#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

namespace vx::tools::art
{
namespace
{

constexpr double s_CentreX = BranchLogoWidth / 2.0;
constexpr double s_CentreY = BranchLogoHeight / 2.0;
constexpr double s_Radius = 280.0;
constexpr double s_Ring = 14.0;
constexpr double s_BirdScale = 2.6;
constexpr double s_WingAngle = -10.0; // degrees: the wing raised a little, gliding

} // namespace

std::string WriteBranchLogo(const std::string& pngPath)
{
    const CCanvas canvas(BranchLogoWidth, BranchLogoHeight, false);
    cairo_t* cr = canvas.Context();

    // The dawn sky, golden at the horizon and pale blue above.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, s_CentreY - s_Radius, 0, s_CentreY + s_Radius);
    AddGradientStop(sky, 0.0, 0x9CCBEA);
    AddGradientStop(sky, 0.55, 0xF7D488);
    AddGradientStop(sky, 1.0, 0xF29D4B);
    Ellipse(cr, s_CentreX, s_CentreY, s_Radius, s_Radius);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);

    // The rising sun and the hill, inside the badge.
    cairo_save(cr);
    cairo_clip(cr);
    Dot(cr, s_CentreX + 90, s_CentreY + 70, 86, 0xFFE9A0);
    Ellipse(cr, s_CentreX - 60, s_CentreY + s_Radius + 40, s_Radius * 1.5, 200);
    FillAndOutline(cr, 0x6BAA3A, 0x3F6E1E, 6);
    Ellipse(cr, s_CentreX + 220, s_CentreY + s_Radius + 90, s_Radius, 190);
    FillAndOutline(cr, 0x558F2C, 0x3F6E1E, 6);
    cairo_restore(cr);

    // The ring round the badge.
    Ellipse(cr, s_CentreX, s_CentreY, s_Radius, s_Radius);
    cairo_set_line_width(cr, s_Ring);
    SetColour(cr, 0xF6E7C1);
    cairo_stroke(cr);

    // The meadowlark gliding over the hill.
    cairo_save(cr);
    cairo_translate(cr, s_CentreX - BirdFrameSize * s_BirdScale / 2 - 30, s_CentreY - 210);
    cairo_scale(cr, s_BirdScale, s_BirdScale);
    DrawBirdFrame(cr, SFrame{s_WingAngle, 1});
    cairo_restore(cr);

    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
