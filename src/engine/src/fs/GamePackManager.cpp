/*
 * Finds pack files through the other file providers, opens them and keeps them by id, then answers
 * file lookups and listings from their entries. Until Init has run there are no packs to search.
 * Lookups rewrite the caller's path to forward slashes before they compare it with entry names.
 * RegisterPackages maps a pack and hands its packages to the registrar; UnregisterPackages takes
 * them back and unmaps the pack only when none is still in use.
 */
#include "vx/fs/GamePackManager.h"

#include "vx/fs/FileAccessProviders.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace vx::fs
{
namespace
{

constexpr const char* s_Category = "GamePackManager";
constexpr std::u16string_view s_PackMask = u"*.pack";
constexpr std::u16string_view s_PackageMask = u"*.pkg";

// Paths and folders of provider 2 are pack entry names: they must fit a name of capacity 112.
bool FitsName(const std::u16string& text)
{
    return text.size() <= CGamePackView::MaxNameLength;
}

void UseForwardSlashes(CPathString& path)
{
    std::u16string text = path.Text();
    for (char16_t& unit : text)
    {
        if (unit == u'\\')
            unit = u'/';
    }
    path = CPathString(std::move(text), path.Location());
}

} // namespace

// The manager is created on the first call and never deleted, so it stays usable while other
// static objects are destroyed at exit.
CGamePackManager& CGamePackManager::Instance()
{
    static CGamePackManager* s_Manager = new CGamePackManager();
    return *s_Manager;
}

void CGamePackManager::Init()
{
    Init(CFileAccessProviders::Instance());
}

void CGamePackManager::Init(const CFileAccessProviders& providers)
{
    // A repeated Init starts over: the packs opened before are destroyed, so pointers obtained
    // from FindPackWith or GetPack no longer hold.
    m_Packs.clear();
    std::vector<int> positions;
    for (int position = 0; position < providers.GetSearchListSize(); ++position)
    {
        // The provider that serves files out of packs is left out, so the search for packs does
        // not go through the packs themselves.
        if (providers.GetProvider(position)->GetNumber() != LocationGamePacks)
            positions.push_back(position);
    }
    std::vector<CFileEntry> files;
    providers.FindFilesIn(files, CPathString(u""), CPathString(std::u16string(s_PackMask)), positions);

    for (const CFileEntry& file : files)
    {
        if ((file.flags & FileEntryDirectory) != 0)
            continue;
        auto pack = std::make_unique<CGamePack>();
        if (!pack->Open(file.path))
        {
            std::string path = misc::WideToAnsi(file.path.Text());
            std::replace(path.begin(), path.end(), '\\', '/');
            VX_LOG(s_Category, misc::LogError, "can't init gamepack %s", path.c_str());
            continue;
        }
        // The id is read before the pack is moved into the map, as the pointer may be empty
        // afterwards and the message below still needs the id.
        const IdString id = pack->GetId();
        // With two packs of the same id the one found first stays; the later one is destroyed and
        // only logged.
        if (!m_Packs.emplace(id, std::move(pack)).second)
            VX_LOG("res", misc::LogError, "Gamepack '%s' has non unique id", id.CStr());
    }
}

// Fails only for an unknown id or a pack that can't be mapped. A missing registrar, or a package
// that the registrar turns down, still gives true.
bool CGamePackManager::RegisterPackages(const IdString& packId)
{
    const auto found = m_Packs.find(packId);
    if (found == m_Packs.end() || !found->second->Map())
        return false;
    CGamePack& pack = *found->second;
    if (m_Registrar == nullptr)
    {
        VX_LOG(s_Category, misc::LogWarning, "no package registrar: packages of '%s' are not registered",
               packId.CStr());
        return true;
    }
    for (const CFileEntry& listed : pack.List(GamePackName(s_PackageMask)))
    {
        const std::optional<uint32_t> entry = pack.FindEntry(GamePackName(listed.path.Text()));
        if (!entry)
            continue;
        IdString id;
        // Only accepted packages are remembered, so UnregisterPackages later asks for exactly
        // those back.
        if (m_Registrar->RegisterPackage(pack.GetEntryData(*entry), id) == IPackageRegistrar::ResultOk)
            pack.PushPackageId(id);
    }
    return true;
}

void CGamePackManager::UnregisterPackages(const IdString& packId)
{
    const auto found = m_Packs.find(packId);
    if (found == m_Packs.end())
        return;
    CGamePack& pack = *found->second;
    // A package that is still registered reads from the mapping: keep both until it is gone.
    std::deque<IdString> kept;
    IdString id;
    while (pack.PopPackageId(id))
    {
        // Without a registrar each remembered id counts as released, which lets the pack be
        // unmapped.
        const uint32_t result =
            m_Registrar != nullptr ? m_Registrar->UnregisterPackage(id) : IPackageRegistrar::ResultOk;
        if (result != IPackageRegistrar::ResultOk && result != IPackageRegistrar::ResultNotRegistered)
            kept.push_back(id);
    }
    // Ids still in use go back only after the loop above has emptied the list; pushed back inside
    // it, they would be popped again without end. A later call can then retry them.
    for (const IdString& still : kept)
        pack.PushPackageId(still);
    if (!kept.empty())
    {
        VX_LOG(s_Category, misc::LogError, "gamepack '%s' stays mapped: %zu of its packages are still in use",
               packId.CStr(), kept.size());
        return;
    }
    pack.Unmap();
}

CGamePack* CGamePackManager::FindPackWith(const GamePackName& name) const
{
    uint32_t entry = 0;
    return FindEntryInPacks(name, entry);
}

// The packs are asked in the order of the map and the first match wins, so a name present in
// several packs resolves to one of them. The entry number is set only on success and means
// something only for the returned pack.
CGamePack* CGamePackManager::FindEntryInPacks(const GamePackName& name, uint32_t& entry) const
{
    for (const auto& [id, pack] : m_Packs)
    {
        if (const std::optional<uint32_t> found = pack->FindEntry(name))
        {
            entry = *found;
            return pack.get();
        }
    }
    return nullptr;
}

const CGamePack* CGamePackManager::GetPack(const IdString& packId) const
{
    const auto found = m_Packs.find(packId);
    return found == m_Packs.end() ? nullptr : found->second.get();
}

CGamePack* CGamePackManager::Lookup(CPathString& path, uint32_t& entry) const
{
    // The length is tested before the name is built, since a longer path can't match an entry.
    // Such a path is also left with its slashes unchanged.
    if (!FitsName(path.Text()))
        return nullptr;
    UseForwardSlashes(path);
    return FindEntryInPacks(GamePackName(path.Text()), entry);
}

bool CGamePackManager::IsFileExists(CPathString& path) const
{
    uint32_t entry = 0;
    return Lookup(path, entry) != nullptr;
}

bool CGamePackManager::ReadFile(CPathString& path, CFileData& out) const
{
    uint32_t entry = 0;
    const CGamePack* pack = Lookup(path, entry);
    if (pack == nullptr)
        return false;
    out = pack->GetEntryData(entry);
    return true;
}

void CGamePackManager::FindFiles(std::vector<CFileEntry>& out, CPathString& folder, const CPathString& mask,
                                 bool recursive) const
{
    if (!FitsName(folder.Text()))
        return;
    UseForwardSlashes(folder);
    const GamePackName folderName(folder.Text());
    const GamePackName maskName(mask.Text());
    for (const auto& [id, pack] : m_Packs)
    {
        std::vector<CFileEntry> found = pack->FindFiles(folderName, maskName, recursive);
        // Results are added behind what the caller already has, pack by pack, so a name held by
        // two packs is listed twice.
        out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
}

} // namespace vx::fs
