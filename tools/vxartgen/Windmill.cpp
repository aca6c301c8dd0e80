#include "Windmill.h"

#include "Canvas.h"
#include "Paint.h"
#include "PngFile.h"

#include "vx/fs/XmlFile.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlWriter.h"

#include <algorithm>
#include <cmath>

namespace vx::tools::art
{
namespace
{

constexpr uint32_t Outline = 0x3B2F22;
constexpr double HubX = 256, HubY = 178;
constexpr double SailLength = 160; // hub to tip; the far corner stays inside the margin at every angle
constexpr double SailRoot = 34;
constexpr double SailWidth = 40;
constexpr double Pi = 3.141592653589793;

void DrawTower(cairo_t* cr)
{
    constexpr double base = 498, top = 196;
    cairo_move_to(cr, 156, base);
    cairo_line_to(cr, 200, top);
    cairo_line_to(cr, 312, top);
    cairo_line_to(cr, 356, base);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(156, 0, 356, 0);
    AddGradientStop(light, 0.0, 0xF2E8D2);
    AddGradientStop(light, 1.0, 0xCDBB98);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    SetColour(cr, Outline);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Door, window and the cap.
    cairo_move_to(cr, 228, base);
    cairo_line_to(cr, 228, 432);
    cairo_arc(cr, 256, 432, 28, Pi, 0);
    cairo_line_to(cr, 284, base);
    FillAndOutline(cr, 0x7A5330, Outline, 3);
    cairo_rectangle(cr, 240, 300, 32, 40);
    FillAndOutline(cr, 0x5C8FC0, Outline, 3);
    cairo_move_to(cr, 186, 214);
    cairo_curve_to(cr, 196, 150, 316, 150, 326, 214);
    cairo_close_path(cr);
    FillAndOutline(cr, 0x9E3A2C, Outline, 4);
}

// One sail along the negative y axis of the current transformation: a spar and a lattice frame.
void DrawSail(cairo_t* cr)
{
    cairo_rectangle(cr, 0, -SailLength, SailWidth, SailLength - SailRoot);
    FillAndOutline(cr, 0xF6F1E4, Outline, 3);
    SetColour(cr, Outline, 0.7);
    cairo_set_line_width(cr, 2);
    for (double y = -SailLength + 22; y < -SailRoot; y += 22)
    {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, SailWidth, y);
    }
    cairo_move_to(cr, SailWidth / 2, -SailLength);
    cairo_line_to(cr, SailWidth / 2, -SailRoot);
    cairo_stroke(cr);
    cairo_rectangle(cr, -5, -SailLength - 2, 10, SailLength + 2);
    FillAndOutline(cr, 0x8A6239, Outline, 2.5);
}

void DrawFrame(cairo_t* cr, double angle)
{
    DrawTower(cr);
    cairo_save(cr);
    cairo_translate(cr, HubX, HubY);
    cairo_rotate(cr, angle * Pi / 180);
    for (int sail = 0; sail < 4; ++sail)
    {
        DrawSail(cr);
        cairo_rotate(cr, Pi / 2);
    }
    cairo_restore(cr);
    Ellipse(cr, HubX, HubY, 15, 15);
    FillAndOutline(cr, 0x5B5350, Outline, 3);
}

int Rows(const std::vector<SFrame>& frames)
{
    return static_cast<int>((frames.size() + WindmillColumns - 1) / WindmillColumns);
}

} // namespace

std::string WriteWindmillStrip(const std::vector<SFrame>& frames, const std::string& pngPath)
{
    const int width = WindmillFrameSize * std::min<int>(WindmillColumns, static_cast<int>(frames.size()));
    const CCanvas canvas(width, WindmillFrameSize * Rows(frames), false);
    cairo_t* cr = canvas.Context();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        cairo_save(cr);
        cairo_rectangle(cr, (i % WindmillColumns) * WindmillFrameSize,
                        (i / WindmillColumns) * WindmillFrameSize, WindmillFrameSize, WindmillFrameSize);
        cairo_clip(cr);
        cairo_translate(cr, (i % WindmillColumns) * WindmillFrameSize,
                        (i / WindmillColumns) * WindmillFrameSize);
        DrawFrame(cr, frames[i].angle);
        cairo_restore(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteWindmillAnimation(const std::vector<SFrame>& frames, const std::string& xmlPath)
{
    misc::CXmlWriter writer;
    {
        misc::CXmlWriter::CElement root(writer, "AnimationData");
        const std::string size = std::to_string(WindmillFrameSize);
        {
            misc::CXmlWriter::CElement list(root, "frames");
            list.WriteAttribute("width", size.c_str());
            list.WriteAttribute("height", size.c_str());
            for (size_t i = 0; i < frames.size(); ++i)
            {
                misc::CXmlWriter::CElement frame(list, "frame");
                frame.WriteAttribute("x", std::to_string((i % WindmillColumns) * WindmillFrameSize).c_str());
                frame.WriteAttribute("y", std::to_string((i / WindmillColumns) * WindmillFrameSize).c_str());
            }
        }
        misc::CXmlWriter::CElement sequence(root, "sequence");
        sequence.WriteAttribute("type", "loop");
        for (size_t i = 0; i < frames.size(); ++i)
        {
            misc::CXmlWriter::CElement item(sequence, "frame");
            item.WriteAttribute("number", std::to_string(i).c_str());
            item.WriteAttribute("delay", std::to_string(frames[i].delay).c_str());
        }
    }
    if (!fs::SaveXmlFile(writer, CPathString(misc::Utf8ToWide(xmlPath))))
        return "can not write '" + xmlPath + "'";
    return {};
}

} // namespace vx::tools::art
