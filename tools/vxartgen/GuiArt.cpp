#include "GuiArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cmath>

namespace vx::tools::art
{
namespace
{

// A framed, rounded plate filling the square: the frame and its inner line stay inside the outer
// third, so the middle third is the plain fill.
void DrawPlate(cairo_t* cr, int size, uint32_t frame, double frameAlpha, uint32_t rim, uint32_t fill,
               double fillAlpha, double frameWidth)
{
    const double third = size / 3.0;
    RoundedRect(cr, 0.5, 0.5, size - 1.0, size - 1.0, third * 0.75);
    SetColour(cr, frame, frameAlpha);
    cairo_fill(cr);
    RoundedRect(cr, frameWidth, frameWidth, size - 2 * frameWidth, size - 2 * frameWidth, third * 0.5);
    SetColour(cr, rim, 1.0);
    cairo_fill(cr);
    const double inner = frameWidth + 1.5;
    RoundedRect(cr, inner, inner, size - 2 * inner, size - 2 * inner, third * 0.4);
    SetColour(cr, fill, fillAlpha);
    cairo_fill(cr);
}

void DrawEar(cairo_t* cr, double baseX, double baseY, double tipX, double tipY)
{
    // The stalk.
    cairo_move_to(cr, baseX, baseY);
    cairo_curve_to(cr, baseX, baseY - 30, tipX, tipY + 50, tipX, tipY + 34);
    cairo_set_line_width(cr, 3.0);
    SetColour(cr, 0xB98A2E);
    cairo_stroke(cr);
    // The grains, in pairs up the ear, and the awns above them.
    const double angle = std::atan2(tipX - baseX, baseY - tipY);
    for (int i = 0; i < 6; ++i)
    {
        const double t = i / 6.0;
        const double x = tipX + std::sin(angle) * (34 - 30 * t);
        const double y = tipY + 34 - 30 * t;
        for (const double side : {-1.0, 1.0})
        {
            cairo_save(cr);
            cairo_translate(cr, x + side * 4.0, y);
            cairo_rotate(cr, angle + side * 0.45);
            Ellipse(cr, 0, 0, 3.6, 6.5);
            cairo_restore(cr);
            FillAndOutline(cr, 0xF2C649, 0x9A6B1F, 1.2);
            cairo_move_to(cr, x + side * 5.0, y - 5.0);
            cairo_line_to(cr, x + side * 11.0, y - 17.0);
            cairo_set_line_width(cr, 1.0);
            SetColour(cr, 0xD9A93A);
            cairo_stroke(cr);
        }
    }
    Ellipse(cr, tipX, tipY, 3.2, 5.5);
    FillAndOutline(cr, 0xF2C649, 0x9A6B1F, 1.2);
}

// The sides of a grid frame a piece's line reaches, in the order of the pieces: left, right, up, down.
struct SGridArms
{
    bool left, right, up, down;
};

constexpr SGridArms s_GridPieces[GuiGridFrames] = {
    {false, true, false, true}, // top-left corner
    {true, false, false, true}, // top-right corner
    {false, true, true, false}, // bottom-left corner
    {true, false, true, false}, // bottom-right corner
    {false, true, true, true},  // left junction
    {true, true, false, true},  // top junction
    {true, false, true, true},  // right junction
    {true, true, true, false},  // bottom junction
    {true, true, true, true},   // crossing
    {true, true, false, false}, // top edge
    {true, true, false, false}, // bottom edge
    {false, false, true, true}, // left edge
    {false, false, true, true}, // right edge
    {true, true, false, false}, // row line
    {false, false, true, true}, // column line
};

std::string WritePlate(int size, uint32_t frame, uint32_t rim, uint32_t fill, double frameWidth,
                       const std::string& pngPath)
{
    const CCanvas canvas(size, size, false);
    DrawPlate(canvas.Context(), size, frame, 1.0, rim, fill, 1.0, frameWidth);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace

std::string WriteGuiPanel(const std::string& pngPath)
{
    const CCanvas canvas(GuiPanelSize, GuiPanelSize, false);
    DrawPlate(canvas.Context(), GuiPanelSize, 0x6B4123, 1.0, 0xB07A45, 0xF6EBCF, 1.0, 6.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiToolTip(const std::string& pngPath)
{
    const CCanvas canvas(GuiToolTipSize, GuiToolTipSize, false);
    DrawPlate(canvas.Context(), GuiToolTipSize, 0xF6EBCF, 0.9, 0x3B2A1C, 0x2A1E14, 0.88, 2.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiWheat(const std::string& pngPath)
{
    const CCanvas canvas(GuiWheatSize, GuiWheatSize, false);
    cairo_t* cr = canvas.Context();
    DrawEar(cr, 64, 124, 34, 22);
    DrawEar(cr, 64, 124, 94, 22);
    DrawEar(cr, 64, 124, 64, 10);
    // The band that ties the sheaf.
    cairo_rectangle(cr, 54, 104, 20, 6);
    FillAndOutline(cr, 0xA0522D, 0x5A2E14, 1.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiGrid(const std::string& pngPath)
{
    const CCanvas canvas(GuiGridFrame * GuiGridFrames, GuiGridFrame, false);
    cairo_t* cr = canvas.Context();
    // The line is the frame's middle two pixels; the table drops the outer pixel column on either side.
    const double centre = GuiGridFrame / 2.0;
    for (int i = 0; i < GuiGridFrames; ++i)
    {
        const SGridArms& arms = s_GridPieces[i];
        const double x0 = i * GuiGridFrame;
        cairo_rectangle(cr, x0 + centre - 1, centre - 1, 2, 2);
        if (arms.left)
            cairo_rectangle(cr, x0, centre - 1, centre, 2);
        if (arms.right)
            cairo_rectangle(cr, x0 + centre, centre - 1, centre, 2);
        if (arms.up)
            cairo_rectangle(cr, x0 + centre - 1, 0, 2, centre);
        if (arms.down)
            cairo_rectangle(cr, x0 + centre - 1, centre, 2, centre);
    }
    SetColour(cr, 0x6B4123);
    cairo_fill(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiListBack(const std::string& pngPath)
{
    return WritePlate(GuiListBackSize, 0x8A5A32, 0xD9C6A0, 0xFBF5E6, 1.5, pngPath);
}

std::string WriteGuiComboBack(const std::string& pngPath)
{
    return WritePlate(GuiComboBackSize, 0x6B4123, 0xB07A45, 0xFFFFFF, 2.0, pngPath);
}

std::string WriteGuiTabBack(const std::string& pngPath)
{
    return WritePlate(GuiTabBackSize, 0x6B4123, 0xB07A45, 0xEADBB8, 4.0, pngPath);
}

std::string WriteGuiEditBack(const std::string& pngPath)
{
    return WritePlate(GuiEditBackSize, 0x6B4123, 0xD9C29B, 0xFFFDF6, 3.0, pngPath);
}

std::string WriteGuiEditCaret(const std::string& pngPath)
{
    const CCanvas canvas(GuiEditCaretWidth, GuiEditCaretHeight, false);
    cairo_t* cr = canvas.Context();
    cairo_rectangle(cr, 0, 0, GuiEditCaretWidth, GuiEditCaretHeight);
    SetColour(cr, 0x3B2A1C);
    cairo_fill(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiButton(const std::string& pngPath)
{
    struct SLook
    {
        uint32_t frame, rim, fill;
    };
    constexpr SLook looks[GuiButtonFrames] = {
        {0x6B4123, 0xC98B3E, 0xE8A94E}, // normal
        {0x6B4123, 0xE8B05A, 0xF7CC72}, // over
        {0x4A2C17, 0xA86F2E, 0xC98B3E}, // pressed
        {0x7A7068, 0xB5ADA4, 0xD2CCC4}, // disabled
    };
    const CCanvas canvas(GuiButtonFrame * GuiButtonFrames, GuiButtonFrame, false);
    cairo_t* cr = canvas.Context();
    for (int i = 0; i < GuiButtonFrames; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, GuiButtonFrame * i, 0);
        DrawPlate(cr, GuiButtonFrame, looks[i].frame, 1.0, looks[i].rim, looks[i].fill, 1.0, 4.0);
        cairo_restore(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
