#pragma once

#include "vx/misc/PathString.h"
#include "vx/res/ExtStringsSource.h"
#include "vx/res/PackedStringTable.h"
#include "vx/res/StringTable.h"

#include <cstdint>
#include <memory>

namespace game
{

// The strings of the chosen language from a file beside the game, asked before the packages' tables:
// every id the file has replaces the packages' string of that id.
class CStringsProxy final : public vx::res::IExtStringsSource
{
public:
    // The file "!langs/<language>/properties/strings.xml" of the working folder, the language from the
    // "settings" group of "game.xml". Null when there is no such file, and after a warning when it cannot
    // be read, is not a string table or holds no string.
    static std::shared_ptr<CStringsProxy> Create();
    static std::shared_ptr<CStringsProxy> Create(const vx::CPathString& path);

    // Null when the file has no string of the id.
    const char16_t* GetString(int32_t id) override;

private:
    CStringsProxy() = default;

    vx::res::CStringTable m_Table;
    vx::res::CPackedStringTable m_Strings; // over m_Table's block
};

} // namespace game
