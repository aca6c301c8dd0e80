#pragma once

#include "vx/misc/ByteView.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::fs
{

// Read-only view of a ".pack" file image. Every field is read at its fixed little-endian offset and every
// read is checked against the image's size; nothing is ever written.
//
// Layout: a 16-byte header {magic 'V' 'X' 'P' 2, u32 entry count, u32 pack size, u32 character size 2},
// then `count` entries of 240 bytes at 16 + 240 * i:
//   u16 name length (<= 111), u16 name capacity (112), u16 name hash (never 0), u16 0,
//   112 UTF-16 units of name (lower case, '/' separators, zero-filled), u32 data size, u32 data offset.
// Names are strictly ascending by unsigned 16-bit units; entry data may lie anywhere in the file.
class CGamePackView
{
public:
    static constexpr uint32_t Magic = 0x02505856; // the bytes 'V' 'X' 'P' 2 read little-endian
    static constexpr uint32_t CharSize = 2;
    static constexpr uint32_t HeaderSize = 16;
    static constexpr uint32_t EntrySize = 240;
    static constexpr uint32_t NameCapacity = 112;
    static constexpr uint32_t MaxNameLength = NameCapacity - 1;

    // Field offsets of the header and of an entry.
    static constexpr uint32_t EntryCountOffset = 4;
    static constexpr uint32_t PackSizeOffset = 8;
    static constexpr uint32_t CharSizeOffset = 12;
    static constexpr uint32_t NameLengthOffset = 0;
    static constexpr uint32_t NameCapacityOffset = 2;
    static constexpr uint32_t NameHashOffset = 4;
    static constexpr uint32_t NameOffset = 8;
    static constexpr uint32_t DataSizeOffset = 232;
    static constexpr uint32_t DataOffsetOffset = 236;

    enum class EFault
    {
        None,
        Header,        // magic, pack size or character size
        TableOutside,  // the entry table does not fit in the file
        NameTooLong,   // name length above 111
        WrongCapacity, // name capacity other than 112
        ZeroHash,      // stored hash 0
        WrongHash,     // stored hash differs from the name's hash
        Unsorted,      // name not strictly after the previous one
    };

    struct SValidation
    {
        EFault fault = EFault::None;
        uint32_t entry = 0; // the faulty entry, for entry faults
    };

    // Entry names are stored, and looked up, with 'A'-'Z' lowered and nothing else.
    static constexpr char16_t LowerNameUnit(char16_t unit)
    {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    }

    CGamePackView() = default;
    CGamePackView(const uint8_t* data, uint64_t size) : m_Bytes(data, size) {}

    // Header fields; 0 for a field that lies past the end of the image.
    uint32_t GetMagic() const { return ReadU32(0); }
    uint32_t GetEntryCount() const { return ReadU32(EntryCountOffset); }
    uint32_t GetPackSize() const { return ReadU32(PackSizeOffset); }
    uint32_t GetCharSize() const { return ReadU32(CharSizeOffset); }
    uint64_t GetSize() const { return m_Bytes.Size(); }
    const uint8_t* GetData() const { return m_Bytes.Data(); }

    bool HasValidHeader() const;
    // The header, then the table and every entry's name; the first fault found.
    SValidation Validate() const;

    // Entry access for 0 <= entry < count of a view that passed Validate.
    uint16_t GetNameLength(uint32_t entry) const { return ReadU16(EntryOffset(entry) + NameLengthOffset); }
    uint16_t GetNameHash(uint32_t entry) const { return ReadU16(EntryOffset(entry) + NameHashOffset); }
    std::u16string GetName(uint32_t entry) const;
    uint32_t GetDataSize(uint32_t entry) const { return ReadU32(EntryOffset(entry) + DataSizeOffset); }
    uint32_t GetDataOffset(uint32_t entry) const { return ReadU32(EntryOffset(entry) + DataOffsetOffset); }
    bool IsDataInside(uint32_t entry) const;
    // Three-way comparison (-1, 0, 1) of the entry's name with `name` by unsigned 16-bit units.
    int CompareName(uint32_t entry, std::u16string_view name) const;

private:
    static uint64_t EntryOffset(uint32_t entry) { return HeaderSize + uint64_t{EntrySize} * entry; }
    // Unchecked: only for entries of a validated table, which lies inside the image.
    const uint8_t* GetNameBytes(uint32_t entry) const { return m_Bytes.Data() + EntryOffset(entry) + NameOffset; }
    EFault CheckEntry(uint32_t entry) const;

    uint16_t ReadU16(uint64_t offset) const { return m_Bytes.U16(offset); }
    uint32_t ReadU32(uint64_t offset) const { return m_Bytes.U32(offset); }

    misc::CByteView m_Bytes;
};

} // namespace vx::fs
