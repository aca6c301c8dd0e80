#include "vx/anim/ClipsXml.h"

#include "vx/misc/XmlReader.h"
#include "vx/res/DecimalText.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vx::anim
{
namespace
{

struct CClipHeader
{
    uint32_t flags = 0;
    float rect[4] = {};

    static bool OnAttribute(void* context, misc::XmlElement*, int depth, misc::XmlSlice name,
                            misc::XmlSlice value, bool)
    {
        if (depth != 0)
            return true;
        auto& header = *static_cast<CClipHeader*>(context);
        static constexpr std::string_view s_RectNames[] = {"x", "y", "w", "h"};
        const std::string text(value.View());
        for (size_t i = 0; i < std::size(s_RectNames); ++i)
        {
            if (name.View() == s_RectNames[i])
                header.rect[i] = std::strtof(text.c_str(), nullptr);
        }
        if (name.View() == "absolute_transform" && res::ParseDecimalInt32(text) != 0)
            header.flags |= SClipBlockLayout::AbsoluteTransform;
        return true;
    }
};

void Put(std::byte* block, uint32_t offset, const void* value, size_t size)
{
    std::memcpy(block + offset, value, size); // the host is little-endian, as the block
}

} // namespace

bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out)
{
    CClipHeader header;
    if (!misc::ParseXml(text, size, &header, nullptr, &CClipHeader::OnAttribute, nullptr, nullptr, nullptr))
        return false;
    constexpr uint32_t blockSize = SClipBlockLayout::MinBlockSize;
    out = std::make_unique<std::byte[]>(blockSize); // zero-filled: the terminating word is in place
    Put(out.get(), SClipBlockLayout::SizeOffset, &blockSize, 4);
    Put(out.get(), SClipBlockLayout::FlagsOffset, &header.flags, 4);
    Put(out.get(), SClipBlockLayout::RectOffset, header.rect, sizeof(header.rect));
    return true;
}

} // namespace vx::anim
