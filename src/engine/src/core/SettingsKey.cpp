/*
 * Keeps one record for each distinct key text, so equal keys share memory. InternKey looks the
 * text up in a process-wide set and, on a miss, writes a header and the characters into space from
 * AllocateKeyMemory. Records are never given back, so a CSettingsKey stays usable for the whole
 * run.
 */
#include "vx/core/SettingsKey.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace vx::core
{
namespace
{
constexpr size_t s_BlockSize = 65536;

struct SKeyBlock
{
    SKeyBlock* next;
    uint32_t free;
};

// Record layout: the header of vx::String, then only as many characters as the text needs.
struct SKeyHeader
{
    uint16_t size;
    uint16_t capacity;
    uint16_t hash;
    uint16_t spare;
};
static_assert(sizeof(SKeyHeader) == CSettingsKey::HeaderSize);

// Keys are found by their text.
std::string_view View(const CSettingsKey& key)
{
    return key.Text();
}
std::string_view View(std::string_view text)
{
    return text;
}

struct KeyHash
{
    using is_transparent = void;
    // Both View overloads lead to the same text hash, so a lookup by string_view needs no record
    // to be built first.
    template <typename T> size_t operator()(const T& key) const
    {
        return std::hash<std::string_view>()(View(key));
    }
};

struct KeyEqual
{
    using is_transparent = void;
    template <typename A, typename B> bool operator()(const A& a, const B& b) const
    {
        return View(a) == View(b);
    }
};

using KeySetType = std::unordered_set<CSettingsKey, KeyHash, KeyEqual>;

KeySetType& KeySet()
{
    // Never destroyed, so groups released at exit still find their keys.
    static auto* s_Keys = new KeySetType();
    return *s_Keys;
}
} // namespace

bool CSettingsKey::Equals(const IdString& id) const
{
    const size_t size = Size();
    return size == id.Length() && Hash() == id.Hash() && std::memcmp(CStr(), id.CStr(), size) == 0;
}

CSettingsKey InternKey(const IdString& id)
{
    auto& keys = KeySet();
    const auto found = keys.find(id.Text());
    if (found != keys.end())
        return *found;

    const size_t size = id.Length();
    auto* record = static_cast<uint8_t*>(AllocateKeyMemory(CSettingsKey::HeaderSize + size + 1));
    const SKeyHeader header{static_cast<uint16_t>(size), static_cast<uint16_t>(size + 1), id.Hash(), 0};
    // Records are packed without alignment, so the header is copied as bytes.
    std::memcpy(record, &header, sizeof(header));
    std::memcpy(record + CSettingsKey::HeaderSize, id.CStr(), size + 1);
    const CSettingsKey key(record);
    keys.insert(key);
    return key;
}

void* AllocateKeyMemory(size_t size)
{
    constexpr size_t s_Room = s_BlockSize - sizeof(SKeyBlock);
    static SKeyBlock* s_First = nullptr;
    if (size > s_Room)
        return nullptr;

    // Takes the first block with enough room, so a short record can still fill the end of an
    // earlier block.
    SKeyBlock** link = &s_First;
    while (*link && (*link)->free < size)
        link = &(*link)->next;
    if (!*link)
    {
        *link = static_cast<SKeyBlock*>(std::malloc(s_BlockSize));
        if (!*link)
            return nullptr;
        **link = {nullptr, static_cast<uint32_t>(s_Room)};
    }
    SKeyBlock* block = *link;
    // The free space is at the block's end. Example: with a 16-byte SKeyBlock, free starts at
    // 65520 and the first record lies at offset 16; after 10 bytes are taken, the next lies at 26.
    uint8_t* address = reinterpret_cast<uint8_t*>(block) + s_BlockSize - block->free;
    block->free -= static_cast<uint32_t>(size);
    return address;
}

} // namespace vx::core
