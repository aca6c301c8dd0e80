#pragma once

#include "vx/misc/String.h"
#include "vx/misc/ByteView.h"

#include <cstdint>

namespace vx::res
{

// The stored form of an identifier: u16 size, u16 capacity (88), u16 hash, u16 spare, 88 characters.
inline constexpr uint32_t IdRecordSize = 96;
inline constexpr uint32_t IdRecordSizeOffset = 0;
inline constexpr uint32_t IdRecordCapacityOffset = 2;
inline constexpr uint32_t IdRecordTextOffset = 8;
inline constexpr uint32_t IdCapacity = 88;
static_assert(IdString::RecordSize == IdRecordSize && IdString::Capacity() == IdCapacity);
static_assert(IdRecordTextOffset + IdCapacity == IdRecordSize);

// Reads the identifier record at offset into an owned copy: false when the record does not lie inside the
// view, its capacity is not 88 or its size passes 87. Bytes after the text and the stored hash are ignored;
// the copy computes its own hash.
bool ReadIdRecord(const misc::CByteView& bytes, uint64_t offset, IdString& out);

// Writes the canonical record: hash computed, spare 0, characters after the text zero.
inline void WriteIdRecord(const IdString& id, uint8_t* out)
{
    id.WriteRecord(out);
}

} // namespace vx::res
