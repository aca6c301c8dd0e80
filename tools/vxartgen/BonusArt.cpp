/*
 * Paints six round badges and one glow strip with cairo, each on its own transparent canvas, and
 * saves each as a PNG. The badge functions hand WriteBadge two colours and a lambda. WriteBadge
 * paints the disc first and then runs the lambda on the same context, so a sign is laid out in the
 * badge's own 128 pixel coordinates, around (64, 64). Signs build cairo paths and paint them with
 * FillWhite or StrokeWhite. The glow has no disc or sign and is painted from a gradient.
 */
#include "BonusArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <functional>

namespace vx::tools::art
{
namespace
{

constexpr double s_Half = BonusPictureSize / 2.0;

// The badge in its colour with a darker rim, then the sign drawn in white over its middle.
std::string WriteBadge(uint32_t colour, uint32_t rim, const std::function<void(cairo_t*)>& sign,
                       const std::string& pngPath)
{
    const CCanvas canvas(BonusPictureSize, BonusPictureSize, false);
    cairo_t* cr = canvas.Context();
    // The radius is 60, so a 6 wide rim centred on the circle ends at 63, just inside the
    // picture's edge at 64.
    Ellipse(cr, s_Half, s_Half, s_Half - 4, s_Half - 4);
    FillAndOutline(cr, colour, rim, 6.0);
    // The sign must start from an empty path, or what is left of the circle would be painted along
    // with it.
    cairo_new_path(cr);
    sign(cr);
    // The result is passed on as it is: an empty string means success, anything else is the error,
    // as WritePictures reads it.
    return WritePng(canvas.Surface(), pngPath);
}

// cairo_fill uses up the current path, so a sign can build and fill its next shape straight
// afterwards.
void FillWhite(cairo_t* cr)
{
    SetColour(cr, 0xFFFDF6);
    cairo_fill(cr);
}

void StrokeWhite(cairo_t* cr, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, 0xFFFDF6);
    cairo_stroke(cr);
}

} // namespace

std::string WriteBonusCar(const std::string& pngPath)
{
    return WriteBadge(0x3F7CC4, 0x1F3E66,
                      [](cairo_t* cr)
                      {
                          cairo_rectangle(cr, 26, 44, 48, 34); // the load
                          // The load ends at x = 74 and the cab starts at 76, so a 2 pixel slit of
                          // badge colour keeps them apart.
                          cairo_rectangle(cr, 76, 56, 26, 22); // the cab
                          FillWhite(cr);
                          // The wheels reach up to y = 74 and overlap the body, which ends at 78.
                          // Their separate fill keeps the overlap white.
                          for (const double x : {40.0, 88.0})
                              Ellipse(cr, x, 84, 10, 10);
                          FillWhite(cr);
                      },
                      pngPath);
}

std::string WriteBonusGround(const std::string& pngPath)
{
    return WriteBadge(0x4E9A3A, 0x2A5A1E,
                      [](cairo_t* cr)
                      {
                          for (const double tip : {34.0, 50.0, 64.0, 78.0, 94.0})
                          {
                              cairo_move_to(cr, 64, 96);
                              // The control points lie straight above the root and straight below
                              // the tip, so each blade leaves the ground upright, bends over to
                              // its tip and ends upright again.
                              cairo_curve_to(cr, 64, 70, tip, 54, tip, 34);
                          }
                          StrokeWhite(cr, 7.0);
                      },
                      pngPath);
}

std::string WriteBonusBear(const std::string& pngPath)
{
    return WriteBadge(0x8A5A32, 0x4A2C17,
                      [](cairo_t* cr)
                      {
                          // Bars 16 apart and 6 wide leave gaps of 10. The two rails stand out 8
                          // pixels beyond the outer bars, and a single stroke paints all six
                          // lines.
                          for (const double x : {40.0, 56.0, 72.0, 88.0})
                          {
                              cairo_move_to(cr, x, 34);
                              cairo_line_to(cr, x, 94);
                          }
                          cairo_move_to(cr, 32, 34);
                          cairo_line_to(cr, 96, 34);
                          cairo_move_to(cr, 32, 94);
                          cairo_line_to(cr, 96, 94);
                          StrokeWhite(cr, 6.0);
                      },
                      pngPath);
}

std::string WriteBonusMeet(const std::string& pngPath)
{
    return WriteBadge(0xD9902E, 0x7A4E14,
                      [](cairo_t* cr)
                      {
                          Ellipse(cr, 64, 68, 24, 32);
                          FillWhite(cr);
                      },
                      pngPath);
}

std::string WriteBonusHouse(const std::string& pngPath)
{
    return WriteBadge(0xB5473A, 0x5E2018,
                      [](cairo_t* cr)
                      {
                          cairo_move_to(cr, 28, 62);
                          cairo_line_to(cr, 64, 30);
                          cairo_line_to(cr, 100, 62);
                          cairo_close_path(cr);
                          // The wall starts at y = 62, exactly on the roof's base line, so one
                          // fill joins both into a single shape.
                          cairo_rectangle(cr, 38, 62, 52, 34);
                          FillWhite(cr);
                      },
                      pngPath);
}

std::string WriteBonusAnimal(const std::string& pngPath)
{
    return WriteBadge(0x7A4FB0, 0x3C2460,
                      [](cairo_t* cr)
                      {
                          cairo_move_to(cr, 64, 28);
                          cairo_line_to(cr, 96, 40);
                          cairo_curve_to(cr, 96, 70, 84, 88, 64, 100);
                          // This curve mirrors the one before it about x = 64: its control points
                          // 44 and 32 answer 84 and 96. Change both together to keep the shield
                          // even.
                          cairo_curve_to(cr, 44, 88, 32, 70, 32, 40);
                          cairo_close_path(cr);
                          FillWhite(cr);
                      },
                      pngPath);
}

std::string WriteBonusHighlight(const std::string& pngPath)
{
    const CCanvas canvas(BonusHighlightWidth, BonusHighlightHeight, false);
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, 0, BonusHighlightHeight);
    // Opacity rises from 0 at the top to 0.7 at half height and falls back to 0, so the long edges
    // show no hard line.
    AddGradientStop(glow, 0.0, 0xF7CC72, 0.0);
    AddGradientStop(glow, 0.5, 0xF7CC72, 0.7);
    AddGradientStop(glow, 1.0, 0xF7CC72, 0.0);
    RoundedRect(cr, 0, 0, BonusHighlightWidth, BonusHighlightHeight, BonusHighlightHeight / 3.0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one taken at
    // creation.
    cairo_pattern_destroy(glow);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
