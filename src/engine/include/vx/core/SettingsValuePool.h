#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vx::core
{

// The pool of attribute value texts, shared by every group that holds the same text. Texts live in one
// ordered map per length 0..15 and one for longer texts, with a reference count each. A release that
// leaves more than 10 % of a pool above 4,096 bytes unreferenced collects every unreferenced text.
class CSettingsValuePool
{
public:
    using Entry = std::pair<const std::string, int32_t>;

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
    static constexpr size_t s_ShortMaps = 16;
    using TextMap = std::map<std::string, int32_t, std::less<>>;

    TextMap& MapFor(size_t length) { return m_Maps[length < s_ShortMaps ? length : s_ShortMaps]; }
    void Collect();

    TextMap m_Maps[s_ShortMaps + 1];
    uint64_t m_Total = 0;
    uint64_t m_Referenced = 0;
};

} // namespace vx::core
