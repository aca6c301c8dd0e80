#include "SignBoard.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Plank = 0xB07A45;
constexpr uint32_t Grain = 0x8A5A2E;
constexpr uint32_t Frame = 0x5C3A1E;
constexpr uint32_t Nail = 0x2E2A26;

} // namespace

std::string WriteSignBoard(const std::string& pngPath)
{
    const CCanvas canvas(SignBoardWidth, SignBoardHeight, false);
    cairo_t* cr = canvas.Context();
    constexpr double w = SignBoardWidth, h = SignBoardHeight, f = SignBoardFrame;

    // The frame, with a lighter inner bevel, then the planks inside it.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Frame);
    cairo_fill(cr);
    cairo_rectangle(cr, f - 4, f - 4, w - 2 * f + 8, h - 2 * f + 8);
    SetColour(cr, Grain);
    cairo_fill(cr);
    cairo_rectangle(cr, f, f, w - 2 * f, h - 2 * f);
    SetColour(cr, Plank);
    cairo_fill(cr);

    // The grain runs along the board in every third, so tiling repeats it seamlessly.
    SetColour(cr, Grain, 0.7);
    cairo_set_line_width(cr, 1.5);
    for (double y = f + 6; y < h - f; y += 8)
    {
        cairo_move_to(cr, f, y);
        cairo_line_to(cr, w - f, y);
    }
    cairo_stroke(cr);
    // A nail in each corner of the frame.
    for (const double x : {f / 2, w - f / 2})
    {
        for (const double y : {f / 2, h - f / 2})
        {
            Ellipse(cr, x, y, 3, 3);
            SetColour(cr, Nail);
            cairo_fill(cr);
        }
    }
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
