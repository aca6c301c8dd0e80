/*
 * Builds level and scene XML and stores it in a temporary folder that serves as the providers'
 * working folder. The two free functions make the text, WriteLevel places it under levels/, and
 * the path it returns is relative to that folder. Strings go into the XML unescaped, so object and
 * script arguments can be markup, and other values must already be valid XML.
 */
#include "support/LevelSources.h"

#include <fstream>

namespace vx::test
{

CLevelSources::CLevelSources()
{
    fs::CFileAccessProviders::SRoots roots;
    roots.workingDir = CPathString(m_Temp.Path().u16string() + u"/");
    m_Providers = std::make_unique<fs::CFileAccessProviders>(roots, m_Packs);
}

void CLevelSources::Write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = m_Temp.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // method returns. Binary mode keeps newlines unchanged.
    std::ofstream(path, std::ios::binary) << text;
}

std::string CLevelSources::WriteLevel(const std::string& folder, const std::string& levelXml,
                                      const std::vector<std::pair<std::string, std::string>>& sceneFiles) const
{
    const std::string base = "levels/" + folder + "/";
    Write(base + "level.xml", levelXml);
    for (const auto& [id, text] : sceneFiles)
        Write(base + id + ".xml", text);
    return base + "level.xml";
}

std::string LevelXml(const std::string& id, const std::string& packages, const std::vector<std::string>& scenes)
{
    std::string text = "<?xml version=\"1.0\"?>\n<level id=\"" + id + "\" packages=\"" + packages + "\">\n<scenes>\n";
    for (const std::string& scene : scenes)
        text += "  <scene id=\"" + scene + "\"/>\n";
    return text + "</scenes>\n</level>\n";
}

std::string SceneXml(const std::string& id, const std::string& attributes, const std::string& objects,
                     const std::string& scripts)
{
    // Empty scripts leave out the whole element rather than writing an empty one.
    const std::string scriptsElement = scripts.empty() ? "" : "<scripts>\n" + scripts + "\n</scripts>\n";
    return "<?xml version=\"1.0\"?>\n<scene id=\"" + id + "\" " + attributes + ">\n<objects>\n" + objects +
           "\n</objects>\n" + scriptsElement + "</scene>\n";
}

} // namespace vx::test
