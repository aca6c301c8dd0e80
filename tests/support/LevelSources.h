#pragma once

#include "support/TempDir.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx::test
{

// A level's XML sources in a temporary folder, which is the working folder of file-access providers of
// their own: paths below it are given relative ("levels/sample/level.xml").
class CLevelSources
{
public:
    CLevelSources();

    void Write(const std::string& relative, const std::string& text) const;
    // "levels/<folder>/level.xml" holding the level text, and "<scene id>.xml" beside it for each scene;
    // answers the level file's relative path.
    std::string WriteLevel(const std::string& folder, const std::string& levelXml,
                           const std::vector<std::pair<std::string, std::string>>& sceneFiles) const;

    const std::filesystem::path& Root() const { return m_Temp.Path(); }
    const fs::CFileAccessProviders& Providers() const { return *m_Providers; }

private:
    CTempDir m_Temp;
    fs::CGamePackManager m_Packs;
    std::unique_ptr<fs::CFileAccessProviders> m_Providers;
};

// A "level.xml" naming each scene by a "scene" element.
std::string LevelXml(const std::string& id, const std::string& packages, const std::vector<std::string>& scenes);
// A scene file: the scene element with the attributes given (besides its id), the objects' elements and the
// script's blocks.
std::string SceneXml(const std::string& id, const std::string& attributes, const std::string& objects,
                     const std::string& scripts = "");

} // namespace vx::test
