#include "vx/anim/ClipsXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vx::anim
{
namespace
{

template <typename T> T At(const std::byte* block, uint32_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof(T));
    return value;
}

TEST(ClipsXmlTest, CompilesTheHeaderOfTheRootElement)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<clip x=\"1\" y=\"2.5\" w=\"300\" h=\"40\" "
                            "absolute_transform=\"1\"><image x=\"99\"/></clip>";
    std::unique_ptr<std::byte[]> block;
    ASSERT_TRUE(ParseClipsXml(xml.data(), xml.size(), block));
    EXPECT_EQ(At<uint32_t>(block.get(), 0), SClipBlockLayout::MinBlockSize);
    EXPECT_EQ(At<uint32_t>(block.get(), 4), SClipBlockLayout::AbsoluteTransform);
    EXPECT_EQ(At<float>(block.get(), 8), 1.0f);
    EXPECT_EQ(At<float>(block.get(), 12), 2.5f);
    EXPECT_EQ(At<float>(block.get(), 16), 300.0f);
    EXPECT_EQ(At<float>(block.get(), 20), 40.0f);
    EXPECT_EQ(At<uint32_t>(block.get(), 24), 0u);
}

TEST(ClipsXmlTest, MalformedXmlGivesNoBlock)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<clip x=\"1";
    std::unique_ptr<std::byte[]> block;
    EXPECT_FALSE(ParseClipsXml(xml.data(), xml.size(), block));
    EXPECT_EQ(block, nullptr);
}

} // namespace
} // namespace vx::anim
