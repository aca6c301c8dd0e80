/*
 * Turns a list of timed frames into a PNG strip and the XML animation that plays it.
 * WriteFrameTableStrip takes a table file through ReadFrameTable, then hands the same frames and
 * layout to WriteFrameStrip and WriteStripAnimation. The two writers share no state and each work
 * out cell positions from the frame index, so their arithmetic must stay the same. Failures travel
 * back as text, with an empty string for success.
 */
#include "FrameStrip.h"

#include "Canvas.h"
#include "PngFile.h"

#include "vx/fs/XmlFile.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vx::tools::art
{

std::string WriteFrameStrip(const std::vector<SFrame>& frames, const SStripLayout& layout,
                            const std::function<void(cairo_t*, const SFrame&)>& drawFrame,
                            const std::string& pngPath)
{
    const int count = static_cast<int>(frames.size());
    // Rounds up so that a partly filled last row still gets its height: 10 frames in 4 columns
    // give (10 + 3) / 4 = 3 rows.
    const int rows = (count + layout.columns - 1) / layout.columns;
    // With fewer frames than columns the strip is only as wide as its frames: 3 frames in 4
    // columns make it 3 cells wide.
    const CCanvas canvas(layout.cellSize * std::min(layout.columns, count), layout.cellSize * rows, false);
    cairo_t* cr = canvas.Context();
    for (int i = 0; i < count; ++i)
    {
        const double x = (i % layout.columns) * layout.cellSize;
        const double y = (i / layout.columns) * layout.cellSize;
        // The clip and the translation both accumulate in the context, so each frame must undo its
        // own before the next cell is set up.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, layout.cellSize, layout.cellSize);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        drawFrame(cr, frames[i]);
        cairo_restore(cr);
    }
    return WritePng(canvas.Surface(), pngPath);
}

std::string WriteStripAnimation(const std::vector<SFrame>& frames, const SStripLayout& layout,
                                const std::string& xmlPath)
{
    misc::CXmlWriter writer;
    {
        misc::CXmlWriter::CElement root(writer, "AnimationData");
        const std::string size = std::to_string(layout.cellSize);
        {
            misc::CXmlWriter::CElement list(root, "frames");
            list.WriteAttribute("width", size.c_str());
            list.WriteAttribute("height", size.c_str());
            // Row by row, as the cells are drawn: with 4 columns of 64 pixels, frame 5 is at x 64,
            // y 64.
            for (size_t i = 0; i < frames.size(); ++i)
            {
                misc::CXmlWriter::CElement frame(list, "frame");
                frame.WriteAttribute("x", std::to_string((i % layout.columns) * layout.cellSize).c_str());
                frame.WriteAttribute("y", std::to_string((i / layout.columns) * layout.cellSize).c_str());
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
    // The root element's scope has ended by here, so its destructor has run before the writer is
    // saved.
    if (!fs::SaveXmlFile(writer, CPathString(misc::Utf8ToWide(xmlPath))))
        return "can not write '" + xmlPath + "'";
    return {};
}

std::string WriteFrameTableStrip(const std::string& tablePath, size_t maxFrames, const SStripLayout& layout,
                                 const std::function<void(cairo_t*, const SFrame&)>& drawFrame,
                                 const std::string& pngPath, const std::string& xmlPath)
{
    std::ifstream in(tablePath, std::ios::binary);
    if (!in)
        return "can not read frame table '" + tablePath + "'";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SFrame> frames;
    std::string problem = ReadFrameTable(text, tablePath, maxFrames, frames);
    // Each step runs only if the one before succeeded; a bad table writes neither output, but a
    // failed XML leaves the new PNG in place.
    if (problem.empty())
        problem = WriteFrameStrip(frames, layout, drawFrame, pngPath);
    if (problem.empty())
        problem = WriteStripAnimation(frames, layout, xmlPath);
    return problem;
}

} // namespace vx::tools::art
