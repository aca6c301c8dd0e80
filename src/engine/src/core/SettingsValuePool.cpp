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
    TextMap& map = MapFor(text.size());
    auto found = map.find(text);
    if (found == map.end())
    {
        found = map.emplace(std::string(text), 0).first;
        m_Total += text.size() + 1;
    }
    return &*found;
}

void CSettingsValuePool::AddRef(Entry* entry)
{
    if (entry->second++ == 0)
        m_Referenced += entry->first.size() + 1;
}

void CSettingsValuePool::Release(Entry* entry)
{
    if (--entry->second == 0)
        m_Referenced -= entry->first.size() + 1;
    if (m_Total > s_CollectAbove && (m_Total - m_Referenced) * 100 / m_Total > s_UnreferencedPercent)
        Collect();
}

void CSettingsValuePool::Collect()
{
    misc::CLog& log = misc::CLog::Instance();
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                static_cast<unsigned>(m_Total));
    for (TextMap& map : m_Maps)
    {
        for (auto it = map.begin(); it != map.end();)
        {
            if (it->second == 0)
            {
                m_Total -= it->first.size() + 1;
                it = map.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    log.Message("core", misc::LogDetail, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                static_cast<unsigned>(m_Total));
}

bool CSettingsValuePool::Contains(std::string_view text) const
{
    const TextMap& map = m_Maps[text.size() < s_ShortMaps ? text.size() : s_ShortMaps];
    return map.find(text) != map.end();
}

} // namespace vx::core
