/*
 * Converts the fixed head of an asset record, five ids and a flags word, from and to bytes.
 */
#include "vx/res/AssetDescHead.h"

#include <cstring>

namespace vx::res
{

bool SAssetDescHead::Read(const misc::CByteView& record)
{
    if (!record.Contains(0, Size))
        return false;
    // Ids read before a failing one are already stored, so the head is unusable after false.
    if (!ReadIdRecord(record, IdOffset, id) || !ReadIdRecord(record, TypeOffset, type) ||
        !ReadIdRecord(record, FirstFileOffset, firstFile) ||
        !ReadIdRecord(record, SecondFileOffset, secondFile) ||
        !ReadIdRecord(record, PackageIdOffset, packageId))
        return false;
    flags = record.U32(FlagsOffset);
    return true;
}

void SAssetDescHead::Write(uint8_t* out) const
{
    // Zeroing first gives bytes that no field covers a fixed value.
    std::memset(out, 0, Size);
    WriteIdRecord(id, out + IdOffset);
    WriteIdRecord(type, out + TypeOffset);
    WriteIdRecord(firstFile, out + FirstFileOffset);
    WriteIdRecord(secondFile, out + SecondFileOffset);
    WriteIdRecord(packageId, out + PackageIdOffset);
    misc::WriteLeU32(out + FlagsOffset, flags);
}

} // namespace vx::res
