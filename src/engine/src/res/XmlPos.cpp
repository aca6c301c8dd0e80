/*
 * Loads and stores an x and y pair through the shared helpers, as two 16-bit values behind four
 * zero bytes.
 */
#include "vx/res/XmlPos.h"

#include "U16Pair.h"

namespace vx::res
{

bool CXmlPos::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool)
{
    u16pair::Parse(name, value, "x", "y", x, y);
    return true;
}

void CXmlPos::Read(const misc::CByteView& record, uint64_t offset)
{
    u16pair::Read(record, offset, x, y);
}

void CXmlPos::Write(uint8_t* out) const
{
    u16pair::Write(out, x, y);
}

} // namespace vx::res
