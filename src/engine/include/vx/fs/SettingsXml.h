#pragma once

#include "vx/core/Settings.h"
#include "vx/misc/PathString.h"

// Settings trees read from files: each loader reads the whole file and parses it with
// CSettings::LoadXmlText. Both log and answer false when the file cannot be read or parsed; groups built
// before a parse failure stay in the tree.
namespace vx::fs
{

class CFileAccessProviders;

// Maps the file through the file manager.
bool LoadSettingsXmlFile(core::CSettings& settings, const CPathString& path);
// Reads the file through the file-access providers: a relative path is looked for in the common data folder
// before the working directory.
bool LoadSettingsXml(core::CSettings& settings, const CPathString& path);
bool LoadSettingsXml(core::CSettings& settings, const CPathString& path,
                     const CFileAccessProviders& providers);

} // namespace vx::fs
