#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <cstdint>

namespace vx::res
{

// A width and height in pixels ("width", "height"). Stored as 8 bytes: slot, u16 width, u16 height.
class CXmlSize final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t RecordSize = 8;

    CXmlSize() = default;
    CXmlSize(uint16_t w, uint16_t h) : width(w), height(h) {}

    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;
    bool operator==(const CXmlSize& other) const { return width == other.width && height == other.height; }
    bool IsZero() const { return width == 0 || height == 0; }

    uint16_t width = 0;
    uint16_t height = 0;
};

} // namespace vx::res
