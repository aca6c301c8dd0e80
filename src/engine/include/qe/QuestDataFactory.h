#pragma once

#include "vx/misc/Assert.h"
#include "vx/misc/String.h"

#include <map>
#include <memory>
#include <string_view>

namespace vx::core
{
class CTimeSystem;
}

namespace vx::fs
{
class CFileAccessProviders;
}

namespace qe
{

class CLevel;
class CLevelData;
class CSavableState;

// Finds every level under "levels" at start-up, keeps its data by level id and creates playable levels from
// it. Prebuilt dumps ("_b_*.xml" directly in "levels") win: when there is one, the XML sources
// ("level.xml" in the folders below) are not read.
class CQuestDataFactory
{
public:
    explicit CQuestDataFactory(const vx::fs::CFileAccessProviders& providers,
                               vx::core::CTimeSystem& timeSystem);
    // Over the process's providers and time system.
    CQuestDataFactory();
    ~CQuestDataFactory();
    CQuestDataFactory(const CQuestDataFactory&) = delete;
    CQuestDataFactory& operator=(const CQuestDataFactory&) = delete;

    // Does nothing once levels are known.
    void LoadLevels();
    // A new level of the id for the owner; null when no level has the id. The caller owns it.
    std::unique_ptr<CLevel> CreateLevel(std::string_view levelId, CSavableState* owner) const;
    // Frees every level's data.
    void Clear();

    size_t GetLevelCount() const { return m_Levels.size(); }
    const CLevelData* FindLevelData(const vx::IdString& levelId) const;

private:
    const vx::fs::CFileAccessProviders& m_Providers;
    vx::core::CTimeSystem& m_TimeSystem;
    std::map<vx::IdString, std::unique_ptr<CLevelData>, vx::StringLess> m_Levels;
};

} // namespace qe

// Set by the application while it runs.
extern qe::CQuestDataFactory* g_QuestDataFactory;

namespace qe
{
inline CQuestDataFactory* GetQuestDataFactory()
{
    VX_ASSERT(g_QuestDataFactory != 0);
    return g_QuestDataFactory;
}
} // namespace qe
