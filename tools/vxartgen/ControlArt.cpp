/*
 * Paints the window controls' button strips and the scroll bar's groove, and saves each as a PNG.
 * For a strip, WriteStrip makes one wide transparent canvas and calls a painter once per look,
 * passing the frame's left edge, its size and its colours. Painters get no translation or
 * clipping, so they must add x themselves and stay inside their frame. The groove has a single
 * look and is drawn without WriteStrip.
 */
#include "ControlArt.h"

#include "Canvas.h"
#include "GuiArt.h"
#include "Paint.h"
#include "PngFile.h"

namespace vx::tools::art
{
namespace
{

// The face and rim colours of each look, in strip order: normal, over, pressed, disabled.
struct SLook
{
    uint32_t face;
    uint32_t rim;
};

// The index is the frame's place in the strip. An entry left out would compile and come out as
// zero, which is black.
constexpr SLook s_Looks[GuiButtonFrames] = {
    {0xB07A45, 0x6B4123},
    {0xC8925A, 0x6B4123},
    {0x8A5A32, 0x4A2C16},
    {0xEADBB8, 0x6B4123}, // also a chosen tab's rider, in its panel's colour
};

// Draws one look into the frame at (x, 0) of the size; the face is inset by the rim's width.
using DrawLook = void (*)(cairo_t* cr, double x, double width, double height, const SLook& look);

std::string WriteStrip(int width, int height, DrawLook draw, const std::string& pngPath)
{
    const CCanvas canvas(width * GuiButtonFrames, height, false);
    cairo_t* cr = canvas.Context();
    // Frames sit edge to edge: with a width of 64 the pressed look, index 2, starts at x = 128.
    for (int i = 0; i < GuiButtonFrames; ++i)
        draw(cr, double(i) * width, width, height, s_Looks[i]);
    return WritePng(canvas.Surface(), pngPath);
}

void ComboButton(cairo_t* cr, double x, double width, double height, const SLook& look)
{
    // With an inset of 2 and a rim 3 wide, the paint stops half a pixel short of the frame's edge
    // and can't bleed into the next look.
    RoundedRect(cr, x + 2, 2, width - 4, height - 4, 10);
    FillAndOutline(cr, look.face, look.rim, 3.0);
    const double cx = x + width / 2;
    const double cy = height / 2;
    // The arrow has a fixed size, 28 wide and 17 high, and doesn't grow with the frame.
    cairo_move_to(cr, cx - 14, cy - 7);
    cairo_line_to(cr, cx + 14, cy - 7);
    cairo_line_to(cr, cx, cy + 10);
    cairo_close_path(cr);
    SetColour(cr, 0xFBF5E6);
    cairo_fill(cr);
}

void TabButton(cairo_t* cr, double x, double width, double height, const SLook& look)
{
    const double radius = 18;
    const double left = x + 2;
    const double right = x + width - 2;
    // The path starts and ends at the bottom and is never closed. A fill closes it by itself, but
    // a stroke doesn't, so no rim is drawn where the tab meets its panel.
    cairo_move_to(cr, left, height);
    cairo_line_to(cr, left, radius + 2);
    // Angles run clockwise on screen because y points down: from pi to 1.5 pi is the top left
    // corner, and the next arc, up to 2 pi, is the top right one.
    cairo_arc(cr, left + radius, radius + 2, radius, 3.14159265358979, 4.71238898038469);
    cairo_line_to(cr, right - radius, 2);
    cairo_arc(cr, right - radius, radius + 2, radius, 4.71238898038469, 6.28318530717959);
    cairo_line_to(cr, right, height);
    FillAndOutline(cr, look.face, look.rim, 3.0);
}

void Thumb(cairo_t* cr, double x, double width, double height, const SLook& look)
{
    RoundedRect(cr, x + 3, 2, width - 6, height - 4, 8);
    FillAndOutline(cr, look.face, look.rim, 2.0);
    // Three grip lines across the middle.
    for (const double dy : {-6.0, 0.0, 6.0})
    {
        // In a 24 x 48 frame the grips run from x + 8 to x + 16 at heights 18, 24 and 30.
        cairo_move_to(cr, x + 8, height / 2 + dy);
        cairo_line_to(cr, x + width - 8, height / 2 + dy);
    }
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, look.rim);
    cairo_stroke(cr);
}

// An end button's key with its arrow, the tip `tip` from the middle (negative: up).
void ScrollButton(cairo_t* cr, double x, double width, double height, const SLook& look, double tip)
{
    RoundedRect(cr, x + 1.5, 1.5, width - 3, height - 3, 5);
    FillAndOutline(cr, look.face, look.rim, 1.5);
    const double cx = x + width / 2;
    const double cy = height / 2;
    const double half = width * 0.25;
    // The tip and the base lie at equal distances on either side of the middle, so the sign of tip
    // alone turns the arrow over. At height 24 the up arrow has its tip at 7.2 and its base at
    // 16.8.
    cairo_move_to(cr, cx, cy + tip);
    cairo_line_to(cr, cx - half, cy - tip);
    cairo_line_to(cr, cx + half, cy - tip);
    cairo_close_path(cr);
    SetColour(cr, 0xFBF5E6);
    cairo_fill(cr);
}

// DrawLook has no parameter for the arrow's direction, so this wrapper and ScrollDown each fix it.
void ScrollUp(cairo_t* cr, double x, double width, double height, const SLook& look)
{
    ScrollButton(cr, x, width, height, look, -height * 0.2);
}

void ScrollDown(cairo_t* cr, double x, double width, double height, const SLook& look)
{
    ScrollButton(cr, x, width, height, look, height * 0.2);
}

} // namespace

std::string WriteGuiComboButton(const std::string& pngPath)
{
    return WriteStrip(GuiComboButtonSize, GuiComboButtonSize, ComboButton, pngPath);
}

std::string WriteGuiTabButton(const std::string& pngPath)
{
    return WriteStrip(GuiTabButtonWidth, GuiTabButtonHeight, TabButton, pngPath);
}

std::string WriteGuiScrollBack(const std::string& pngPath)
{
    const CCanvas canvas(GuiScrollBackWidth, GuiScrollBackHeight, false);
    cairo_t* cr = canvas.Context();
    // The corners end 6.5 pixels from the top and bottom, within the outer thirds of 8, so the
    // middle third has only straight sides and can be stretched.
    RoundedRect(cr, 4, 0.5, GuiScrollBackWidth - 8, GuiScrollBackHeight - 1, 6);
    FillAndOutline(cr, 0xE6D6B4, 0x8A5A32, 1.5);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteGuiScrollThumb(const std::string& pngPath)
{
    return WriteStrip(GuiScrollThumbWidth, GuiScrollThumbHeight, Thumb, pngPath);
}

std::string WriteGuiScrollUp(const std::string& pngPath)
{
    return WriteStrip(GuiScrollButtonSize, GuiScrollButtonSize, ScrollUp, pngPath);
}

std::string WriteGuiScrollDown(const std::string& pngPath)
{
    return WriteStrip(GuiScrollButtonSize, GuiScrollButtonSize, ScrollDown, pngPath);
}

} // namespace vx::tools::art
