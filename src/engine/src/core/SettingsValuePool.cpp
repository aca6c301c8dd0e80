/*
 * Stores each distinct attribute text once, with a reference count, in hash tables picked by text
 * length. Intern finds or creates an entry and adds a reference. Release drops one but leaves an
 * unreferenced entry in its table, where a later Intern can take it up again. Such entries wait in
 * m_Unreferenced until Collect removes them, which happens when they hold a large enough share of
 * the bytes and no CBulkRelease is active.
 */
#include "vx/core/SettingsValuePool.h"

#include "vx/misc/Log.h"

#include <functional>
#include <new>

namespace vx::core
{
namespace
{
constexpr uint64_t s_CollectAbove = 4096;
constexpr uint64_t s_UnreferencedPercent = 10;
constexpr size_t s_FirstSlots = 16;
constexpr size_t s_EntriesPerBlock = 1024;

// Marks a slot whose entry was removed; never dereferenced.
CSettingsValuePool::SEntry* const s_Removed = reinterpret_cast<CSettingsValuePool::SEntry*>(alignof(void*));

uint32_t HashOf(std::string_view text)
{
    return static_cast<uint32_t>(std::hash<std::string_view>()(text));
}
} // namespace

CSettingsValuePool& CSettingsValuePool::Instance()
{
    static auto* s_Pool = new CSettingsValuePool();
    return *s_Pool;
}

CSettingsValuePool::~CSettingsValuePool()
{
    for (STable& table : m_Tables)
    {
        for (const SSlot& slot : table.slots)
        {
            // Entries are built by placement new in raw blocks, so their destructors must be
            // called by hand.
            if (slot.entry && slot.entry != s_Removed)
                slot.entry->~SEntry();
        }
    }
}

// Returns the slot holding the text or, failing that, the slot to insert it in: the first removed
// one passed, else the free one that ended the search. A removed slot cannot end the search, since
// the text may lie beyond it. The slot count must be a power of two for the mask, and one slot
// must be free or the loop would not end.
size_t CSettingsValuePool::FindSlot(const STable& table, std::string_view text, uint32_t hash)
{
    const size_t mask = table.slots.size() - 1;
    size_t reusable = table.slots.size();
    for (size_t index = hash & mask;; index = (index + 1) & mask)
    {
        const SSlot& slot = table.slots[index];
        if (!slot.entry)
            return reusable < table.slots.size() ? reusable : index;
        if (slot.entry == s_Removed)
        {
            if (reusable == table.slots.size())
                reusable = index;
        }
        else if (slot.hash == hash && slot.entry->text == text)
        {
            return index;
        }
    }
}

void CSettingsValuePool::Grow(STable& table)
{
    std::vector<SSlot> old = std::move(table.slots);
    size_t live = 0;
    for (const SSlot& slot : old)
        live += slot.entry && slot.entry != s_Removed;
    size_t size = s_FirstSlots;
    // Sized by live entries only, so growing also clears out removed slots. Example: 8 live
    // entries need 32 slots, but 3 live ones fit in 16 again.
    while (size < live * 4)
        size *= 2;
    table.slots.assign(size, SSlot());
    table.used = live;
    for (const SSlot& slot : old)
    {
        // Each text is in the table once, so its search ends at a free slot.
        if (slot.entry && slot.entry != s_Removed)
            table.slots[FindSlot(table, slot.entry->text, slot.hash)] = slot;
    }
}

CSettingsValuePool::SEntry* CSettingsValuePool::Intern(std::string_view text)
{
    STable& table = TableFor(text.size());
    // used includes removed slots, so at least half of the slots stay truly free for FindSlot. An
    // empty table also passes this test and gets its first slots.
    if ((table.used + 1) * 2 > table.slots.size())
        Grow(table);
    const uint32_t hash = HashOf(text);
    SSlot& slot = table.slots[FindSlot(table, text, hash)];
    if (!slot.entry || slot.entry == s_Removed)
    {
        // A removed slot was already counted in used when it was first filled.
        if (!slot.entry)
            ++table.used;
        slot = {hash, NewEntry(text, hash)};
        m_Total += text.size() + 1;
    }
    AddRef(slot.entry);
    return slot.entry;
}

void CSettingsValuePool::AddRef(SEntry* entry)
{
    if (entry->references++ == 0)
        m_Referenced += entry->text.size() + 1;
}

void CSettingsValuePool::Release(SEntry* entry)
{
    if (--entry->references == 0)
    {
        m_Referenced -= entry->text.size() + 1;
        AwaitCollection(entry);
    }
    if (m_BulkReleases == 0)
        CollectIfMostlyUnreferenced();
}

CSettingsValuePool::CBulkRelease::~CBulkRelease()
{
    if (--m_Pool.m_BulkReleases == 0)
        m_Pool.CollectIfMostlyUnreferenced();
}

void CSettingsValuePool::CollectIfMostlyUnreferenced()
{
    // The division drops the fraction. Example: with 5000 bytes in total, 4460 referenced gives 10
    // and no collection, while 4450 gives 11 and collects.
    if (m_Total > s_CollectAbove && (m_Total - m_Referenced) * 100 / m_Total > s_UnreferencedPercent)
        Collect();
}

void CSettingsValuePool::AwaitCollection(SEntry* entry)
{
    // An entry can be released, taken up again and released once more before a collection. The
    // flag keeps it in the list once; a second listing would make Collect touch an entry already
    // deleted.
    if (entry->awaitsCollection)
        return;
    entry->awaitsCollection = true;
    m_Unreferenced.push_back(entry);
}

void CSettingsValuePool::Remove(SEntry* entry)
{
    STable& table = TableFor(entry->text.size());
    const size_t mask = table.slots.size() - 1;
    for (size_t index = entry->hash & mask;; index = (index + 1) & mask)
    {
        if (table.slots[index].entry == entry)
        {
            // Marked as removed rather than cleared, because an empty slot would cut off texts
            // stored further along the same search.
            table.slots[index].entry = s_Removed;
            break;
        }
    }
    m_Total -= entry->text.size() + 1;
    DeleteEntry(entry);
}

CSettingsValuePool::SEntry* CSettingsValuePool::NewEntry(std::string_view text, uint32_t hash)
{
    if (!m_FreeEntries)
    {
        m_EntryBlocks.push_back(std::make_unique<UEntrySpace[]>(s_EntriesPerBlock));
        UEntrySpace* const block = m_EntryBlocks.back().get();
        for (size_t i = 0; i < s_EntriesPerBlock; ++i)
            block[i].nextFree = i + 1 < s_EntriesPerBlock ? &block[i + 1] : nullptr;
        m_FreeEntries = block;
    }
    UEntrySpace* const space = m_FreeEntries;
    m_FreeEntries = space->nextFree;
    return new (space->bytes) SEntry{std::string(text), hash};
}

void CSettingsValuePool::DeleteEntry(SEntry* entry)
{
    entry->~SEntry();
    auto* const space = reinterpret_cast<UEntrySpace*>(entry);
    // The link shares its bytes with the entry, so it may be written only after the destructor has
    // run.
    space->nextFree = m_FreeEntries;
    m_FreeEntries = space;
}

void CSettingsValuePool::Collect()
{
    misc::CLog& log = misc::CLog::Instance();
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                static_cast<unsigned>(m_Total));
    for (SEntry* entry : m_Unreferenced)
    {
        entry->awaitsCollection = false;
        if (entry->references == 0)
            Remove(entry);
    }
    m_Unreferenced.clear();
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                static_cast<unsigned>(m_Total));
}

bool CSettingsValuePool::Contains(std::string_view text) const
{
    const STable& table = TableFor(text.size());
    // Without slots, FindSlot would compute its mask from 0 - 1 and read outside the table.
    if (table.slots.empty())
        return false;
    const SEntry* entry = table.slots[FindSlot(table, text, HashOf(text))].entry;
    return entry && entry != s_Removed;
}

} // namespace vx::core
