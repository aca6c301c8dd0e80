#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core
{

// The pool of attribute value texts, shared by every group that holds the same text. Texts live in one
// hashed table per length 0..15 and one for longer texts, with a reference count each. A release that
// leaves more than 10 % of a pool above 4,096 bytes unreferenced collects every unreferenced text; a
// collection visits only the texts whose count fell to 0 since the last one. While a bulk release is open,
// releases only count: the check and the collection come once, when the outermost closes. Entries live in
// blocks of their own, so a collection returns them to a free list instead of freeing each.
class CSettingsValuePool
{
public:
    // Opens a bulk release for its lifetime; nests.
    class CBulkRelease
    {
    public:
        explicit CBulkRelease(CSettingsValuePool& pool) : m_Pool(pool) { ++m_Pool.m_BulkReleases; }
        ~CBulkRelease();
        CBulkRelease(const CBulkRelease&) = delete;
        CBulkRelease& operator=(const CBulkRelease&) = delete;

    private:
        CSettingsValuePool& m_Pool;
    };

    struct SEntry
    {
        const std::string text;
        const uint32_t hash;
        int32_t references = 0;
        bool awaitsCollection = false; // listed in m_Unreferenced
    };

    // The process-wide pool; never destroyed, so values released at exit find it alive.
    static CSettingsValuePool& Instance();

    CSettingsValuePool() = default;
    ~CSettingsValuePool();
    CSettingsValuePool(const CSettingsValuePool&) = delete;
    CSettingsValuePool& operator=(const CSettingsValuePool&) = delete;

    // The pooled text with one more reference, added when missing.
    SEntry* Intern(std::string_view text);
    void AddRef(SEntry* entry);
    void Release(SEntry* entry);

    // Sum of length + 1 over all pooled texts, and over the referenced ones.
    uint64_t TotalBytes() const { return m_Total; }
    uint64_t ReferencedBytes() const { return m_Referenced; }
    bool Contains(std::string_view text) const;

private:
    // Open addressing with linear probing; a slot's hash spares looking at entries of other texts.
    struct SSlot
    {
        uint32_t hash = 0;
        SEntry* entry = nullptr; // null: never used; s_Removed: free again, probing goes on
    };
    struct STable
    {
        std::vector<SSlot> slots; // a power of two long, at most half used
        size_t used = 0;          // entries and removed marks
    };
    static constexpr size_t s_ShortTables = 16;
    // The room of one entry, on the free list while unused.
    union UEntrySpace
    {
        UEntrySpace* nextFree;
        alignas(SEntry) std::byte bytes[sizeof(SEntry)];
    };

    STable& TableFor(size_t length) { return m_Tables[length < s_ShortTables ? length : s_ShortTables]; }
    const STable& TableFor(size_t length) const
    {
        return m_Tables[length < s_ShortTables ? length : s_ShortTables];
    }
    // The index of the slot holding the text, else of the slot where it would go.
    static size_t FindSlot(const STable& table, std::string_view text, uint32_t hash);
    static void Grow(STable& table);
    SEntry* NewEntry(std::string_view text, uint32_t hash);
    void DeleteEntry(SEntry* entry);
    void Remove(SEntry* entry);
    void AwaitCollection(SEntry* entry);
    void CollectIfMostlyUnreferenced();
    void Collect();

    STable m_Tables[s_ShortTables + 1];
    std::vector<std::unique_ptr<UEntrySpace[]>> m_EntryBlocks;
    UEntrySpace* m_FreeEntries = nullptr;
    // Entries whose count fell to 0, each once; a later reference does not take an entry out.
    std::vector<SEntry*> m_Unreferenced;
    uint64_t m_Total = 0;
    uint64_t m_Referenced = 0;
    uint32_t m_BulkReleases = 0; // open CBulkRelease scopes
};

} // namespace vx::core
