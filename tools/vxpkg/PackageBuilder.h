#pragma once

#include "PackageWriter.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::tools
{

// Builds a ".pkg" from a manifest:
//   <package id="..."> <profile name="..." root="dir/"/> <alias name="..." profile="..."/> assets...
//   </package>
// Each asset element is named by its type ("Strings_2" for "Strings.2") and read by that type's
// descriptor class. Sources are relative to the manifest, a profile's root searched first; the first profile
// is the fallback record. Any refusal names the element and id; the output is deterministic and written to
// "<out>.tmp" and renamed into place.
class CPackageBuilder
{
public:
    bool Build(const std::filesystem::path& manifest, const std::filesystem::path& out);
    // The package content a manifest describes; false with GetError on a refusal.
    bool Describe(const std::filesystem::path& manifest, SPackageContent& content);

    const std::string& GetError() const { return m_Error; }
    const std::vector<std::string>& GetWarnings() const { return m_Warnings; }

    // Indices in an order where each asset follows the assets it names (names outside ids are warned
    // about and ignored); otherwise manifest order. False with an error on a cycle.
    bool OrderAssets(const std::vector<IdString>& ids, const std::vector<std::vector<IdString>>& lookups,
                     std::vector<size_t>& order);

private:
    bool Fail(std::string error);

    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

} // namespace vx::tools
