/*
 * Loads the application's identity from its game XML and prepares its data folders. Load reads the
 * settings first, because the folder paths are built from company and product, then makes the user
 * and common folders. Last, LoadOverride may replace the settings with a file from the common
 * folder. If that folder fails the ownership and permission checks, m_CommonDataFolder is left
 * empty and the override step does nothing.
 */
#include "vx/fs/ApplicationInfo.h"

#include "vx/fs/FileManager.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/CrashHandler.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vx::fs
{
namespace
{

constexpr const char* kLogCategory = "core";

// The common data folder overrides configuration and packs, so only an administrator or the user
// themselves may have put its contents there: the folder and its company folder must exist, belong to
// root or this user, and not be writable by the group or others.
bool IsTrustedFolder(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const bool owned = info.st_uid == 0 || info.st_uid == ::geteuid();
    return owned && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ParentFolder(const std::string& path)
{
    // Trailing slashes are skipped first. Examples: "/data/acme/game/" gives "/data/acme", "/game"
    // gives "/", and "game" gives ".".
    const std::size_t end = path.find_last_not_of('/');
    const std::size_t slash = end == std::string::npos ? std::string::npos : path.find_last_of('/', end);
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

CPathString MakeDataFolder(const CPathString& base, const std::u16string& company,
                           const std::u16string& product)
{
    const CPathString folder = base.Join(company).Join(product);
    CFileManager& files = CFileManager::Instance();
    if (!files.isPathExists(folder))
        files.CreateDirectoryTree(folder);
    // The path is returned even if creating it failed; for the common folder, IsTrustedFolder then
    // finds it missing.
    return folder;
}

CApplicationInfo* s_Replacement = nullptr;

} // namespace

CApplicationInfo& CApplicationInfo::Instance()
{
    // Tested first, so a replacement set before the first call keeps the built-in instance from
    // loading any file.
    if (s_Replacement)
        return *s_Replacement;
    static CApplicationInfo* s_Info = []
    {
        CFileManager& files = CFileManager::Instance();
        SSources sources;
        sources.appDataBase = files.GetAppDataDir();
        sources.commonAppDataBase = files.GetCommonAppDataDir();
        auto* info = new CApplicationInfo(sources);
        info->Load();
        return info;
    }();
    return *s_Info;
}

CApplicationInfo* CApplicationInfo::ReplaceInstance(CApplicationInfo* info)
{
    std::swap(info, s_Replacement);
    return info;
}

CApplicationInfo::CApplicationInfo(SSources sources)
    : m_Sources(std::move(sources)), m_Settings(std::make_unique<core::CSettings>())
{
}

bool CApplicationInfo::Load()
{
    if (!LoadSettingsXmlFile(*m_Settings, m_Sources.gameXml))
        return false;
    ReadSettings();
    MakeUserDataFolder();
    MakeCommonDataFolder();
    return LoadOverride();
}

bool CApplicationInfo::LoadOverride()
{
    if (m_CommonDataFolder.IsEmpty())
        return true;
    CFileManager& files = CFileManager::Instance();
    CPathString path = m_CommonDataFolder.Join(u"win.game.xml");
    // Only one override is loaded: game.xml counts only when win.game.xml is absent. Having
    // neither is a success.
    if (!files.isPathExists(path))
        path = m_CommonDataFolder.Join(u"game.xml");
    if (!files.isPathExists(path))
        return true;

    VX_LOG(kLogCategory, misc::LogInfo, "Loading additional game.xml from '%s'",
           misc::ToUtf8(path.Text()).c_str());
    // Parsed into a separate object, so a file that fails to load leaves the current settings as
    // they were.
    auto replacement = std::make_unique<core::CSettings>();
    if (!LoadSettingsXmlFile(*replacement, path))
        return false;
    // The folders stay where they were made, even when company or product change here.
    m_Settings = std::move(replacement);
    // The settings tree is replaced whole, but ReadInt and ReadWString leave a member alone when
    // its attribute is missing. Fields absent from the override keep the values of the first file.
    ReadSettings();
    return true;
}

bool CApplicationInfo::MergeSettingsText(std::string_view text, const CPathString& name)
{
    // Loads into the current settings and does not call ReadSettings, so members such as m_Version
    // keep their values.
    return m_Settings->LoadXmlText(text.data(), text.size(), name);
}

void CApplicationInfo::ReadSettings()
{
    const core::CSettingsGroup* found = m_Settings->FindChild(IdString("settings"), false);
    // Without a "settings" element the reads go to an empty group and change no member.
    const core::CSettingsGroup& settings = found != nullptr ? *found : core::g_EmptySettingsGroup;
    settings.ReadInt(IdString("debug"), m_Debug);
    settings.ReadWString(IdString("company"), m_Company);
    settings.ReadWString(IdString("product"), m_Product);
    settings.ReadWString(IdString("window_title"), m_WindowTitle);
    settings.ReadInt(IdString("version"), m_Version);
    settings.ReadWString(IdString("full_version"), m_FullVersion);
}

void CApplicationInfo::MakeUserDataFolder()
{
    m_UserDataFolder = MakeDataFolder(m_Sources.appDataBase, m_Company, m_Product);
    misc::SetCrashDumpFolder(misc::ToUtf8(m_UserDataFolder.Text()).c_str());
}

void CApplicationInfo::MakeCommonDataFolder()
{
    const CPathString folder = MakeDataFolder(m_Sources.commonAppDataBase, m_Company, m_Product);
    const std::string path = misc::ToUtf8(folder.Text());
    // The parent is checked too, because whoever can write there could swap the folder itself.
    if (IsTrustedFolder(path) && IsTrustedFolder(ParentFolder(path)))
    {
        m_CommonDataFolder = folder;
        return;
    }
    VX_LOG(
        kLogCategory, misc::LogWarning,
        "common data folder '%s' is ignored: it is missing, or it or its company folder is not owned by root "
        "or this user, or others can write to it",
        path.c_str());
    m_CommonDataFolder = CPathString();
}

IdString CApplicationInfo::GetDefaultResourceProfile() const
{
    const core::CSettingsGroup* profiles = m_Settings->FindChild(IdString("resources_profiles"), true);
    return profiles != nullptr ? profiles->GetAttributeId(IdString("default")) : IdString();
}

} // namespace vx::fs
