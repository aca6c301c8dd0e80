#pragma once

#include "vx/misc/PathString.h"

#include <string>
#include <string_view>

namespace game
{

// The text last written to a player's file, so that saving the same text again can be skipped: the
// settings are saved on many occasions (every finished dialogue, every settings change, the exit) and most
// of them change nothing. Each skipped write saves a sync to the disk.
class CLastSave
{
public:
    // Writes the text atomically unless it is the one last written to the same path and that file still
    // exists. False, after the writer's log line under the category, when the write failed; the text is
    // then written again at the next save.
    bool Save(const vx::CPathString& path, std::string text, const char* logCategory);

private:
    vx::CPathString m_Path;
    std::string m_Text;
};

} // namespace game
