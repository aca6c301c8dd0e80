/*
 * Draws a shop picture chosen entirely by the file name in the output path. WriteShopPicture
 * strips folder and suffix, ParseName splits the rest into base, level and size, and three known
 * bases get their own drawing while the others become a tile. A tile takes its colour and sign
 * from a hash of the base, so the levels and sizes of one item match from run to run.
 */
#include "ShopArt.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace vx::tools::art
{
namespace
{

constexpr std::string_view s_PngSuffix = ".png";
constexpr std::string_view s_BigSuffix = "_big";
constexpr double s_Pi = 3.14159265358979323846;

// The picture a file name asks for.
struct SShopPicture
{
    std::string base;
    int level = 0; // 0: none
    bool big = false;
};

// The result is a view into the caller's characters and must not outlive them. "a/mill_03_big.png"
// gives "mill_03_big".
std::string_view FileStem(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (path.ends_with(s_PngSuffix))
        path.remove_suffix(s_PngSuffix.size());
    return path;
}

// "<base>_NN" or "<base>_NN_big" with NN in 01..10; anything else is a base alone.
SShopPicture ParseName(std::string_view stem)
{
    // "mill_03_big" gives base "mill", level 3 and big. "mill_3" has too few digits and
    // "mill_11_big" is above the top level, so each stays whole as the base, with level 0 and the
    // normal size.
    SShopPicture picture;
    if (stem.ends_with(s_BigSuffix))
    {
        stem.remove_suffix(s_BigSuffix.size());
        picture.big = true;
    }
    // "_big" is already gone here, so the level is whatever follows the last underscore. With no
    // underscore, or nothing after it, digits is empty and the size test rejects it.
    const size_t underscore = stem.find_last_of('_');
    const std::string_view digits = underscore == std::string_view::npos ? "" : stem.substr(underscore + 1);
    // isdigit is undefined for negative values, which a plain char can hold, hence the casts.
    if (digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
        std::isdigit(static_cast<unsigned char>(digits[1])))
    {
        const int level = (digits[0] - '0') * 10 + (digits[1] - '0');
        if (level >= 1 && level <= ShopMaxLevel)
        {
            // The level is left out of the base, so it doesn't affect the hash.
            picture.base = std::string(stem.substr(0, underscore));
            picture.level = level;
            return picture;
        }
    }
    // Not a level picture after all: "_big" belongs to the name.
    picture.base =
        std::string(picture.big ? std::string(stem) + std::string(s_BigSuffix) : std::string(stem));
    picture.big = false;
    return picture;
}

// FNV-1a of the name: the same base always gets the same colour and sign.
uint32_t NameHash(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// A saturated colour from the hash's hue, and a darker one for the rim.
uint32_t HueColour(uint32_t hash, double lightness)
{
    // The hue circle is split into six sectors of 60 degrees; in each, one channel is full, one is
    // x and one is zero. Hash 90 with lightness 0.8 falls in sector 1 with x = 0.4, giving red
    // 120, green 200 and blue 40.
    const double hue = static_cast<double>(hash % 360u);
    const double c = lightness;
    const double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0))
    {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    // The hue is at most 359, so only sector 5 gets here.
    default:
        r = c, b = x;
        break;
    }
    // Maps 0..1 to 40..240, so a channel fits its byte and doesn't spill into its neighbour when
    // shifted. Lightness must therefore stay within 0..1.
    const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(40.0 + v * 200.0)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

void FillWhite(cairo_t* cr)
{
    SetColour(cr, 0xFFFDF6);
    cairo_fill(cr);
}

// One of four signs in white over the tile's middle, in a square of side s at (x, y).
void DrawSign(cairo_t* cr, uint32_t hash, double x, double y, double s)
{
    // Uses bits 9 and 10, while the hue comes from the remainder by 360, so bases of like colour
    // can still differ in sign.
    switch ((hash >> 9) % 4u)
    {
    case 0: // a roof
        cairo_move_to(cr, x, y + s * 0.5);
        cairo_line_to(cr, x + s * 0.5, y + s * 0.1);
        cairo_line_to(cr, x + s, y + s * 0.5);
        cairo_close_path(cr);
        cairo_rectangle(cr, x + s * 0.15, y + s * 0.5, s * 0.7, s * 0.4);
        break;
    case 1: // a wheel
        Ellipse(cr, x + s * 0.5, y + s * 0.5, s * 0.42, s * 0.42);
        break;
    case 2: // a diamond
        cairo_move_to(cr, x + s * 0.5, y);
        cairo_line_to(cr, x + s, y + s * 0.5);
        cairo_line_to(cr, x + s * 0.5, y + s);
        cairo_line_to(cr, x, y + s * 0.5);
        cairo_close_path(cr);
        break;
    default: // a block
        RoundedRect(cr, x + s * 0.1, y + s * 0.2, s * 0.8, s * 0.6, s * 0.12);
        break;
    }
    FillWhite(cr);
}

std::string WriteTile(const SShopPicture& picture, const std::string& pngPath)
{
    const int size = picture.big ? ShopBigPictureSize : ShopPictureSize;
    // A sixteenth of the side, 10 or 16 pixels, keeps the proportions the same at both sizes.
    const double unit = size / 16.0;
    const uint32_t hash = NameHash(picture.base);
    const CCanvas canvas(size, size, false);
    cairo_t* cr = canvas.Context();
    // One unit of margin leaves room for the outer half of the 0.6-unit outline.
    RoundedRect(cr, unit, unit, size - 2 * unit, size - 2 * unit, 2 * unit);
    FillAndOutline(cr, HueColour(hash, 0.8), HueColour(hash, 0.35), unit * 0.6);
    cairo_new_path(cr);
    DrawSign(cr, hash, size * 0.28, size * 0.16, size * 0.44);
    // The level as pips in up to two rows of five along the foot.
    for (int i = 0; i < picture.level; ++i)
    {
        // At level 7, pips 0 to 4 fill the first row and 5 and 6 start the second. The columns run
        // from 0.26 to 0.74 of the width, so a full row is centred. Level 0 draws none.
        const int row = i / 5;
        const int column = i % 5;
        Ellipse(cr, size * (0.26 + column * 0.12), size * (0.72 + row * 0.11), unit * 0.7, unit * 0.7);
        SetColour(cr, 0xFFD23C);
        cairo_fill(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteArrow(const std::string& pngPath)
{
    const int size = ShopPictureSize / 2;
    const CCanvas canvas(size, size, false);
    cairo_t* cr = canvas.Context();
    const double s = size;
    // The outline is symmetrical about the middle: the head spans 0.08 to 0.92 of the width and
    // the shaft 0.34 to 0.66.
    cairo_move_to(cr, s * 0.5, s * 0.06);
    cairo_line_to(cr, s * 0.92, s * 0.5);
    cairo_line_to(cr, s * 0.66, s * 0.5);
    cairo_line_to(cr, s * 0.66, s * 0.94);
    cairo_line_to(cr, s * 0.34, s * 0.94);
    cairo_line_to(cr, s * 0.34, s * 0.5);
    cairo_line_to(cr, s * 0.08, s * 0.5);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x4CB842, 0x1E5A18, 3.0);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteLock(const std::string& pngPath)
{
    const int size = ShopPictureSize;
    const CCanvas canvas(size, size, false);
    cairo_t* cr = canvas.Context();
    const double s = size;
    // The half ring is centred on the body's top edge, so its feet end exactly there, and the body
    // painted afterwards covers the joint with its outline.
    cairo_arc(cr, s * 0.5, s * 0.42, s * 0.18, s_Pi, 2 * s_Pi);
    cairo_set_line_width(cr, s * 0.07);
    SetColour(cr, 0x6E6E78);
    cairo_stroke(cr);
    RoundedRect(cr, s * 0.24, s * 0.42, s * 0.52, s * 0.40, s * 0.06);
    FillAndOutline(cr, 0xC9A227, 0x6B5410, 4.0);
    cairo_new_path(cr);
    Ellipse(cr, s * 0.5, s * 0.58, s * 0.05, s * 0.05);
    SetColour(cr, 0x3B2E08);
    cairo_fill(cr);
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteTick(const std::string& pngPath)
{
    const int size = ShopPictureSize / 2;
    const CCanvas canvas(size, size, false);
    cairo_t* cr = canvas.Context();
    const double s = size;
    // Radius 36.8 plus half the outline, 1.5, stays inside the 40 pixels from centre to edge.
    Ellipse(cr, s * 0.5, s * 0.5, s * 0.46, s * 0.46);
    FillAndOutline(cr, 0x4CB842, 0x1E5A18, 3.0);
    cairo_new_path(cr);
    // The tick is an open path of two strokes. Cap and join are set again so its look doesn't rest
    // on what FillAndOutline left behind.
    cairo_move_to(cr, s * 0.28, s * 0.52);
    cairo_line_to(cr, s * 0.44, s * 0.68);
    cairo_line_to(cr, s * 0.74, s * 0.34);
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, 0xFFFDF6);
    cairo_stroke(cr);
    return WritePng(canvas.Surface(), pngPath);
}

} // namespace

std::string WriteShopPicture(const std::string& pngPath)
{
    const SShopPicture picture = ParseName(FileStem(pngPath));
    // Only the base is compared, so "shop_lock_02.png" also gives the padlock, and these three
    // drawings ignore level and big.
    if (picture.base == "shop_arrow")
        return WriteArrow(pngPath);
    if (picture.base == "shop_lock")
        return WriteLock(pngPath);
    if (picture.base == "shop_success")
        return WriteTick(pngPath);
    return WriteTile(picture, pngPath);
}

} // namespace vx::tools::art
