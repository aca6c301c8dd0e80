/*
 * Draws the loading dialog's cloud and the badge, each on its own canvas, and writes them as PNGs.
 * The cloud's shape comes from the meadow's DrawCloud, the badge from fixed shapes.
 */
#include "LoadingArt.h"

#include "Canvas.h"
#include "Meadow.h"
#include "Paint.h"
#include "PngFile.h"

#include "vx/misc/Random.h"

namespace vx::tools::art
{
namespace
{

constexpr uint32_t s_CloudSeed = 1606;

} // namespace

std::string WriteLoadingCloud(const std::string& pngPath)
{
    const CCanvas canvas(LoadingCloudWidth, LoadingCloudHeight, false);
    // DrawCloud takes its puffs from the shared generator, so seeding just before it gives the
    // same cloud on each run.
    misc::Srand(s_CloudSeed);
    DrawCloud(canvas.Context(), 220, 300, 1.8);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteLogo(const std::string& pngPath)
{
    const CCanvas canvas(LogoWidth, LogoHeight, false);
    cairo_t* cr = canvas.Context();
    RoundedRect(cr, 4, 4, LogoWidth - 8, LogoHeight - 8, 40);
    FillAndOutline(cr, 0xF6E7C1, 0x7A4A22, 8);
    // The sun behind the hill, then the hill, clipped to the plate's inside.
    RoundedRect(cr, 12, 12, LogoWidth - 24, LogoHeight - 24, 32);
    // The clip begins 12 px in, past the brown outline, and keeps the hill, which spans x from -80
    // to 600, off the frame.
    cairo_clip(cr);
    Ellipse(cr, 420, 120, 56, 56);
    SetColour(cr, 0xF2C649);
    cairo_fill(cr);
    Ellipse(cr, 260, 250, 340, 130);
    FillAndOutline(cr, 0x6BAA3A, 0x3F6E1E, 4);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace vx::tools::art
