/*
 * Opens a package file, checks its header and delivers its assets to the resource manager, at once
 * or one per Update. The file is mapped while assets are loaded and released between uses, so its
 * header is checked again on each mapping. Loads are counted, and assets are released when the
 * count falls to zero. m_State selects what Update does, while m_Cursor and m_NextIndex mark
 * progress, which lets a load take over a half-finished unload and the reverse. A profile change
 * waits in m_PendingProfile until the package is unmapped.
 */
#include "vx/res/Package.h"

#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/PackageLayout.h"
#include "vx/res/ResourceEnvironment.h"
#include "vx/res/ResourceFactory.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include <cstring>
#include <string>

namespace vx::res
{

namespace
{
using L = SPackageLayout;

std::string PathText(const CPathString& path)
{
    return misc::ToUtf8(path.Text());
}

void LogCannotMap(const CPathString& path)
{
    VX_LOG(ResLog, misc::LogError, "CPackage: can not map package: %s", PathText(path).c_str());
}
} // namespace

CPackage::CPackage(CResourceManager& manager, const IdString& profile, const CPathString& path)
    : m_Manager(manager), m_Path(path), m_Profile(profile)
{
}

CPackage::~CPackage()
{
    // Forced and synchronous, so pending loads are dropped and the assets are released now. Unload
    // returns early when nothing is loaded, hence the separate Unmap.
    Unload(true, false);
    Unmap();
}

Result CPackage::Damaged(const std::string& package, const std::string& field)
{
    VX_LOG(ResLog, misc::LogError, "Package '%s' is damaged: %s", package.c_str(), field.c_str());
    return ResRefused;
}

std::string CPackage::Label() const
{
    return m_Id.IsEmpty() ? PathText(m_Path) : std::string(m_Id.Text());
}

// Writes to the output header and leaves the package itself unchanged, so Open and Map can test a
// fresh mapping before adopting it.
Result CPackage::CheckHeader(const misc::CByteView& bytes, const CPathString& source, SHeader& out) const
{
    // Messages name the package by its id once that has been read, and by its path before.
    const auto refuse = [&](const char* field)
    { return CPackage::Damaged(out.id.IsEmpty() ? PathText(source) : std::string(out.id.Text()), field); };
    if (!bytes.Contains(0, sizeof(L::Magic)) || std::memcmp(bytes.Data(), L::Magic, sizeof(L::Magic)) != 0)
    {
        VX_LOG(ResLog, misc::LogError, "Package has wrong magic");
        return ResRefused;
    }
    if (!bytes.Contains(0, L::HeaderSize))
        return refuse("header");
    if (!ReadIdRecord(bytes, L::PackageIdOffset, out.id))
        return refuse("package id");
    out.descBase = bytes.U32(L::DescBaseOffset);
    out.dataBase = bytes.U32(L::DataBaseOffset);
    out.assetCount = bytes.U16(L::AssetCountOffset);
    if (out.assetCount == 0)
    {
        VX_LOG(ResLog, misc::LogWarning, "Package '%s' is empty", out.id.CStr());
        return ResEmptyPackage;
    }

    const uint32_t profileCount = bytes.U8(L::ProfileCountOffset);
    // The size of a profile record grows with the number of assets, so the count must be known
    // before any profile can be located.
    const uint64_t recordSize = L::ProfileRecordSize(out.assetCount);
    if (!bytes.Contains(L::HeaderSize, profileCount * recordSize))
        return refuse("profile records");
    out.profiles.resize(profileCount);
    for (uint32_t i = 0; i < profileCount; ++i)
    {
        if (!ReadIdRecord(bytes, L::HeaderSize + i * recordSize + L::ProfileNameOffset, out.profiles[i]))
            return refuse("profile name");
    }

    if (bytes.U8(L::FlagsOffset) != L::FlagsAliasTable)
        return ResOk;
    const uint64_t tableOffset = L::HeaderSize + profileCount * recordSize;
    if (!bytes.Contains(tableOffset, L::AliasCountSize))
        return refuse("alias table");
    const uint32_t aliasCount = bytes.U32(tableOffset);
    const uint64_t firstAlias = tableOffset + L::AliasCountSize;
    // The 32-bit count is widened before the multiplication so that it cannot wrap. Checking it
    // against the file also comes before the resize, which keeps a damaged count from asking for a
    // huge allocation.
    if (!bytes.Contains(firstAlias, uint64_t{aliasCount} * L::AliasEntrySize))
        return refuse("alias table");
    out.aliases.resize(aliasCount);
    for (uint32_t i = 0; i < aliasCount; ++i)
    {
        const uint64_t entry = firstAlias + uint64_t{i} * L::AliasEntrySize;
        if (!ReadIdRecord(bytes, entry + L::AliasNameOffset, out.aliases[i].first) ||
            !ReadIdRecord(bytes, entry + L::AliasTargetOffset, out.aliases[i].second))
            return refuse("alias entry");
    }
    return ResOk;
}

// Tries the exact name, then the aliases, then settles for the first record. It fails when the
// package has no profiles at all.
bool CPackage::FindProfileRecord(const SHeader& header, const IdString& profile, size_t& index)
{
    if (header.profiles.empty())
        return false;
    const auto findRecord = [&header](const IdString& name, size_t& found)
    {
        for (found = 0; found < header.profiles.size(); ++found)
        {
            if (header.profiles[found] == name)
                return true;
        }
        return false;
    };
    if (findRecord(profile, index))
        return true;
    for (const auto& [alias, target] : header.aliases)
    {
        if (alias == profile)
        {
            // An alias whose target does not exist leads to the first record too.
            if (!findRecord(target, index))
                index = 0;
            return true;
        }
    }
    // A failed search leaves the index one past the last profile, so it has to be set back.
    index = 0;
    return true;
}

void CPackage::SelectProfileRecord()
{
    size_t index = 0;
    FindProfileRecord(m_Header, m_Profile, index);
    m_RecordOffset = L::HeaderSize + index * L::ProfileRecordSize(m_Header.assetCount);
}

Result CPackage::LoadHeader(const fs::CFileData& mapping)
{
    // The empty path marks a mapping owned by the caller: Map then does nothing and Unmap does not
    // release it.
    return AcceptHeader(mapping, CPathString());
}

Result CPackage::AcceptHeader(const fs::CFileData& mapping, const CPathString& source)
{
    // State and path are cleared before any check, so a refused header leaves the package not
    // opened and without a path.
    m_State = PackageStateNotOpened;
    m_Path = CPathString();
    if (!mapping.data)
        return ResNoData;
    SHeader header;
    const Result checked = CheckHeader(misc::CByteView(mapping.data, mapping.size), source, header);
    if (checked != ResOk)
        return checked;
    size_t index = 0;
    if (!FindProfileRecord(header, m_Profile, index))
    {
        VX_LOG(ResLog, misc::LogWarning, "Package '%s' does not contains requested profile",
               header.id.CStr());
        return ResNoProfile;
    }
    m_Mapping = mapping;
    m_Path = source;
    m_Header = std::move(header);
    m_Id = m_Header.id;
    m_HasDescription = true;
    SelectProfileRecord();
    // One blank entry per asset; PrefetchAsset fills it in.
    m_Entries.assign(m_Header.assetCount, SEntry());
    m_State = PackageStateOpened;
    return ResOk;
}

Result CPackage::Open(const CPathString& path)
{
    m_State = PackageStateNotOpened;
    IResourceEnvironment& environment = GetResourceEnvironment();
    fs::CFileData mapping;
    if (!environment.ReadFile(path, mapping))
    {
        LogCannotMap(path);
        return ResFileNotRead;
    }
    const Result result = AcceptHeader(mapping, path);
    // A refused mapping was not taken into m_Mapping, so it must be released here.
    if (result != ResOk)
        environment.ReleaseFileData(mapping);
    // After success this gives the file back until Load maps it again. After a failure the path is
    // empty, so nothing is released twice.
    Unmap();
    return result;
}

bool CPackage::Map()
{
    // Already mapped, or given by the caller without a path: there is nothing to read.
    if (m_Mapping.data || m_Path.IsEmpty())
        return true;
    IResourceEnvironment& environment = GetResourceEnvironment();
    fs::CFileData mapping;
    bool usable = environment.ReadFile(m_Path, mapping);
    if (usable)
    {
        SHeader header;
        // The file may have changed since it was opened. The id and asset count must still match,
        // because m_Entries is sized and indexed by the earlier header.
        usable = CheckHeader(misc::CByteView(mapping.data, mapping.size), m_Path, header) == ResOk &&
                 header.id == m_Id && header.assetCount == m_Entries.size();
        if (usable)
            m_Header = std::move(header);
        else
            environment.ReleaseFileData(mapping);
    }
    if (!usable)
    {
        LogCannotMap(m_Path);
        return false;
    }
    m_Mapping = mapping;
    // The record offset belongs to the old header and profile, either of which may have changed
    // since the last mapping.
    SelectProfileRecord();
    return true;
}

void CPackage::Unmap()
{
    // A waiting profile takes effect here, once its old record is no longer in use. A package with
    // a path picks the new record at the next Map; one without a path must do it now, as Map
    // returns early for it.
    if (!m_PendingProfile.IsEmpty())
    {
        m_Profile = m_PendingProfile;
        m_PendingProfile = IdString();
        if (m_Path.IsEmpty() && m_Mapping.data)
            SelectProfileRecord();
    }
    if (!m_Path.IsEmpty() && m_Mapping.data)
        GetResourceEnvironment().ReleaseFileData(m_Mapping);
}

// An opened package switches at once through the Map and Unmap pair. In the loading, loaded and
// unloading states the name just waits for the Unmap that ends the unload.
Result CPackage::ChangeProfile(const IdString& profile)
{
    if (m_State == PackageStateNotOpened)
        return ResNotLoaded;
    const bool opened = m_State == PackageStateOpened;
    if (opened)
        Map();
    m_PendingProfile = profile.IsEmpty() ? DefaultProfileName : profile;
    if (opened)
        Unmap();
    return ResOk;
}

// Fills the descriptor head and makes block views that point into the mapping without copying, so
// the results must not outlive it.
bool CPackage::ReadAsset(size_t index, SAssetDescHead& head, uint64_t& descOffset,
                         std::unique_ptr<CAssetData>& data) const
{
    const misc::CByteView bytes = Bytes();
    const uint64_t entry = m_RecordOffset + L::ProfileEntriesOffset + index * L::EntrySize;
    const std::string asset = "asset " + std::to_string(index);
    // Widened to 64 bits so that the sum of two 32-bit values cannot wrap.
    descOffset = uint64_t{m_Header.descBase} + bytes.U32(entry + L::EntryDescOffset);
    if (!head.Read(bytes.From(descOffset)))
    {
        Damaged(Label(), asset + " descriptor");
        return false;
    }
    data = std::make_unique<CAssetData>();
    for (uint32_t block = 0; block < CAssetData::MaxBlocks; ++block)
    {
        const uint32_t offset = bytes.U32(entry + L::EntryBlockOffset[block]);
        // The first missing block ends the list; later slots are not looked at.
        if (offset == L::NoBlock)
            break;
        const uint64_t start = uint64_t{m_Header.dataBase} + offset;
        const uint32_t count = bytes.U32(start);
        if (!bytes.Contains(start, L::BlockCountSize) || !bytes.Contains(start + L::BlockCountSize, count))
        {
            Damaged(Label(), asset + " data block " + std::to_string(block));
            data.reset();
            return false;
        }
        // A block starts with its own byte count. With a data base of 4096 and an offset of 512
        // the count is at 4608 and the contents follow it.
        data->blocks[block] =
            fs::CFileData{bytes.Data() + start + L::BlockCountSize, count, fs::FileDataView};
        data->blockCount = block + 1;
    }
    return true;
}

void CPackage::PrefetchAsset(size_t index)
{
    SAssetDescHead head;
    uint64_t descOffset = 0;
    std::unique_ptr<CAssetData> data;
    // A damaged asset is logged and skipped, its entry stays blank, and loading goes on with the
    // others.
    if (!ReadAsset(index, head, descOffset, data))
        return;
    const Result result =
        m_Manager.DispatchNewResource(CAssetRecordView(Bytes().From(descOffset), head), std::move(data));
    SEntry& entry = m_Entries[index];
    entry.id = head.id;
    entry.type = head.type;
    // Remembers whether the manager took the asset, so that ReleaseAsset does not release one that
    // was refused. Id and type are kept either way, and GetAssetData finds the asset by that id.
    entry.delivered = result == ResOk;
}

void CPackage::ReleaseAsset(size_t index)
{
    SEntry& entry = m_Entries[index];
    if (entry.delivered)
    {
        if (CResourceFactory* factory = m_Manager.FindFactory(entry.type))
            factory->ReleaseResource(entry.id);
    }
    entry = SEntry();
}

Result CPackage::GetAssetData(const IdString& assetId, std::unique_ptr<CAssetData>& out)
{
    if (m_State != PackageStateLoaded)
        return ResNotLoaded;
    for (size_t index = 0; index < m_Entries.size(); ++index)
    {
        if (m_Entries[index].id == assetId)
        {
            // Reads the asset again from the mapping, so each call hands out a new holder with its
            // own views.
            SAssetDescHead head;
            uint64_t descOffset = 0;
            return ReadAsset(index, head, descOffset, out) ? ResOk : ResNotFound;
        }
    }
    return ResNotFound;
}

Result CPackage::Load(bool asynchronous)
{
    if (!m_HasDescription)
        return ResEmptyPackage;
    // Loaded, or already loading and asked for again asynchronously: counting the user is enough.
    // A synchronous request during loading goes on below to finish the work.
    if (m_LoadCount != 0 && (m_State != PackageStateLoading || asynchronous))
    {
        ++m_LoadCount;
        return ResOk;
    }
    if (!Map())
        return ResFileNotRead;
    // The unload was requested but has released nothing yet, so the package simply returns to
    // loaded.
    if (m_State == PackageStateUnloading && m_Cursor == m_Entries.size())
    {
        ++m_LoadCount;
        m_State = PackageStateLoaded;
        return ResOk;
    }
    // Continues where the earlier work stopped. If an unload of 10 entries has come down to cursor
    // 6, entries 0 to 5 are still loaded and the load starts at 6.
    const size_t start = m_State == PackageStateLoading     ? m_NextIndex
                         : m_State == PackageStateUnloading ? m_Cursor
                                                            : 0;
    m_Cursor = start;
    if (asynchronous && (m_State == PackageStateOpened || m_State == PackageStateUnloading))
    {
        // The user is counted now although the assets arrive later through Update.
        ++m_LoadCount;
        m_NextIndex = start;
        m_State = PackageStateLoading;
        return ResOk;
    }
    for (size_t index = start; index < m_Entries.size(); ++index)
        PrefetchAsset(index);
    m_Cursor = m_Entries.size();
    // If an asynchronous load was finished here, its user is already in the count, so both have to
    // unload.
    ++m_LoadCount;
    m_State = PackageStateLoaded;
    return ResOk;
}

Result CPackage::Unload(bool forced, bool asynchronous)
{
    if (!m_HasDescription)
        return ResEmptyPackage;
    // Setting the count to 1 makes the decrement below reach zero whatever the number of users. It
    // also lets a forced call complete an asynchronous unload, whose count is already 0.
    if (forced && (m_LoadCount != 0 || m_State == PackageStateUnloading))
        m_LoadCount = 1;
    if (m_LoadCount == 0)
        return ResNotLoaded;
    if (--m_LoadCount != 0)
        return ResStillInUse;
    if (asynchronous && (m_State == PackageStateLoaded || m_State == PackageStateLoading))
    {
        // During loading the cursor already stands behind the last prefetched entry, so it needs
        // setting just for a finished load.
        if (m_State == PackageStateLoaded)
            m_Cursor = m_Entries.size();
        m_State = PackageStateUnloading;
        return ResOk;
    }
    for (size_t index = 0; index < m_Entries.size(); ++index)
        ReleaseAsset(index);
    m_Cursor = 0;
    // Must follow the releases, because the block views handed out point into the mapping.
    Unmap();
    m_State = PackageStateOpened;
    return ResOk;
}

void CPackage::LoadStep()
{
    // The index is in range here: packages without assets are refused, and Load returns at once
    // when the cursor is already at the end.
    PrefetchAsset(m_NextIndex);
    m_Cursor = ++m_NextIndex;
    if (m_Cursor >= m_Entries.size())
        m_State = PackageStateLoaded;
}

void CPackage::UnloadStep()
{
    // Goes from the last entry down, so everything below the cursor is still loaded, which is what
    // Load relies on when it takes over.
    if (m_Cursor > 0)
        ReleaseAsset(--m_Cursor);
    if (m_Cursor == 0)
    {
        m_State = PackageStateOpened;
        Unmap();
    }
}

void CPackage::Update()
{
    // Handles at most one asset per call, which spreads a long load or unload over many updates.
    if (m_State == PackageStateUnloading)
        UnloadStep();
    else if (m_State == PackageStateLoading)
        LoadStep();
}

// Runs the remaining steps at once; an unload ends in the opened state and a load in the loaded
// state.
void CPackage::FinishLoading()
{
    while (m_State == PackageStateUnloading)
        UnloadStep();
    while (m_State == PackageStateLoading)
        LoadStep();
}

} // namespace vx::res
