#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/DecimalText.h"

#include <cstdint>
#include <string_view>

// The stored and XML forms shared by the two-value element classes: 8 bytes {slot, u16, u16} and two
// decimal attributes kept in 16 bits.
namespace vx::res::u16pair
{

inline void Parse(std::string_view name, std::string_view value, std::string_view firstName,
                  std::string_view secondName, uint16_t& first, uint16_t& second)
{
    if (name == firstName)
        first = static_cast<uint16_t>(ParseDecimalInt32(value));
    else if (name == secondName)
        second = static_cast<uint16_t>(ParseDecimalInt32(value));
}

inline void Read(const misc::CByteView& record, uint64_t offset, uint16_t& first, uint16_t& second)
{
    first = record.U16(offset + 4);
    second = record.U16(offset + 6);
}

inline void Write(uint8_t* out, uint16_t first, uint16_t second)
{
    misc::WriteLeU32(out, 0);
    misc::WriteLeU16(out + 4, first);
    misc::WriteLeU16(out + 6, second);
}

} // namespace vx::res::u16pair
