/*
 * Fills a width and height pair from XML attributes or a binary record and writes it back out,
 * with u16pair doing the conversion.
 */
#include "vx/res/XmlSize.h"

#include "U16Pair.h"

namespace vx::res
{

bool CXmlSize::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool)
{
    u16pair::Parse(name, value, "width", "height", width, height);
    return true;
}

void CXmlSize::Read(const misc::CByteView& record, uint64_t offset)
{
    u16pair::Read(record, offset, width, height);
}

void CXmlSize::Write(uint8_t* out) const
{
    u16pair::Write(out, width, height);
}

} // namespace vx::res
