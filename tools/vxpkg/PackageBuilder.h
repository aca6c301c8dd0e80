#pragma once

#include "PackageWriter.h"
#include "vx/misc/String.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vx::tools
{

// Builds a ".pkg" from a manifest:
//   <package id="..."> <profile name="..." root="dir/"/> <alias name="..." profile="..."/> assets...
//   </package>
// Each asset element is named by its type ("Strings_2" for "Strings.2") and read by that type's
// descriptor class. Sources are looked up in the manifest's folder, then in the source root when one is
// set, a profile's root first in each; a name found in both folders is refused. The first profile is the
// fallback record. Any refusal names the element and id; the output is deterministic and written to
// "<out>.tmp" and renamed into place.
class CPackageBuilder
{
public:
    bool Build(const std::filesystem::path& manifest, const std::filesystem::path& out);
    // The package content a manifest describes; false with GetError on a refusal.
    bool Describe(const std::filesystem::path& manifest, SPackageContent& content);

    // A second folder of sources, such as generated files in a build tree.
    void SetSourceRoot(std::filesystem::path root) { m_SourceRoot = std::move(root); }
    // The custom sound groups the game reads: sound types must name one of them or a built-in group, and
    // pack as its number. False with GetError when the file can not be read.
    bool UseSoundGroups(const std::filesystem::path& file);
    // The manifest and every source file the last Describe read, each once, in reading order.
    const std::vector<std::filesystem::path>& GetFilesRead() const { return m_FilesRead; }

    const std::string& GetError() const { return m_Error; }
    const std::vector<std::string>& GetWarnings() const { return m_Warnings; }

    // Indices in an order where each asset follows the assets it names (names outside ids are warned
    // about and ignored); otherwise manifest order. False with an error on a cycle.
    bool OrderAssets(const std::vector<IdString>& ids, const std::vector<std::vector<IdString>>& lookups,
                     std::vector<size_t>& order);

private:
    bool Fail(std::string error);
    // Reads the source `name` for a profile whose root is `profileRoot`; false when it is missing or
    // found in both folders (then m_SourceProblem says so).
    bool ReadSource(const std::filesystem::path& base, const std::string& profileRoot,
                    const std::string& name, std::vector<uint8_t>& bytes);

    std::filesystem::path m_SourceRoot;
    std::filesystem::path m_SoundGroups; // empty: types are not checked
    std::vector<std::filesystem::path> m_FilesRead;
    std::string m_SourceProblem;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

} // namespace vx::tools
