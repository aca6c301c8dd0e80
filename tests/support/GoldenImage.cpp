/*
 * Compares rendered frames with PNG goldens, or writes the goldens in update mode. Each golden
 * carries the GL renderer and version it was made on as PNG text, and MatchesGolden uses them to
 * choose between an exact comparison and a tolerant one. Pixels are BGRA in memory, and both PNG
 * functions let libpng swap the channels. A failed comparison leaves the actual frame, and a diff
 * when the sizes agree, in the working folder.
 */
#include "GoldenImage.h"

#include "GoldenFiles.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace vx::test
{
namespace
{

constexpr int s_ExactRendererTolerance = 0;
constexpr int s_ChannelTolerance = 2;
// Share of pixels that may differ at all on another renderer: of 640 x 480 = 307200 pixels, 307.
constexpr double s_PixelShareTolerance = 0.001;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Gives the first value under the key, or an empty string when the image has none, so a golden
// without renderer texts does not match a named renderer.
std::string TextOf(const CPngImage& image, const std::string& key)
{
    for (const auto& [k, v] : image.texts)
    {
        if (k == key)
        {
            return v;
        }
    }
    return {};
}

} // namespace

bool WritePng(const std::string& path, const CPngImage& image)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error callbacks were given, so libpng reports a failure by jumping back here with a
    // non-zero result. The file is closed by its owner on return.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_text> texts(image.texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        // png_text has non-const pointers, but the strings are only read. They belong to image,
        // which outlives the write.
        texts[i].key = const_cast<char*>(image.texts[i].first.c_str());
        texts[i].text = const_cast<char*>(image.texts[i].second.c_str());
    }
    if (!texts.empty())
    {
        // Has to come before png_write_info, which puts the texts ahead of the pixel data, where
        // ReadPng finds them.
        png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    }
    png_write_info(png, info);
    png_set_bgr(png);
    for (uint32_t y = 0; y < image.height; ++y)
    {
        // Rows are packed without padding: in an image 100 wide, row 2 starts at byte 800.
        png_write_row(png, image.bgra.data() + static_cast<size_t>(y) * image.width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPng(const std::string& path, CPngImage& image)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // These conversions bring palette, gray, 16-bit and alpha-less files to the same four bytes
    // per pixel, BGRA with missing alpha set to 255. The buffer size and row offsets below depend
    // on that.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // Makes the conversions above take effect for the rows that follow.
    png_read_update_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bgra.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (uint32_t y = 0; y < image.height; ++y)
    {
        // Reads each row once, which suits non-interlaced files such as those WritePng makes.
        png_read_row(png, image.bgra.data() + static_cast<size_t>(y) * image.width * 4, nullptr);
    }
    png_textp texts = nullptr;
    // Finds the texts stored before the pixel data, as nothing after the rows is read. They belong
    // to info, so they are copied before it is destroyed.
    const int count = png_get_text(png, info, &texts, nullptr);
    image.texts.clear();
    for (int i = 0; i < count; ++i)
    {
        image.texts.emplace_back(texts[i].key, texts[i].text);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint8_t>& bgra,
                                         uint32_t width, uint32_t height, const std::string& glRenderer,
                                         const std::string& glVersion)
{
    const std::filesystem::path golden = GoldenFolder() / (name + ".png");
    CPngImage actual{width, height, bgra, {{"GL_RENDERER", glRenderer}, {"GL_VERSION", glVersion}}};
    if (UpdatingGoldens())
    {
        std::filesystem::create_directories(golden.parent_path());
        // In update mode nothing is compared, so a frame passes whenever its file can be written.
        return WritePng(golden.string(), actual) ? ::testing::AssertionSuccess() << "golden written"
                                                 : ::testing::AssertionFailure() << "cannot write " << golden;
    }
    CPngImage expected;
    if (!ReadPng(golden.string(), expected))
    {
        return ::testing::AssertionFailure() << "no golden " << golden << "; run with VX_UPDATE_GOLDENS=1";
    }
    // Both strings must match; a new driver version on the same hardware already counts as another
    // renderer.
    const bool sameRenderer =
        TextOf(expected, "GL_RENDERER") == glRenderer && TextOf(expected, "GL_VERSION") == glVersion;
    const int tolerance = sameRenderer ? s_ExactRendererTolerance : s_ChannelTolerance;

    size_t differing = 0;
    int worst = 0;
    std::vector<uint8_t> diff(bgra.size(), 0);
    const bool sizeMatches = expected.width == width && expected.height == height;
    if (sizeMatches)
    {
        // Only width and height were checked, so bgra must hold exactly width * height * 4 bytes
        // for p to stay inside both images.
        for (size_t p = 0; p < bgra.size(); p += 4)
        {
            int largest = 0;
            for (int c = 0; c < 4; ++c)
            {
                // The bytes are promoted to int, so the subtraction can go negative. Pixels (10,
                // 20, 30, 255) and (10, 22, 29, 255) give 2.
                largest = std::max(largest, std::abs(bgra[p + c] - expected.bgra[p + c]));
            }
            worst = std::max(worst, largest);
            // Counts every pixel that is not identical, even when its difference is within the
            // tolerance.
            differing += largest > 0;
            // Differences in red over a dimmed copy of the frame.
            diff[p + 0] = largest ? 0 : static_cast<uint8_t>(bgra[p + 0] / 4);
            diff[p + 1] = largest ? 0 : static_cast<uint8_t>(bgra[p + 1] / 4);
            // Byte 2 is red in BGRA, so a differing pixel becomes (0, 0, 255), while a channel
            // value of 200 in a matching one is dimmed to 50.
            diff[p + 2] = largest ? 255 : static_cast<uint8_t>(bgra[p + 2] / 4);
            diff[p + 3] = 255;
        }
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    // On the same renderer the tolerance of 0 already rules out differing pixels. On another one
    // both limits apply: a single channel off by 3 fails, and so do differences of 1 spread over
    // more than a thousandth of the pixels.
    const bool within = sizeMatches && worst <= tolerance &&
                        (sameRenderer || differing <= static_cast<size_t>(pixels * s_PixelShareTolerance));
    if (within)
    {
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        if (!sameRenderer)
        {
            result << "golden made on " << TextOf(expected, "GL_RENDERER") << " "
                   << TextOf(expected, "GL_VERSION") << ", compared within " << s_ChannelTolerance
                   << " per channel on " << differing << " pixels";
        }
        return result;
    }
    const std::string actualPath = std::filesystem::absolute(name + ".actual.png").string();
    const std::string diffPath = std::filesystem::absolute(name + ".diff.png").string();
    WritePng(actualPath, actual);
    // With unequal sizes no pixels were compared, so there is no diff to write and the message
    // names none.
    if (sizeMatches)
    {
        WritePng(diffPath, CPngImage{width, height, diff, {}});
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!sizeMatches)
    {
        failure << "size " << width << "x" << height << " differs from the golden's " << expected.width << "x"
                << expected.height << "; ";
    }
    else
    {
        failure << differing << " of " << pixels << " pixels differ (largest " << worst << "); ";
    }
    return failure << "actual " << actualPath << (sizeMatches ? ", diff " + diffPath : std::string())
                   << ", golden " << golden.string();
}

} // namespace vx::test
