/*
 * Draws the dialog pictures with cairo and writes each to its own PNG, returning WritePng's result
 * to the caller. Most are framed plates that go through DrawPlate, which sizes its corners from a
 * third of the shorter side so that the picture can be stretched by thirds. The check box pair,
 * the wheat, the grid and the caret build their own paths. Pictures with several frames are one
 * wide canvas, with frame i starting at i times the frame width. No state is kept between calls.
 */
#include "GuiArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <algorithm>
#include <cmath>

namespace vx::tools::art
{
namespace
{

// A framed, rounded plate filling width x height: the frame and its inner line stay inside the outer
// third of the shorter side, so the middle third is the plain fill.
void DrawPlate(cairo_t* cr, int width, int height, uint32_t frame, double frameAlpha, uint32_t rim,
               uint32_t fill, double fillAlpha, double frameWidth)
{
    // Inset plus corner radius must stay within this third, or the curves reach the stretched
    // middle. For a 48 px panel with a 6 px frame the third is 16, and the three shapes' corners
    // end at 0.5 + 12, 6 + 8 and 7.5 + 6.4.
    const double third = std::min(width, height) / 3.0;
    // The three shapes are filled whole, largest first, so what remains visible of the frame and
    // the rim is the border that the next shape leaves uncovered.
    RoundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, third * 0.75);
    SetColour(cr, frame, frameAlpha);
    cairo_fill(cr);
    RoundedRect(cr, frameWidth, frameWidth, width - 2 * frameWidth, height - 2 * frameWidth, third * 0.5);
    SetColour(cr, rim, 1.0);
    cairo_fill(cr);
    // The rim line is 1.5 px wide whatever the frame's width.
    const double inner = frameWidth + 1.5;
    RoundedRect(cr, inner, inner, width - 2 * inner, height - 2 * inner, third * 0.4);
    SetColour(cr, fill, fillAlpha);
    cairo_fill(cr);
}

// Draws one ear from the foot of its stalk to its tip. The y axis points down, so tipY is smaller
// than baseY.
void DrawEar(cairo_t* cr, double baseX, double baseY, double tipX, double tipY)
{
    // The stalk.
    cairo_move_to(cr, baseX, baseY);
    // The first control point lies straight above the foot and the second straight below the end,
    // so the stalk leaves and arrives upright even when the ear leans.
    cairo_curve_to(cr, baseX, baseY - 30, tipX, tipY + 50, tipX, tipY + 34);
    cairo_set_line_width(cr, 3.0);
    SetColour(cr, 0xB98A2E);
    cairo_stroke(cr);
    // The grains, in pairs up the ear, and the awns above them.
    const double angle = std::atan2(tipX - baseX, baseY - tipY);
    for (int i = 0; i < 6; ++i)
    {
        // t runs from 0 to 5/6, which puts the pairs of grains from 34 px down to 9 px below the
        // tip; the single grain drawn last closes the ear.
        const double t = i / 6.0;
        const double x = tipX + std::sin(angle) * (34 - 30 * t);
        const double y = tipY + 34 - 30 * t;
        for (const double side : {-1.0, 1.0})
        {
            cairo_save(cr);
            cairo_translate(cr, x + side * 4.0, y);
            cairo_rotate(cr, angle + side * 0.45);
            Ellipse(cr, 0, 0, 3.6, 6.5);
            // cairo_restore brings back the matrix but keeps the path, so the grain stays turned
            // while its outline is stroked in the unturned space.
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

// The index is the frame's place in the strip, so the order here is the order in the picture.
// Edges and inner lines repeat the same arms because each has a frame of its own.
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

// Serves the plates whose frame and fill are both opaque; pictures that need an alpha or an offset
// call DrawPlate themselves.
std::string WritePlate(int width, int height, uint32_t frame, uint32_t rim, uint32_t fill, double frameWidth,
                       const std::string& pngPath)
{
    const CCanvas canvas(width, height, false);
    DrawPlate(canvas.Context(), width, height, frame, 1.0, rim, fill, 1.0, frameWidth);
    return WritePng(canvas.Surface(), pngPath);
}

// The check box's pictures are white at the alpha, for the widget's colour to tint.
std::string WriteCheckBox(double alpha, const std::string& pngPath)
{
    const CCanvas canvas(GuiCheckBoxSize, GuiCheckBoxSize, false);
    cairo_t* cr = canvas.Context();
    // The box runs from 3 to 53 and its 4 px stroke reaches 2 px further out, so the line ends 1
    // px inside the 56 px picture.
    RoundedRect(cr, 3, 3, GuiCheckBoxSize - 6, GuiCheckBoxSize - 6, 9);
    SetColour(cr, 0xFFFFFF, alpha * 0.2);
    // The path is kept for the stroke below, which gives the faint inside and the line the same
    // corners.
    cairo_fill_preserve(cr);
    SetColour(cr, 0xFFFFFF, alpha);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteCheckMark(double alpha, const std::string& pngPath)
{
    const CCanvas canvas(GuiCheckMarkSize, GuiCheckMarkSize, false);
    cairo_t* cr = canvas.Context();
    // The tick is laid out on a 32-unit grid. At 40 px s is 1.25, so its lowest point (13, 25)
    // lands on (16.25, 31.25) and the line is 6.25 px wide.
    const double s = GuiCheckMarkSize / 32.0;
    cairo_move_to(cr, 5 * s, 17 * s);
    cairo_line_to(cr, 13 * s, 25 * s);
    cairo_line_to(cr, 27 * s, 7 * s);
    SetColour(cr, 0xFFFFFF, alpha);
    cairo_set_line_width(cr, 5.0 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

// Shared by the box and the tick so that the gray pair fades alike; the inside of the box then has
// alpha 0.4 * 0.2 = 0.08.
constexpr double kGrayCheckAlpha = 0.4;

} // namespace

std::string WriteGuiPanel(const std::string& pngPath)
{
    const CCanvas canvas(GuiPanelSize, GuiPanelSize, false);
    DrawPlate(canvas.Context(), GuiPanelSize, GuiPanelSize, 0x6B4123, 1.0, 0xB07A45, 0xF6EBCF, 1.0, 6.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiToolTip(const std::string& pngPath)
{
    const CCanvas canvas(GuiToolTipSize, GuiToolTipSize, false);
    // The light colour is the frame here and the dark one the rim, the reverse of the panel. Both
    // borders take 3.5 px of the 8 px third.
    DrawPlate(canvas.Context(), GuiToolTipSize, GuiToolTipSize, 0xF6EBCF, 0.9, 0x3B2A1C, 0x2A1E14, 0.88, 2.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiWheat(const std::string& pngPath)
{
    const CCanvas canvas(GuiWheatSize, GuiWheatSize, false);
    cairo_t* cr = canvas.Context();
    // The three ears share one foot. The outer two mirror each other about x = 64, and the taller
    // middle one comes last so that it lies over them.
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
        // The centre square closes the corners. In the top-left piece the right arm starts at x =
        // 4 and the down arm at y = 4, so without it the pixel at (3, 3) would stay empty.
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
    // One fill after the loop paints the rectangles of all the frames, and their overlaps merge
    // into a single shape.
    cairo_fill(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiListBack(const std::string& pngPath)
{
    return WritePlate(GuiListBackSize, GuiListBackSize, 0x8A5A32, 0xD9C6A0, 0xFBF5E6, 1.5, pngPath);
}

std::string WriteGuiComboBack(const std::string& pngPath)
{
    return WritePlate(GuiComboBackSize, GuiComboBackSize, 0x6B4123, 0xB07A45, 0xFFFFFF, 2.0, pngPath);
}

std::string WriteGuiTabBack(const std::string& pngPath)
{
    return WritePlate(GuiTabBackSize, GuiTabBackSize, 0x6B4123, 0xB07A45, 0xEADBB8, 4.0, pngPath);
}

std::string WriteGuiEditBack(const std::string& pngPath)
{
    return WritePlate(GuiEditBackSize, GuiEditBackSize, 0x6B4123, 0xD9C29B, 0xFFFDF6, 3.0, pngPath);
}

std::string WriteGuiEditCaret(const std::string& pngPath)
{
    const CCanvas canvas(GuiEditCaretWidth, GuiEditCaretHeight, false);
    cairo_t* cr = canvas.Context();
    // The bar fills the picture to its edges, which lie on whole pixels and so stay sharp.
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
    // The order of the rows is the order of the frames in the strip.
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
        // Without the save and restore the offsets would add up: frame 2 would land at 48 + 96 =
        // 144 instead of 96.
        cairo_save(cr);
        cairo_translate(cr, GuiButtonFrame * i, 0);
        DrawPlate(cr, GuiButtonFrame, GuiButtonFrame, looks[i].frame, 1.0, looks[i].rim, looks[i].fill, 1.0, 4.0);
        cairo_restore(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiCheckBox(const std::string& pngPath)
{
    return WriteCheckBox(1.0, pngPath);
}

std::string WriteGuiCheckMark(const std::string& pngPath)
{
    return WriteCheckMark(1.0, pngPath);
}

std::string WriteGuiCheckBoxGray(const std::string& pngPath)
{
    return WriteCheckBox(kGrayCheckAlpha, pngPath);
}

std::string WriteGuiCheckMarkGray(const std::string& pngPath)
{
    return WriteCheckMark(kGrayCheckAlpha, pngPath);
}

std::string WriteGuiSliderTrack(const std::string& pngPath)
{
    // The corners follow the height: a third of 24 is 8 px, of which the borders take 4.5.
    return WritePlate(GuiSliderTrackWidth, GuiSliderTrackHeight, 0x6B4123, 0xB07A45, 0xE8D5B0, 3.0, pngPath);
}

std::string WriteGuiSliderThumb(const std::string& pngPath)
{
    // In the colours of the button's normal look.
    return WritePlate(GuiSliderThumbWidth, GuiSliderThumbHeight, 0x6B4123, 0xC98B3E, 0xE8A94E, 3.0, pngPath);
}

std::string WriteGuiProgressFrame(const std::string& pngPath)
{
    // Frame and rim take 4.5 px on each side, just less than GuiProgressInset, so the bar starts
    // clear of them.
    return WritePlate(GuiProgressSize, GuiProgressSize, 0x6B4123, 0xB07A45, 0x5A3F2A, 3.0, pngPath);
}

std::string WriteGuiProgressFill(const std::string& pngPath)
{
    const CCanvas canvas(GuiProgressSize, GuiProgressSize, false);
    cairo_t* cr = canvas.Context();
    // The bar is a 26 px plate, whose outer corner radius is 6.5. Its curve ends at 5 + 0.5 + 6.5
    // = 12, exactly a third of the 36 px picture, so a larger inset would push it into the middle
    // third.
    const int inner = GuiProgressSize - 2 * GuiProgressInset;
    cairo_translate(cr, GuiProgressInset, GuiProgressInset);
    DrawPlate(cr, inner, inner, 0xB8860B, 1.0, 0xF5D37A, 0xE8B83A, 1.0, 2.0);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
