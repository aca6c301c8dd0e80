#pragma once

#include "support/ScopedWorkingDirectory.h"
#include "support/TempDir.h"

#include <optional>
#include <string>

namespace vx::test
{

// A working folder whose "game.xml" holds one "settings" element with the given attributes, and a private
// runtime folder, both in use while the object lives. The application information reads that "game.xml"
// only when nothing in the process has read it before.
class CGameXmlFolder
{
public:
    explicit CGameXmlFolder(const std::string& settingsAttributes);

private:
    CTempDir m_Folder;
    std::optional<CScopedWorkingDirectory> m_Current; // entered once the files are written
};

} // namespace vx::test
