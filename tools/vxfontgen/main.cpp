/*
 * Command line front end of the font generator. It reads name and value pairs into the options,
 * expands the character list, runs GenerateFont and writes the image and the geometry next to each
 * other under the given base name. The exit status is 2 for wrong usage and 1 when generating or
 * writing fails.
 */
#include "FontGenerator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr,
                 "usage: vxfontgen --font F.ttf --size PX --chars \"U+0020-U+007E,...\" [--padding N] "
                 "--out DIR/NAME\n");
    return 2;
}

// A whole decimal number, or -1.
int ParseCount(const char* text)
{
    // A minus sign is read as well, so "-5" gives -5; like -1, it is turned down by GenerateFont's
    // checks of size and padding.
    int value = -1;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end ? value : -1;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    vx::tools::SFontGenOptions options;
    std::string chars, out;
    // Steps over whole pairs. A name without its value is not reached, but it makes argc even,
    // which the test after the loop catches.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--font")
            options.m_FontPath = value;
        else if (name == "--size")
            options.m_SizePx = ParseCount(value);
        else if (name == "--chars")
            chars = value;
        else if (name == "--padding")
            options.m_Padding = ParseCount(value);
        else if (name == "--out")
            out = value;
        else
            return Usage();
    }
    if (argc % 2 == 0 || options.m_FontPath.empty() || chars.empty() || out.empty())
        return Usage();

    std::string error;
    vx::tools::SFontGenOutput result;
    if (!vx::tools::ParseCharRanges(chars, options.m_Codes, error) ||
        !vx::tools::GenerateFont(options, result, error))
    {
        std::fprintf(stderr, "vxfontgen: %s\n", error.c_str());
        return 1;
    }
    // Skipped characters are just listed; the font is still written.
    for (const uint32_t code : result.m_Skipped)
        std::fprintf(stderr, "vxfontgen: skipped U+%04X\n", code);
    if (!WriteFile(out + ".png", result.m_Png.data(), result.m_Png.size()) ||
        !WriteFile(out + "_geometry.xml", result.m_Geometry.data(), result.m_Geometry.size()))
    {
        std::fprintf(stderr, "vxfontgen: can not write '%s'\n", out.c_str());
        return 1;
    }
    return 0;
}
