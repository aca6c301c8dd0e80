/*
 * Loads settings from XML text, either from a file mapped directly by the file manager or through
 * the file providers. Both ways log the attempt, parse the bytes and release them whatever the
 * parser returned.
 */
#include "vx/fs/SettingsXml.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/FileManager.h"
#include "vx/fs/ReleaseFileData.h"

namespace vx::fs
{

using core::CSettings;

bool LoadSettingsXmlFile(CSettings& settings, const CPathString& path)
{
    CSettings::LogLoading(path);
    CFileManager& files = CFileManager::Instance();
    CFileData data;
    if (!files.MapFile(path, data))
        return CSettings::LoadFailed(path);
    const bool loaded = settings.LoadXmlText(reinterpret_cast<const char*>(data.data), data.size, path);
    // The parser reads from the mapping, so it may be undone only now.
    files.UnmapFile(data);
    return loaded;
}

bool LoadSettingsXml(CSettings& settings, const CPathString& path)
{
    return LoadSettingsXml(settings, path, CFileAccessProviders::Instance());
}

bool LoadSettingsXml(CSettings& settings, const CPathString& path, const CFileAccessProviders& providers)
{
    CSettings::LogLoading(path);
    CFileData data;
    if (!providers.ReadFile(path, data))
        return CSettings::LoadFailed(path);
    const bool loaded = settings.LoadXmlText(reinterpret_cast<const char*>(data.data), data.size, path);
    // A provider may deliver data of different kinds, hence the release by kind.
    ReleaseFileData(&data);
    return loaded;
}

} // namespace vx::fs
