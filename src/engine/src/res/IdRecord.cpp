/*
 * Reads an id stored as text with size and capacity fields; out-of-range records, other capacities
 * and oversized texts are refused with the output left unchanged.
 */
#include "vx/res/IdRecord.h"

namespace vx::res
{

bool ReadIdRecord(const misc::CByteView& bytes, uint64_t offset, IdString& out)
{
    if (!bytes.Contains(offset, IdRecordSize))
        return false;
    const uint16_t size = bytes.U16(offset + IdRecordSizeOffset);
    if (bytes.U16(offset + IdRecordCapacityOffset) != IdCapacity || size >= IdCapacity)
        return false;
    const auto* text = reinterpret_cast<const char*>(bytes.Data() + offset + IdRecordTextOffset);
    out.Assign(std::string_view(text, size));
    return true;
}

} // namespace vx::res
