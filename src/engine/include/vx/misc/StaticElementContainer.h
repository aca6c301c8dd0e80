#pragma once

#include "vx/misc/Log.h"

#include <list>

namespace vx::misc
{

// A pool of records of one type: a free list and a used list. Running dry is not a failure: it logs a
// warning and adds one record. Records keep their addresses and are not reset when given back.
template <typename T> class StaticElementContainer
{
public:
    StaticElementContainer(size_t count, const char* typeName) : m_Free(count), m_TypeName(typeName) {}

    // Moves the first free record to the front of the used list.
    T* Take()
    {
        if (m_Free.empty())
        {
            CLog::Instance().Message("StaticElementContainer", LogWarning,
                                     "no free element for type \"%s\", consider resize "
                                     "StaticElementContainer for this type. Now creating element manually",
                                     m_TypeName);
            m_Free.emplace_back();
        }
        m_Used.splice(m_Used.begin(), m_Free, m_Free.begin());
        return &m_Used.front();
    }

    // A record that is not in use is ignored.
    void Give(T* record)
    {
        for (auto it = m_Used.begin(); it != m_Used.end(); ++it)
        {
            if (&*it == record)
            {
                m_Free.splice(m_Free.begin(), m_Used, it);
                return;
            }
        }
    }

    template <typename Predicate> T* FindUsed(Predicate predicate)
    {
        for (T& record : m_Used)
        {
            if (predicate(record))
                return &record;
        }
        return nullptr;
    }

    size_t UsedCount() const { return m_Used.size(); }

private:
    std::list<T> m_Free;
    std::list<T> m_Used;
    const char* m_TypeName;
};

} // namespace vx::misc
