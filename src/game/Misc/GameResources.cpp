/*
 * Fetches game data by two routes. Named file resources come from the files factory as bytes,
 * which LoadSettingsFile parses into a tree; localized images are looked up as files in the
 * language folder.
 */
#include "Misc/GameResources.h"

#include "Misc/GameSettings.h"

#include "vx/core/Settings.h"
#include "vx/fs/FileManager.h"
#include "vx/graphics/ImageTexture.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/FileRecord.h"
#include "vx/res/ResultCodes.h"
#include "vx/res/factories/FilesFactory.h"

namespace game
{

vx::fs::CFileData GetFileResource(const vx::IdString& name)
{
    vx::res::CFileRecord record;
    // A files factory that does not exist counts as a missing resource.
    if (!g_FilesFactory || g_FilesFactory->GetFileData(name, record) != vx::res::ResOk)
    {
        VX_LOG("game", vx::misc::LogWarning, "File resource '%s' is missing", name.CStr());
        return {};
    }
    return record.data;
}

std::shared_ptr<vx::core::CSettings> LoadSettingsFile(const vx::IdString& name)
{
    auto settings = std::make_shared<vx::core::CSettings>();
    const vx::fs::CFileData data = GetFileResource(name);
    // Null data skips the parser and leaves the new tree empty; after a failed parse a second,
    // fresh tree is returned. The caller gets a tree in each case, not null.
    if (data.data && !settings->LoadXmlText(reinterpret_cast<const char*>(data.data), data.size,
                                            vx::CPathString(vx::misc::Utf8ToWide(name.Text()))))
        return std::make_shared<vx::core::CSettings>(); // no half-read tree
    return settings;
}

std::shared_ptr<vx::graphics::CTexture> LoadLocalizedImage(const std::u16string& name)
{
    const vx::CPathString path = GetLanguageFolder().Join(u"images").Join(name + u".png");
    // A missing file gives null without a warning, so the caller has to test the result.
    if (!vx::fs::CFileManager::Instance().isPathExists(path))
        return nullptr;
    return vx::graphics::LoadTexture(path);
}

} // namespace game
