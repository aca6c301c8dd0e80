/*
 * Ties one pool reference to an object's lifetime: construction interns the text, copying adds a
 * reference, moving hands it over and destruction releases it.
 */
#pragma once

#include "vx/core/SettingsValuePool.h"

#include <string>
#include <string_view>
#include <utility>

namespace vx::core
{

// A counted reference to a pooled value text; copies share the text, the last release may collect it.
class CSettingsRefCountedConstString
{
public:
    // Intern already counts this reference, so no AddRef follows.
    explicit CSettingsRefCountedConstString(std::string_view text,
                                            CSettingsValuePool& pool = CSettingsValuePool::Instance())
        : m_Pool(&pool), m_Entry(pool.Intern(text))
    {
    }
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
        : m_Pool(other.m_Pool), m_Entry(other.m_Entry)
    {
        m_Pool->AddRef(m_Entry);
    }
    // The count stays as it is; the source is left with a null entry, which its destructor skips.
    CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept
        : m_Pool(other.m_Pool), m_Entry(std::exchange(other.m_Entry, nullptr))
    {
    }
    // The by-value parameter carries the old entry away and releases it with its own pool.
    CSettingsRefCountedConstString& operator=(CSettingsRefCountedConstString other) noexcept
    {
        std::swap(m_Pool, other.m_Pool);
        std::swap(m_Entry, other.m_Entry);
        return *this;
    }
    ~CSettingsRefCountedConstString()
    {
        if (m_Entry)
            m_Pool->Release(m_Entry);
    }

    // Not for a moved-from object, whose entry is null.
    const std::string& Text() const { return m_Entry->text; }

private:
    CSettingsValuePool* m_Pool;
    CSettingsValuePool::SEntry* m_Entry;
};

} // namespace vx::core
