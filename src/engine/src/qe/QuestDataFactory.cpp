/*
 * Finds the level files, keeps the loaded data of each under its level id and creates levels from
 * it on request. LoadLevels has to run before CreateLevel, which returns null for an id it does
 * not know. Clear drops the data and lets LoadLevels search again.
 */
#include "qe/QuestDataFactory.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/QuestNames.h"
#include "qe/dump/LevelCompiler.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/FileEntry.h"
#include "vx/misc/Log.h"

#include <vector>

qe::CQuestDataFactory* g_QuestDataFactory = nullptr;

namespace qe
{

CQuestDataFactory::CQuestDataFactory(const vx::fs::CFileAccessProviders& providers,
                                     vx::core::CTimeSystem& timeSystem)
    : m_Providers(providers), m_TimeSystem(timeSystem)
{
}

CQuestDataFactory::CQuestDataFactory()
    : CQuestDataFactory(vx::fs::CFileAccessProviders::Instance(), vx::core::CTimeSystem::Instance())
{
}

CQuestDataFactory::~CQuestDataFactory() = default;

void CQuestDataFactory::LoadLevels()
{
    // Repeated calls cost nothing once a level is loaded; if none was, the search is made again.
    if (!m_Levels.empty())
        return;
    const vx::CPathString folder(LevelsFolder);
    std::vector<vx::fs::CFileEntry> files;
    m_Providers.FindFiles(files, folder, vx::CPathString(PrebuiltLevelMask), false);
    // Level sources are looked for only when there is no prebuilt level at all, so the two kinds
    // are not mixed.
    if (files.empty())
        m_Providers.FindFiles(files, folder, vx::CPathString(LevelSourceName), true);
    if (files.empty())
    {
        VX_LOG(QeLog, vx::misc::LogError, "Can not find any level");
        return;
    }
    for (const vx::fs::CFileEntry& file : files)
    {
        auto data = std::make_unique<CLevelData>(m_Providers, m_TimeSystem);
        if (!data->Load(file.path))
        {
            VX_LOG(QeLog, vx::misc::LogError, "Can not load level from '%s'", PathText(file.path).c_str());
            // A file that fails is skipped, and the remaining levels still load.
            continue;
        }
        // The id comes from the loaded record and not from the file name, so it is known only
        // after Load.
        const vx::IdString id = data->GetLevelId();
        if (m_Levels.count(id))
            VX_LOG(QeLog, vx::misc::LogError, "Level '%s' is not unique", id.CStr());
        m_Levels[id] = std::move(data); // a later file of the same id replaces, and frees, the earlier one
    }
}

std::unique_ptr<CLevel> CQuestDataFactory::CreateLevel(std::string_view levelId, CSavableState* owner) const
{
    const CLevelData* data = FindLevelData(vx::IdString(levelId));
    return data ? data->CreateLevel(owner) : nullptr;
}

void CQuestDataFactory::Clear()
{
    m_Levels.clear();
}

const CLevelData* CQuestDataFactory::FindLevelData(const vx::IdString& levelId) const
{
    const auto found = m_Levels.find(levelId);
    return found == m_Levels.end() ? nullptr : found->second.get();
}

} // namespace qe
