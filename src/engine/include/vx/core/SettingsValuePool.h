#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx::core
{

// The pool of attribute value texts, shared by every group that holds the same text. Texts live in one
// hashed map per length 0..15 and one for longer texts, with a reference count each. A release that leaves
// more than 10 % of a pool above 4,096 bytes unreferenced collects every unreferenced text; a collection
// visits only the texts whose count fell to 0 (or that were never referenced) since the last one.
class CSettingsValuePool
{
public:
    struct SCount
    {
        int32_t references = 0;
        bool awaitsCollection = false; // listed in m_Unreferenced
    };
    using Entry = std::pair<const std::string, SCount>;

    // The process-wide pool; never destroyed, so values released at exit find it alive.
    static CSettingsValuePool& Instance();

    CSettingsValuePool() = default;
    CSettingsValuePool(const CSettingsValuePool&) = delete;
    CSettingsValuePool& operator=(const CSettingsValuePool&) = delete;

    // The pooled text, added with no reference when missing.
    Entry* Intern(std::string_view text);
    void AddRef(Entry* entry);
    void Release(Entry* entry);

    // Sum of length + 1 over all pooled texts, and over the referenced ones.
    uint64_t TotalBytes() const { return m_Total; }
    uint64_t ReferencedBytes() const { return m_Referenced; }
    bool Contains(std::string_view text) const;

private:
    struct SHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static constexpr size_t s_ShortMaps = 16;
    using TextMap = std::unordered_map<std::string, SCount, SHash, std::equal_to<>>;

    static size_t MapIndex(size_t length) { return length < s_ShortMaps ? length : s_ShortMaps; }
    void AwaitCollection(Entry* entry);
    void Collect();

    TextMap m_Maps[s_ShortMaps + 1];
    // Entries that may be unreferenced, each once; a later reference does not take it out.
    std::vector<Entry*> m_Unreferenced;
    uint64_t m_Total = 0;
    uint64_t m_Referenced = 0;
};

} // namespace vx::core
