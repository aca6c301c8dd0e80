/*
 * Reads the header, the entry table and the names of a pack straight from its bytes, and checks
 * that they are consistent. Validate tests the header first, then that the table fits, then each
 * entry, and reports the first fault with its entry number. Data ranges are not part of it:
 * IsDataInside answers for them entry by entry.
 */
#include "vx/fs/GamePackView.h"

#include "vx/misc/String.h"

#include <algorithm>

namespace vx::fs
{
namespace
{
using EntryName = String<char16_t, CGamePackView::NameCapacity>;

// Joins two bytes with the low one first, so 0x34 0x12 gives 0x1234. Reading bytewise works at odd
// addresses and on hosts of either byte order.
char16_t LoadUnit(const uint8_t* bytes)
{
    return static_cast<char16_t>(bytes[0] | bytes[1] << 8);
}
} // namespace

bool CGamePackView::HasValidHeader() const
{
    // The size test must come first: it keeps the header fields after it from being read out of a
    // shorter image.
    return m_Bytes.Size() >= HeaderSize && GetMagic() == Magic && GetPackSize() == m_Bytes.Size() &&
           GetCharSize() == CharSize;
}

CGamePackView::SValidation CGamePackView::Validate() const
{
    if (!HasValidHeader())
        return {EFault::Header, 0};
    const uint32_t count = GetEntryCount();
    // The offset of the entry after the last one is the end of the table.
    if (EntryOffset(count) > m_Bytes.Size())
        return {EFault::TableOutside, 0};
    for (uint32_t entry = 0; entry < count; ++entry)
    {
        const EFault fault = CheckEntry(entry);
        if (fault != EFault::None)
            return {fault, entry};
    }
    return {};
}

CGamePackView::EFault CGamePackView::CheckEntry(uint32_t entry) const
{
    const uint64_t offset = EntryOffset(entry);
    const uint16_t length = GetNameLength(entry);
    if (length > MaxNameLength)
        return EFault::NameTooLong;
    if (ReadU16(offset + NameCapacityOffset) != NameCapacity)
        return EFault::WrongCapacity;
    const uint16_t hash = GetNameHash(entry);
    if (hash == 0)
        return EFault::ZeroHash;
    // The table lies inside the image, so the name's bytes can be hashed where they are.
    if (hash != EntryName::ComputeHash(GetNameBytes(entry), length * uint64_t{CharSize}))
        return EFault::WrongHash;
    // Names must rise strictly, so a duplicate name counts as unsorted too.
    if (entry > 0 && CompareName(entry - 1, GetName(entry)) >= 0)
        return EFault::Unsorted;
    return EFault::None;
}

std::u16string CGamePackView::GetName(uint32_t entry) const
{
    std::u16string name(GetNameLength(entry), u'\0');
    const uint8_t* bytes = GetNameBytes(entry);
    for (std::size_t i = 0; i < name.size(); ++i)
        name[i] = LoadUnit(bytes + 2 * i);
    return name;
}

bool CGamePackView::IsDataInside(uint32_t entry) const
{
    // Added in 64 bits, as a 32-bit sum could wrap round to a small value and pass.
    return uint64_t{GetDataOffset(entry)} + GetDataSize(entry) <= m_Bytes.Size();
}

int CGamePackView::CompareName(uint32_t entry, std::u16string_view name) const
{
    const uint32_t length = GetNameLength(entry);
    const std::size_t common = std::min<std::size_t>(length, name.size());
    const uint8_t* bytes = GetNameBytes(entry);
    for (std::size_t i = 0; i < common; ++i)
    {
        const char16_t own = LoadUnit(bytes + 2 * i);
        if (own != name[i])
            return own < name[i] ? -1 : 1;
    }
    if (length == name.size())
        return 0;
    // When one name begins the other, the shorter sorts first: "ab" against "abc" gives -1.
    return length < name.size() ? -1 : 1;
}

} // namespace vx::fs
