#pragma once

#include "vx/misc/Assert.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace game
{

// One event's subscriptions, in subscription order: a key (by convention the subscriber itself) and a
// callback each, at most one per key.
template <typename... Args> class CDelegateEvent
{
public:
    using Callback = std::function<void(Args...)>;

    // A key already subscribed keeps its first callback.
    void Subscribe(const void* key, Callback callback)
    {
        VX_ASSERT_MSG(key, u"_key");
        if (IsSubscribed(key))
            return;
        m_Entries.push_back({key, std::move(callback)});
    }

    void Unsubscribe(const void* key)
    {
        VX_ASSERT_MSG(key != nullptr, u"_key != nullptr");
        std::erase_if(m_Entries, [key](const SEntry& entry) { return entry.m_Key == key; });
    }

    // Calls the callbacks subscribed when the raise starts, first to last; callbacks may subscribe and
    // unsubscribe meanwhile.
    void Raise(Args... args) const
    {
        const std::vector<SEntry> snapshot = m_Entries;
        for (const SEntry& entry : snapshot)
            entry.m_Callback(args...);
    }

    bool IsSubscribed(const void* key) const
    {
        return std::any_of(m_Entries.begin(), m_Entries.end(),
                           [key](const SEntry& entry) { return entry.m_Key == key; });
    }
    size_t GetCount() const { return m_Entries.size(); }

private:
    struct SEntry
    {
        const void* m_Key;
        Callback m_Callback;
    };

    std::vector<SEntry> m_Entries;
};

} // namespace game
