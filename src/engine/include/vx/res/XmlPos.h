#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <cstdint>

namespace vx::res
{

// A position in pixels ("x", "y"). Stored as 8 bytes: slot, u16 x, u16 y.
class CXmlPos final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t RecordSize = 8;

    CXmlPos() = default;

    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;
    bool operator==(const CXmlPos& other) const { return x == other.x && y == other.y; }

    uint16_t x = 0;
    uint16_t y = 0;
};

} // namespace vx::res
