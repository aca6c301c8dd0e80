/*
 * Keeps additional sound groups read from an XML settings tree and answers lookups from name to
 * number and back. One process-wide instance is built by the first Instance() call or put in place
 * by UseFile(). Lookups walk the list in file order, so the first match wins among duplicates.
 */
#include "vx/sound/CustomSoundGroups.h"

#include "vx/core/Settings.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/SettingsXml.h"

namespace vx::sound
{
namespace
{

std::unique_ptr<CCustomSoundGroups>& ProcessGroups()
{
    static std::unique_ptr<CCustomSoundGroups> s_Groups;
    return s_Groups;
}

} // namespace

const CCustomSoundGroups& CCustomSoundGroups::Instance()
{
    std::unique_ptr<CCustomSoundGroups>& groups = ProcessGroups();
    if (!groups)
        groups = std::make_unique<CCustomSoundGroups>(CPathString(FileName), fs::CFileAccessProviders::Instance());
    return *groups;
}

bool CCustomSoundGroups::UseFile(const CPathString& path)
{
    core::CSettings tree;
    // The tree is loaded before the shared instance is touched, so a failed load leaves the
    // present groups in force.
    if (!fs::LoadSettingsXmlFile(tree, path))
        return false;
    // This destroys the old instance, so a reference taken earlier from Instance() must not be
    // used after it.
    ProcessGroups().reset(new CCustomSoundGroups(tree));
    return true;
}

CCustomSoundGroups::CCustomSoundGroups(const CPathString& path, const fs::CFileAccessProviders& providers)
{
    core::CSettings tree;
    if (fs::LoadSettingsXml(tree, path, providers))
        TakeGroups(tree);
}

CCustomSoundGroups::CCustomSoundGroups(const core::CSettings& tree)
{
    TakeGroups(tree);
}

void CCustomSoundGroups::TakeGroups(const core::CSettings& tree)
{
    const core::CSettingsGroup* top = tree.FindChild(IdString("CustomSoundGroups"), false);
    if (!top)
        return;
    const IdString idKey("id");
    const IdString numberKey("numeric_id");
    for (const core::CSettingsGroup::Ptr& child : top->Children())
    {
        if (child->Name().Text() != "sound_group")
            continue;
        // Read as an unsigned number and kept in 8 bits; an empty or absent number is 0.
        int32_t number = 0;
        // A number that is present but can not be read drops the whole entry.
        if (child->FindAttribute(numberKey) && !child->ReadInt(numberKey, number))
            continue;
        m_Groups.push_back({child->GetString(idKey), child->GetString(numberKey),
                            static_cast<uint8_t>(static_cast<uint32_t>(number))});
    }
}

std::optional<uint8_t> CCustomSoundGroups::FindNumber(std::string_view name) const
{
    for (const SGroup& group : m_Groups)
    {
        if (group.name == name)
            return group.number;
    }
    return std::nullopt;
}

std::optional<IdString> CCustomSoundGroups::FindName(uint8_t number) const
{
    // Compares the number as written in the file, not the stored 8 bits: an entry written "007" is
    // not found under 7.
    const std::string text = std::to_string(number);
    for (const SGroup& group : m_Groups)
    {
        if (group.numberText == text)
            return IdString(group.name.c_str());
    }
    return std::nullopt;
}

} // namespace vx::sound
