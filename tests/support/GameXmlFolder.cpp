/*
 * Prepares the settings file and runtime folder, then makes their parent the working folder.
 */
#include "support/GameXmlFolder.h"

#include <cstdlib>
#include <fstream>

namespace vx::test
{

CGameXmlFolder::CGameXmlFolder(const std::string& settingsAttributes)
{
    // The attributes are inserted as they are, so the caller must pass well-formed, escaped XML.
    std::ofstream(m_Folder.Path() / "game.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings " << settingsAttributes << "/>\n";
    const std::filesystem::path runtime = m_Folder.Path() / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    m_Current.emplace(m_Folder.Path());
}

} // namespace vx::test
