#pragma once

#include "vx/core/Settings.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx::fs
{

// What the game knows about itself before anything else starts: "game.xml" beside the executable (or its
// override in the common data folder), company, product, versions, debug level and the two data folders.
class CApplicationInfo
{
public:
    // Where the information comes from. Instance takes the file manager's folders.
    struct SSources
    {
        CPathString gameXml = CPathString(u"game.xml"); // relative: against the working directory
        CPathString appDataBase;                        // the user data folder goes below it
        CPathString commonAppDataBase;                  // the common data folder goes below it
    };

    // The process-wide information, loaded on first use, never destroyed; or the one a test put in its place.
    static CApplicationInfo& Instance();
    // Puts an information in the place of the process's one (null gives it back); answers the one it
    // replaced.
    static CApplicationInfo* ReplaceInstance(CApplicationInfo* info);

    explicit CApplicationInfo(SSources sources);

    // Reads "game.xml", makes the data folders, then applies "win.game.xml" (or "game.xml") of the
    // common data folder. False when a file could not be loaded; the fields keep what was read before.
    bool Load();
    // Parses a further document into the settings tree, where its root element becomes one more top group
    // (the game's configuration files). Logs and answers false when it cannot be parsed; the fields keep
    // their values.
    bool MergeSettingsText(std::string_view text, const CPathString& name);
    // Takes every present key of the "settings" group into the fields.
    void ReadSettings();
    // Makes "<base>/<company>/<product>" and points crash dumps at it.
    void MakeUserDataFolder();
    // Makes the common data folder; it stays empty unless it can be trusted (see IsTrustedFolder).
    void MakeCommonDataFolder();

    // Attribute "default" of the first "resources_profiles" group, depth first; empty when absent.
    IdString GetDefaultResourceProfile() const;

    const core::CSettings& GetSettings() const { return *m_Settings; }
    const std::u16string& GetCompany() const { return m_Company; }
    const std::u16string& GetProduct() const { return m_Product; }
    int32_t GetVersion() const { return m_Version; }
    const std::u16string& GetFullVersion() const { return m_FullVersion; }
    const std::u16string& GetWindowTitle() const { return m_WindowTitle; }
    int32_t GetDebug() const { return m_Debug; }
    const CPathString& GetUserDataFolder() const { return m_UserDataFolder; }
    // Empty when the folder is missing or others could write to it.
    const CPathString& GetCommonDataFolder() const { return m_CommonDataFolder; }

private:
    // Steps after the folders: the override file of the common data folder, when there is one.
    bool LoadOverride();

    SSources m_Sources;
    std::unique_ptr<core::CSettings> m_Settings;
    std::u16string m_Company = u"Kestrova Pellwick";
    std::u16string m_Product;
    int32_t m_Version = 0;
    std::u16string m_FullVersion;
    std::u16string m_WindowTitle;
    int32_t m_Debug = 0;
    CPathString m_UserDataFolder;
    CPathString m_CommonDataFolder;
};

} // namespace vx::fs
