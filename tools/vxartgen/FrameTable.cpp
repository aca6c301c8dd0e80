/*
 * Parses the text of a frame table, one angle and delay per line, and stops at the first bad line
 * with its name and number. ReadFrameTable cuts and trims the lines, ParseFrame checks their form,
 * and the limits on delay and frame count are applied afterwards.
 */
#include "FrameTable.h"

#include <charconv>
#include <cmath>

namespace vx::tools::art
{
namespace
{

std::string_view Trim(std::string_view text)
{
    // Includes '\r', so lines ending in "\r\n" parse too.
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// "<angle> <delay>" with nothing after; false when the line is anything else.
bool ParseFrame(std::string_view line, SFrame& frame)
{
    const char* end = line.data() + line.size();
    auto angle = std::from_chars(line.data(), end, frame.angle);
    // Without the separator check, "10-5" would pass as angle 10 and delay -5.
    if (angle.ec != std::errc() || angle.ptr == end || (*angle.ptr != ' ' && *angle.ptr != '\t'))
        return false;
    const std::string_view rest = Trim(std::string_view(angle.ptr, static_cast<size_t>(end - angle.ptr)));
    auto delay = std::from_chars(rest.data(), rest.data() + rest.size(), frame.delay);
    // std::from_chars also accepts "inf" and "nan" as an angle, hence the finite test.
    return delay.ec == std::errc() && delay.ptr == rest.data() + rest.size() && std::isfinite(frame.angle);
}

} // namespace

std::string ReadFrameTable(std::string_view text, const std::string& name, size_t maxFrames,
                           std::vector<SFrame>& frames)
{
    frames.clear();
    size_t lineNumber = 0;
    while (!text.empty())
    {
        // Counts blank and '#' lines too, so messages match the line numbers in the file.
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // The last line may lack '\n'; npos + 1 would wrap to 0 and repeat it forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        SFrame frame{};
        if (!ParseFrame(line, frame))
            return where + "expected '<angle> <delay>', found '" + std::string(line) + "'";
        if (frame.delay <= 0)
            return where + "the delay must be at least 1 ms";
        // Tested before adding, so exactly maxFrames frames are accepted.
        if (frames.size() == maxFrames)
            return where + "more than " + std::to_string(maxFrames) + " frames";
        frames.push_back(frame);
    }
    if (frames.empty())
        return name + ": no frames";
    return {};
}

} // namespace vx::tools::art
