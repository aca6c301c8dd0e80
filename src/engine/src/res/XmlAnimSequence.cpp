/*
 * Reads an animation sequence from XML or a record and writes it back as a record. The play type
 * comes from a named attribute and the items from child elements. Records store all item slots at
 * fixed offsets, whatever the count.
 */
#include "vx/res/XmlAnimSequence.h"

#include "FrameElements.h"

#include <algorithm>

namespace vx::res
{
namespace
{

struct STypeName
{
    std::string_view name;
    CXmlAnimSequence::Type type;
};

// Names must match exactly, including case and the single space in the backward ones.
constexpr STypeName s_TypeNames[] = {{"once", CXmlAnimSequence::Once},
                                     {"loop", CXmlAnimSequence::Loop},
                                     {"pingpong", CXmlAnimSequence::PingPong},
                                     {"backward loop", CXmlAnimSequence::BackwardLoop},
                                     {"backward pingpong", CXmlAnimSequence::BackwardPingPong}};

} // namespace

bool CXmlAnimSequence::OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value,
                                   bool)
{
    if (name != "type")
        return true;
    for (const STypeName& known : s_TypeNames)
    {
        // A value that matches no name leaves the type as it was.
        if (value == known.name)
            type = known.type;
    }
    return true;
}

bool CXmlAnimSequence::OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding)
{
    // Passing items and count together lets the shared frame binding serve this class as well as
    // CXmlAnimPartsV2.
    return BindNextFrame(stack, depth, binding, items, count, "Too much frames in the sequence, %d max");
}

void CXmlAnimSequence::Reset()
{
    *this = CXmlAnimSequence();
}

void CXmlAnimSequence::Read(const misc::CByteView& record, uint64_t offset)
{
    for (uint32_t i = 0; i < MaxItems; ++i)
        items[i].Read(record, offset + ItemsOffset + i * CXmlAnimSequenceItem::RecordSize);
    type = record.U16(offset + TypeOffset);
    // Limited to the item slots before narrowing back to 16 bits, so the count stays within the
    // array.
    count = static_cast<uint16_t>(std::min<uint32_t>(record.U16(offset + CountOffset), MaxItems));
    // Taken as stored; it is not summed up from the items here.
    total = record.U32(offset + TotalOffset);
}

void CXmlAnimSequence::Write(uint8_t* out) const
{
    misc::WriteLeU32(out, 0);
    for (uint32_t i = 0; i < MaxItems; ++i)
        items[i].Write(out + ItemsOffset + i * CXmlAnimSequenceItem::RecordSize);
    misc::WriteLeU16(out + TypeOffset, type);
    misc::WriteLeU16(out + CountOffset, count);
    misc::WriteLeU32(out + TotalOffset, total);
}

} // namespace vx::res
