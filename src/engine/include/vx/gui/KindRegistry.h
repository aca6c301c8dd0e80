#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace vx::gui
{

// A table from kind names to creators, kept sorted by the names' text (Name::Compare: units compared
// unsigned, a prefix first). Entries are never removed, and the first registration of a name stays.
template <typename Name, typename Creator> class CKindRegistry
{
public:
    // False, changing nothing, when the name is known.
    bool Register(const Name& name, const Creator& creator)
    {
        const auto at = LowerBound(m_Entries, name);
        if (at != m_Entries.end() && Name::Compare(at->first, name) == 0)
            return false;
        m_Entries.emplace(at, name, creator);
        return true;
    }

    // Null when the name is not registered.
    const Creator* Find(const Name& name) const
    {
        const auto at = LowerBound(m_Entries, name);
        return at != m_Entries.end() && Name::Compare(at->first, name) == 0 ? &at->second : nullptr;
    }

private:
    using Entry = std::pair<Name, Creator>;

    // The first entry whose name is not less than the name.
    template <typename Entries> static auto LowerBound(Entries& entries, const Name& name)
    {
        return std::lower_bound(entries.begin(), entries.end(), name,
                                [](const Entry& entry, const Name& key)
                                { return Name::Compare(entry.first, key) < 0; });
    }

    std::vector<Entry> m_Entries;
};

} // namespace vx::gui
