#pragma once

#include "vx/res/XmlAnimSequenceItem.h"

#include <array>
#include <cstdint>

namespace vx::res
{

// The play sequence of an animated image. Stored as 2060 bytes: slot, 256 items, u16 type, u16 count,
// u32 total duration (the sum of the counted delays, set by validation).
class CXmlAnimSequence final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t MaxItems = 256;
    static constexpr uint32_t ItemsOffset = 4;
    static constexpr uint32_t TypeOffset = ItemsOffset + MaxItems * CXmlAnimSequenceItem::RecordSize;
    static constexpr uint32_t CountOffset = TypeOffset + 2;
    static constexpr uint32_t TotalOffset = CountOffset + 2;
    static constexpr uint32_t RecordSize = TotalOffset + 4;
    static_assert(TypeOffset == 2052 && RecordSize == 2060);

    enum Type : uint16_t
    {
        Once = 1,
        Loop = 2,
        PingPong = 3,
        BackwardLoop = 4,
        BackwardPingPong = 5,
    };

    // "type": one of "once", "loop", "pingpong", "backward loop", "backward pingpong"; other texts
    // leave it unchanged.
    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;
    // Each "frame" adds the next item; a 257th is logged and fails the reading.
    bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override;

    // Items 0, type once, count 0, total 0.
    void Reset();
    // A count above 256 is taken as 256.
    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;

    std::array<CXmlAnimSequenceItem, MaxItems> items;
    uint16_t type = Once;
    uint16_t count = 0;
    uint32_t total = 0;
};

} // namespace vx::res
