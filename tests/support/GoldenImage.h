#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vx::test
{

// Compares a frame (blue, green, red, alpha, top row first) with tests/golden/<name>.png.
//
// Goldens carry the GL_RENDERER and GL_VERSION they were made on. With the same renderer the comparison is
// exact; with another, channels may differ by up to 2 on at most 0.1 % of the pixels, and the result says
// so. A failure writes <name>.actual.png and <name>.diff.png into the test's working folder and names them.
// VX_UPDATE_GOLDENS=1 writes the frame as the new golden instead.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint8_t>& bgra,
                                         uint32_t width, uint32_t height, const std::string& glRenderer,
                                         const std::string& glVersion);

// PNG files of BGRA frames, with text chunks.
struct CPngImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    std::vector<std::pair<std::string, std::string>> texts;
};

bool WritePng(const std::string& path, const CPngImage& image);
bool ReadPng(const std::string& path, CPngImage& image);

} // namespace vx::test
