/*
 * Reads and writes one sequence item through the shared pair helpers: number lies at byte 4 of the
 * record and delay at byte 6, after four zero bytes.
 */
#include "vx/res/XmlAnimSequenceItem.h"

#include "U16Pair.h"

namespace vx::res
{

bool CXmlAnimSequenceItem::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value,
                                       bool)
{
    u16pair::Parse(name, value, "number", "delay", number, delay);
    return true;
}

void CXmlAnimSequenceItem::Read(const misc::CByteView& record, uint64_t offset)
{
    u16pair::Read(record, offset, number, delay);
}

void CXmlAnimSequenceItem::Write(uint8_t* out) const
{
    u16pair::Write(out, number, delay);
}

} // namespace vx::res
