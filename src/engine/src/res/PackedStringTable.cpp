/*
 * Finds zero-terminated char16_t strings by integer id in a packed block: a 4-byte area size, the
 * string area, then 8-byte pairs of id and offset. Read checks a raw block and builds the offset
 * map, while Adopt takes the map of a table parsed before. The strings stay in the source buffer
 * when its alignment allows, so that buffer must outlive the table.
 */
#include "vx/res/PackedStringTable.h"

#include "vx/misc/ByteView.h"
#include "vx/misc/Log.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/StringTable.h"

#include <cstring>

namespace vx::res
{
namespace
{

constexpr uint32_t s_HeaderBytes = 4;
constexpr uint32_t s_PairBytes = 8;

void ReportMalformed(const IdString& assetId, const char* what)
{
    VX_LOG(ResLog, misc::LogError, "Strings table of asset '%s' is malformed: %s", assetId.CStr(), what);
}

} // namespace

bool CPackedStringTable::Read(const uint8_t* block, uint32_t size, const IdString& assetId)
{
    *this = CPackedStringTable();
    if (!block || size == 0)
    {
        VX_LOG(ResLog, misc::LogWarning, "Strings container is empty.");
        return true;
    }
    if (size < s_HeaderBytes)
    {
        ReportMalformed(assetId, "no string area size");
        return false;
    }
    const misc::CByteView view(block, size);
    // Held in 64 bits so that adding the header to a size near the 32-bit limit cannot wrap and
    // pass the check below.
    const uint64_t areaBytes = view.U32(0);
    if (areaBytes % 2 != 0 || s_HeaderBytes + areaBytes > size)
    {
        ReportMalformed(assetId, "string area outside the block");
        return false;
    }
    const uint8_t* area = block + s_HeaderBytes;
    // A zero in the last unit ends any string that starts inside the area, so the pairs need only
    // an offset check.
    if (areaBytes != 0 && view.U16(s_HeaderBytes + areaBytes - 2) != 0)
    {
        ReportMalformed(assetId, "unterminated string area");
        return false;
    }

    // Offsets count char16_t units, not bytes: a 12-byte area accepts 0 to 5. Other pairs are
    // dropped, and a repeated id keeps its last valid offset.
    const uint32_t areaUnits = static_cast<uint32_t>(areaBytes / 2);
    for (uint64_t at = s_HeaderBytes + areaBytes; at + s_PairBytes <= size; at += s_PairBytes)
    {
        const uint32_t offset = view.U32(at + 4);
        if (offset < areaUnits)
            m_Offsets[static_cast<int32_t>(view.U32(at))] = offset;
    }
    SetArea(area, static_cast<uint32_t>(areaBytes));
    return true;
}

void CPackedStringTable::Adopt(const CStringTable& parsed)
{
    *this = CPackedStringTable();
    if (!parsed.data)
        return;
    m_Offsets = parsed.offsets;
    SetArea(parsed.data.get() + s_HeaderBytes, parsed.size - s_HeaderBytes);
}

void CPackedStringTable::SetArea(const uint8_t* area, uint32_t areaBytes)
{
    // Only a misaligned area is copied, since char16_t cannot be read through such a pointer.
    if (reinterpret_cast<uintptr_t>(area) % alignof(char16_t) == 0)
    {
        m_Area = reinterpret_cast<const char16_t*>(area);
        return;
    }
    m_AlignedArea = std::make_unique<char16_t[]>(areaBytes / 2);
    std::memcpy(m_AlignedArea.get(), area, areaBytes);
    m_Area = m_AlignedArea.get();
}

const char16_t* CPackedStringTable::Find(int32_t id) const
{
    const auto it = m_Offsets.find(id);
    return it == m_Offsets.end() ? nullptr : m_Area + it->second;
}

} // namespace vx::res
