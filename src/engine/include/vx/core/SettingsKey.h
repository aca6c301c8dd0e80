#pragma once

#include "vx/misc/String.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vx::core
{

// An interned key or group name: a view over a compact record (u16 size, u16 capacity, u16 hash,
// u16 spare, the text and its terminator) that lives until the process ends. Two keys with the same
// text are the same record, so keys compare equal exactly when their records are the same.
class CSettingsKey
{
public:
    // u16 size, u16 capacity, u16 hash, u16 spare.
    static constexpr size_t HeaderSize = 8;

    CSettingsKey() = default;

    size_t Size() const { return ReadField(0); }
    uint16_t Hash() const { return ReadField(4); }
    const char* CStr() const { return reinterpret_cast<const char*>(m_Record + HeaderSize); }
    std::string_view Text() const { return {CStr(), Size()}; }

    // Length, then hash, then text.
    bool Equals(const IdString& id) const;

    friend bool operator==(CSettingsKey a, CSettingsKey b) { return a.m_Record == b.m_Record; }

private:
    friend CSettingsKey InternKey(const IdString& id);
    explicit CSettingsKey(const uint8_t* record) : m_Record(record) {}

    // The record is packed without alignment: fields are copied out, never read in place.
    uint16_t ReadField(size_t offset) const
    {
        uint16_t value;
        std::memcpy(&value, m_Record + offset, sizeof(value));
        return value;
    }

    const uint8_t* m_Record = nullptr;
};

// The process-wide record with the id's text, created on first use and never freed.
CSettingsKey InternKey(const IdString& id);

// A bump allocator over 64 KiB blocks for the key records: first fit along the block chain, no
// alignment, nothing is ever returned. Requests larger than a block's room answer null.
void* AllocateKeyMemory(size_t size);

} // namespace vx::core
