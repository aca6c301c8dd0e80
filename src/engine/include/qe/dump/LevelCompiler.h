#pragma once

#include "qe/dump/DumpCompiler.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <vector>

namespace vx::fs
{
class CFileAccessProviders;
}

namespace qe
{

// Compiles a level's XML sources into its level section: "level.xml" names the scenes, and each scene's
// objects lie in "<scene id>.xml" beside it, read through the file-access providers. The sources are
// refused, reporting the first fault, for a text too long for its image, an element that is no object kind,
// a scene file without its scene, a piece too big for the writer's stage, or a number that does not convert.
class CLevelCompiler : private CDumpCompiler
{
public:
    // Without a report, refusals are logged (category "qe", level 3) as "<file>: <element>: <text>".
    explicit CLevelCompiler(const vx::fs::CFileAccessProviders& providers, LevelIssueReport report = nullptr);

    // document: the parsed "level.xml" found at path. The section goes to out only on success.
    bool Compile(const vx::core::CSettingsGroup& document, const vx::CPathString& path, std::vector<uint8_t>& out);

    // The folder of a file path: up to and including its last '/' or '\'.
    static vx::CPathString FolderOf(const vx::CPathString& path);
    // The level element of a "level.xml" document; an empty group without one.
    static const vx::core::CSettingsGroup& LevelElement(const vx::core::CSettingsGroup& document);
    // The elements that name the level's scenes by their "id", in document order: the "scene" children of
    // "scenes" and every child of its "group" children.
    static std::vector<const vx::core::CSettingsGroup*> SceneElements(const vx::core::CSettingsGroup& level);
    // "<folder>/<scene id>.xml".
    static vx::CPathString SceneFilePath(const vx::CPathString& folder, std::string_view sceneId);

private:
    bool CompileSceneXml(const vx::CPathString& folder, const vx::core::CSettingsGroup& naming);
    bool CompileObjectXml(const vx::core::CSettingsGroup& element);
    // The head with its properties and label, as one piece.
    bool CompileObjectProperties(const vx::core::CSettingsGroup& element, uint32_t type);
    bool CompileTypeData(const vx::core::CSettingsGroup& element, uint32_t type);
    bool CompileVisual(const vx::core::CSettingsGroup& element, uint32_t type);
    bool CompileArea(const vx::core::CSettingsGroup& element);
    bool CompileGroup(const vx::core::CSettingsGroup& element);

    bool WritePackages(const vx::core::CSettingsGroup& element, uint8_t* out);
    bool ReadDecimal(const vx::core::CSettingsGroup& element, const vx::IdString& key, int32_t& value);
    bool ReadAngle(const vx::core::CSettingsGroup& element, float& value);
    // The "%f %f" pair of the key into out; a number that is not finite refuses the element.
    bool WriteVector(const vx::core::CSettingsGroup& element, const vx::IdString& key, uint8_t* out);

    const vx::fs::CFileAccessProviders& m_Providers;
};

} // namespace qe
