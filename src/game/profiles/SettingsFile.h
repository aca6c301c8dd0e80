#pragma once

#include "profiles/LastSave.h"

#include "vx/core/Settings.h"
#include "vx/misc/PathString.h"

#include <string>
#include <utility>
#include <vector>

namespace game
{

// What reading a settings file of the player's found.
enum ESettingsFile
{
    SettingsFileLoaded,
    SettingsFileMissing, // logged as information: every first start has none
    SettingsFileFailed,  // present but unreadable; the reader logged it
};

// Reads an XML file of the user data folder into a settings tree.
ESettingsFile LoadSettingsFile(const vx::CPathString& path, vx::core::CSettings& settings);

using SettingsAttributes = std::vector<std::pair<const char*, std::string>>;

// Writes the declaration and one element whose attributes are the (name, value) pairs in order, unless
// that is the text last written to the path; logs under "xmlwriter" when the write fails.
bool SaveSettingsFile(const vx::CPathString& path, const char* element, const SettingsAttributes& attributes,
                      CLastSave& last);

// The first element of a loaded document, or the empty group.
const vx::core::CSettingsGroup& FirstElement(const vx::core::CSettings& settings);

} // namespace game
