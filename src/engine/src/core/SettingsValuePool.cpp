#include "vx/core/SettingsValuePool.h"

#include "vx/misc/Log.h"

namespace vx::core
{
namespace
{
constexpr uint64_t s_CollectAbove = 4096;
constexpr uint64_t s_UnreferencedPercent = 10;
} // namespace

CSettingsValuePool& CSettingsValuePool::Instance()
{
    static auto* s_Pool = new CSettingsValuePool();
    return *s_Pool;
}

CSettingsValuePool::Entry* CSettingsValuePool::Intern(std::string_view text)
{
    TextMap& map = m_Maps[MapIndex(text.size())];
    auto found = map.find(text);
    if (found == map.end())
    {
        found = map.emplace(std::string(text), SCount()).first;
        m_Total += text.size() + 1;
        AwaitCollection(&*found);
    }
    return &*found;
}

void CSettingsValuePool::AddRef(Entry* entry)
{
    if (entry->second.references++ == 0)
        m_Referenced += entry->first.size() + 1;
}

void CSettingsValuePool::Release(Entry* entry)
{
    if (--entry->second.references == 0)
    {
        m_Referenced -= entry->first.size() + 1;
        AwaitCollection(entry);
    }
    if (m_Total > s_CollectAbove && (m_Total - m_Referenced) * 100 / m_Total > s_UnreferencedPercent)
        Collect();
}

void CSettingsValuePool::AwaitCollection(Entry* entry)
{
    if (entry->second.awaitsCollection)
        return;
    entry->second.awaitsCollection = true;
    m_Unreferenced.push_back(entry);
}

void CSettingsValuePool::Collect()
{
    misc::CLog& log = misc::CLog::Instance();
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                static_cast<unsigned>(m_Total));
    for (Entry* entry : m_Unreferenced)
    {
        entry->second.awaitsCollection = false;
        if (entry->second.references != 0)
            continue;
        m_Total -= entry->first.size() + 1;
        TextMap& map = m_Maps[MapIndex(entry->first.size())];
        map.erase(map.find(entry->first)); // by position: the key lives in the node being erased
    }
    m_Unreferenced.clear();
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                static_cast<unsigned>(m_Total));
}

bool CSettingsValuePool::Contains(std::string_view text) const
{
    const TextMap& map = m_Maps[MapIndex(text.size())];
    return map.find(text) != map.end();
}

} // namespace vx::core
