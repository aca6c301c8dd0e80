#include "Cursors.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <initializer_list>
#include <utility>

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Fill = 0xFFFFFF;
constexpr uint32_t Outline = 0x000000;
constexpr double OutlineWidth = 3;
// Pixel centres: the hot spot's pixel is covered whole by the round outline around it.
constexpr double H = CursorHotSpot + 0.5;

// A path of points relative to the hot spot, filled white and outlined black.
void DrawOutlinedPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (const auto& [x, y] : points)
    {
        if (first)
            cairo_move_to(cr, H + x, H + y);
        else
            cairo_line_to(cr, H + x, H + y);
        first = false;
    }
    cairo_close_path(cr);
    FillAndOutline(cr, Fill, Outline, OutlineWidth);
}

// Tip at the hot spot, pointing up and left.
void DrawPointer(cairo_t* cr)
{
    DrawOutlinedPath(cr, {{0, 0}, {0, 34}, {8, 26}, {14, 40}, {20, 37}, {14, 24}, {25, 24}});
}

// The index fingertip at the hot spot, the hand below it.
void DrawHand(cairo_t* cr)
{
    DrawOutlinedPath(cr, {{-4, 2},  {-4, 22}, {-10, 18}, {-16, 20}, {-16, 25}, {-6, 38}, {-2, 44},
                          {20, 44}, {24, 34}, {24, 22},  {20, 19},  {16, 20},  {16, 17}, {12, 14},
                          {8, 15},  {8, 12},  {4, 10},   {4, 2},    {2, 0},    {-2, 0}});
}

// An I-beam centred on the hot spot.
void DrawBeam(cairo_t* cr)
{
    DrawOutlinedPath(cr, {{-9, -20},
                          {-2, -17},
                          {2, -17},
                          {9, -20},
                          {9, -16},
                          {3, -14},
                          {3, 14},
                          {9, 16},
                          {9, 20},
                          {2, 17},
                          {-2, 17},
                          {-9, 20},
                          {-9, 16},
                          {-3, 14},
                          {-3, -14},
                          {-9, -16}});
}

// An hourglass centred on the hot spot, sand in both bulbs.
void DrawHourglass(cairo_t* cr)
{
    DrawOutlinedPath(cr, {{-16, -24},
                          {16, -24},
                          {16, -20},
                          {13, -20},
                          {13, -14},
                          {3, 0},
                          {13, 14},
                          {13, 20},
                          {16, 20},
                          {16, 24},
                          {-16, 24},
                          {-16, 20},
                          {-13, 20},
                          {-13, 14},
                          {-3, 0},
                          {-13, -14},
                          {-13, -20},
                          {-16, -20}});
    cairo_move_to(cr, H - 8, H - 12);
    cairo_line_to(cr, H + 8, H - 12);
    cairo_line_to(cr, H, H - 2);
    cairo_close_path(cr);
    cairo_move_to(cr, H, H + 8);
    cairo_line_to(cr, H + 9, H + 19);
    cairo_line_to(cr, H - 9, H + 19);
    cairo_close_path(cr);
    SetColour(cr, 0xD9A441);
    cairo_fill(cr);
}

} // namespace

std::string WriteCursors(const std::string& pngPath)
{
    const CCanvas canvas(2 * CursorCell, 2 * CursorCell, false);
    cairo_t* cr = canvas.Context();
    using Draw = void (*)(cairo_t*);
    const Draw cursors[] = {DrawPointer, DrawHand, DrawBeam, DrawHourglass};
    for (int i = 0; i < 4; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, (i % 2) * CursorCell, (i / 2) * CursorCell);
        cursors[i](cr);
        cairo_restore(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
