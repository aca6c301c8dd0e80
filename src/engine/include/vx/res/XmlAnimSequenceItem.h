#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <cstdint>

namespace vx::res
{

// One step of an animation sequence: the frame shown ("number") and for how long ("delay", in the
// texture animation's unit). Stored as 8 bytes: slot, u16 number, u16 delay.
class CXmlAnimSequenceItem final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t RecordSize = 8;

    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;
    bool operator==(const CXmlAnimSequenceItem& other) const
    {
        return number == other.number && delay == other.delay;
    }

    uint16_t number = 0;
    uint16_t delay = 0;
};

} // namespace vx::res
