#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/XmlSelfLoadedData.h"

#include <array>
#include <cstdint>

namespace vx::res
{

// One frame of an animated image: its rectangle in the picture and its offset inside the initial frame.
// Stored as 16 bytes: slot, then u16 x, y, width, height, draw_x, draw_y.
class CXmlAnimPart final : public CXmlSelfLoadedData
{
public:
    static constexpr uint32_t RecordSize = 16;
    static constexpr int ValueCount = 6;

    bool OnAttribute(misc::XmlElement* stack, int depth, std::string_view name, std::string_view value,
                     bool utf8) override;

    void Read(const misc::CByteView& record, uint64_t offset);
    void Write(uint8_t* out) const;
    bool operator==(const CXmlAnimPart& other) const;

    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t drawX = 0;
    uint16_t drawY = 0;

private:
    // The values in stored and attribute order.
    template <typename Self> static auto ValuesOf(Self& self)
    {
        return std::array{&self.x, &self.y, &self.width, &self.height, &self.drawX, &self.drawY};
    }
};

} // namespace vx::res
