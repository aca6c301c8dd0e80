#pragma once

#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::fs
{
class CFileAccessProviders;
}

namespace vx::core
{
class CSettings;
}

namespace vx::sound
{

// The sound groups beyond the built-in ones, from a file of "sound_group" elements (the group's name in
// "id", its number in "numeric_id", kept in 8 bits) under "CustomSoundGroups". A missing or damaged file is
// logged where it is read and defines no groups; a number that does not read leaves its group out.
class CCustomSoundGroups
{
public:
    static constexpr const char16_t* FileName = u"properties/custom_sound_groups.xml";

    // The process's groups: FileName read through the file-access providers on first use, unless a file was
    // chosen before.
    static const CCustomSoundGroups& Instance();
    // Makes the groups of this file, read directly, the process's (tools). False when it can not be read.
    static bool UseFile(const CPathString& path);

    // Reads the file through the providers.
    CCustomSoundGroups(const CPathString& path, const fs::CFileAccessProviders& providers);

    // The number of the first group of this name.
    std::optional<uint8_t> FindNumber(std::string_view name) const;
    // The name of the first group whose number is written as the decimal text of `number`.
    std::optional<IdString> FindName(uint8_t number) const;

private:
    struct SGroup
    {
        std::string name;
        std::string numberText;
        uint8_t number;
    };

    explicit CCustomSoundGroups(const core::CSettings& tree);
    void TakeGroups(const core::CSettings& tree);

    std::vector<SGroup> m_Groups;
};

} // namespace vx::sound
