/*
 * Loads, stores and compares the 16-bit values of one animation part. XML attributes, record
 * positions and comparison all run over the same indexed list of field pointers.
 */
#include "vx/res/XmlAnimPart.h"

#include "vx/res/DecimalText.h"

namespace vx::res
{
namespace
{

// The order must match ValuesOf, since the index links a name to its field, and it also fixes the
// record layout: "height" has index 3 and lies at offset + 10.
constexpr std::string_view s_Names[CXmlAnimPart::ValueCount] = {"x",      "y",      "width",
                                                                "height", "draw_x", "draw_y"};

} // namespace

bool CXmlAnimPart::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool)
{
    const auto values = ValuesOf(*this);
    for (int i = 0; i < ValueCount; ++i)
    {
        // Only the low 16 bits are kept, so 65537 becomes 1.
        if (name == s_Names[i])
            *values[i] = static_cast<uint16_t>(ParseDecimalInt32(value));
    }
    return true;
}

void CXmlAnimPart::Read(const misc::CByteView& record, uint64_t offset)
{
    const auto values = ValuesOf(*this);
    for (int i = 0; i < ValueCount; ++i)
        *values[i] = record.U16(offset + 4 + 2 * i);
}

void CXmlAnimPart::Write(uint8_t* out) const
{
    misc::WriteLeU32(out, 0);
    const auto values = ValuesOf(*this);
    for (int i = 0; i < ValueCount; ++i)
        misc::WriteLeU16(out + 4 + 2 * i, *values[i]);
}

bool CXmlAnimPart::operator==(const CXmlAnimPart& other) const
{
    const auto mine = ValuesOf(*this);
    const auto theirs = ValuesOf(other);
    for (int i = 0; i < ValueCount; ++i)
    {
        if (*mine[i] != *theirs[i])
            return false;
    }
    return true;
}

} // namespace vx::res
