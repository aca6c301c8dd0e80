#pragma once

#include "Core/DelegateEventBase.h"

#include "vx/misc/Assert.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace game
{

// One event: the callbacks of its subscribers, at most one per key (by convention the subscriber itself),
// called in subscription order with the raiser's arguments.
//
// While a raise runs, the list of entries neither moves nor shrinks: an unsubscribed entry is only marked,
// a new one waits beside the list, and both changes are made when the outermost raise ends. So callbacks
// may subscribe, unsubscribe and even destroy the event, and a running callback outlives its
// unsubscription; a raise allocates nothing.
template <typename... Args> class CDelegateEvent final : public CDelegateEventBase
{
public:
    using Callback = std::function<void(Args...)>;

    using CDelegateEventBase::CDelegateEventBase;
    ~CDelegateEvent() override;

    // A key subscribed already keeps its first callback; this one is dropped. A null key is reported and
    // may still subscribe.
    void Subscribe(const void* key, Callback callback)
    {
        VX_ASSERT_MSG(key, u"_key");
        if (IsSubscribed(key))
            return;
        if (!m_Raise)
        {
            m_Entries.push_back({key, std::move(callback)});
            return;
        }
        m_Added.push_back({key, std::move(callback)});
        m_Changed = true;
    }
    void Unsubscribe(const void* key) override;
    bool IsSubscribed(const void* key) const override
    {
        return std::any_of(m_Entries.begin(), m_Entries.end(), IsLiveEntryOf(key)) ||
               FindAdded(key) != m_Added.end();
    }
    size_t GetCount() const override;

    // Calls the callbacks subscribed when the raise starts, each with the same arguments: one unsubscribed
    // before its turn is skipped, one subscribed meanwhile waits for the next raise after this one and any
    // it runs inside. A callback may raise again; that raise runs to its end first.
    void Raise(Args... args)
    {
        CRaise raise(*this);
        for (SEntry* entry = raise.m_First; entry != raise.m_Last; ++entry)
        {
            if (!entry->m_Removed)
                entry->m_Callback(args...);
        }
    }

private:
    struct SEntry
    {
        const void* m_Key;
        Callback m_Callback;
        bool m_Removed = false;
    };

    // One raise under way. The outermost one makes the changes its callbacks asked for, or frees the
    // entries of an event destroyed meanwhile.
    class CRaise
    {
    public:
        // The event keeps this raise's address only while it runs: the destructor puts the outer one back on
        // every way out of Raise, unwinding included, and skips that only when the event itself is gone.
        // GCC cannot see that a null m_Event means a destroyed event, so it takes that path for a pointer
        // left dangling in a live one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit CRaise(CDelegateEvent& event)
            : m_First(event.m_Entries.data()), m_Last(m_First + event.m_Entries.size()), m_Event(&event),
              m_Outer(event.m_Raise)
        {
            event.m_Raise = this;
        }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        ~CRaise()
        {
            if (!m_Event)
                return;
            m_Event->m_Raise = m_Outer;
            if (!m_Outer && m_Event->m_Changed)
                m_Event->ApplyChanges();
        }
        CRaise(const CRaise&) = delete;
        CRaise& operator=(const CRaise&) = delete;

        SEntry* const m_First;
        SEntry* const m_Last;
        CDelegateEvent* m_Event; // null once the event is gone
        CRaise* const m_Outer;   // the raise of this event that this one runs inside, or null
        std::unique_ptr<std::vector<SEntry>> m_Orphans; // the entries of the event gone meanwhile
    };

    static auto IsLiveEntryOf(const void* key)
    {
        return [key](const SEntry& entry) { return entry.m_Key == key && !entry.m_Removed; };
    }
    typename std::vector<SEntry>::const_iterator FindAdded(const void* key) const
    {
        return std::find_if(m_Added.begin(), m_Added.end(),
                            [key](const SEntry& entry) { return entry.m_Key == key; });
    }
    // After the outermost raise: marked entries go, waiting ones join at the end.
    void ApplyChanges()
    {
        std::erase_if(m_Entries, [](const SEntry& entry) { return entry.m_Removed; });
        std::move(m_Added.begin(), m_Added.end(), std::back_inserter(m_Entries));
        m_Added.clear();
        m_Changed = false;
    }

    std::vector<SEntry> m_Entries;
    std::vector<SEntry> m_Added; // subscribed while a raise runs
    CRaise* m_Raise = nullptr;   // the innermost raise under way
    bool m_Changed = false;      // entries were marked removed or added while a raise ran
};

template <typename... Args> CDelegateEvent<Args...>::~CDelegateEvent()
{
    if (!m_Raise)
        return;
    for (SEntry& entry : m_Entries)
        entry.m_Removed = true;
    CRaise* outermost = m_Raise;
    for (CRaise* raise = m_Raise; raise; raise = raise->m_Outer)
    {
        raise->m_Event = nullptr;
        outermost = raise;
    }
    // Moving the list keeps its entries where the raises read them.
    outermost->m_Orphans = std::make_unique<std::vector<SEntry>>(std::move(m_Entries));
}

template <typename... Args> void CDelegateEvent<Args...>::Unsubscribe(const void* key)
{
    VX_ASSERT_MSG(key != nullptr, u"_key != nullptr");
    if (const auto added = FindAdded(key); added != m_Added.end())
    {
        m_Added.erase(added);
        return;
    }
    const auto found = std::find_if(m_Entries.begin(), m_Entries.end(), IsLiveEntryOf(key));
    if (found == m_Entries.end())
        return;
    if (!m_Raise)
    {
        m_Entries.erase(found);
        return;
    }
    found->m_Removed = true;
    m_Changed = true;
}

template <typename... Args> size_t CDelegateEvent<Args...>::GetCount() const
{
    const auto live = std::count_if(m_Entries.begin(), m_Entries.end(),
                                    [](const SEntry& entry) { return !entry.m_Removed; });
    return static_cast<size_t>(live) + m_Added.size();
}

} // namespace game
