/*
 * Makes image descriptors for tests by running short XML fragments through the XML binding, so
 * that they are filled by the same route as parsed ones. A separate helper writes the frame and
 * sequence XML that an animation descriptor takes as children.
 */
#include "TestImageDescs.h"

#include "vx/res/XmlBinding.h"

#include <gtest/gtest.h>

namespace vx::test
{

namespace
{

// Wraps the fragments in a Desc element that already has an id, so the attributes must not hold
// another one. A binding error fails the test and prints the XML, but the descriptor is still
// returned.
template <typename Desc> std::unique_ptr<Desc> Bind(std::string_view attributes, std::string_view children)
{
    auto desc = std::make_unique<Desc>();
    const std::string xml = "<?xml version=\"1.0\"?><Desc id=\"test_image\" " + std::string(attributes) +
                            ">" + std::string(children) + "</Desc>";
    EXPECT_EQ(res::LoadXmlObject(*desc, IdString("Desc"), xml), res::ResOk) << xml;
    return desc;
}

} // namespace

std::unique_ptr<res::CImageAssetDesc> ImageDesc(std::string_view attributes, std::string_view children)
{
    return Bind<res::CImageAssetDesc>(attributes, children);
}

std::unique_ptr<res::CAnimImageAssetDescV3> AnimDesc(std::string_view attributes, std::string_view children)
{
    return Bind<res::CAnimImageAssetDescV3>(attributes, children);
}

std::string FrameStrip(int width, int height, std::initializer_list<int> delays, std::string_view type)
{
    const std::string size =
        "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    std::string frames = "<frames " + size + ">";
    std::string sequence = "<sequence type=\"" + std::string(type) + "\">";
    int index = 0;
    for (const int delay : delays)
    {
        // Frames sit side by side in one row: with width 8 the third frame has index 2 and starts
        // at x = 16. The sequence refers to it by the same index.
        frames += "<frame x=\"" + std::to_string(index * width) + "\" y=\"0\"/>";
        sequence +=
            "<frame number=\"" + std::to_string(index) + "\" delay=\"" + std::to_string(delay) + "\"/>";
        ++index;
    }
    return frames + "</frames>" + sequence + "</sequence>";
}

} // namespace vx::test
