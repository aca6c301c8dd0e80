#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDescHead.h"
#include "vx/misc/ByteView.h"
#include "vx/res/ResultCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vx::res
{

class CAssetData;
class CResourceManager;

// One ".pkg" package: checks its header, chooses the profile record, hands each asset's record and blocks
// to the manager's dispatch when loaded (at once or one per Update) and takes back, when unloaded, exactly
// the assets it delivered. Records and blocks stay in the mapping; nothing is ever written to it. A
// file-backed package is mapped only while loaded; a memory block (a game-pack entry) stays the caller's.
class CPackage
{
public:
    enum EState : int32_t
    {
        PackageStateNotOpened = -1,
        PackageStateOpened = 0,
        PackageStateLoaded = 1,
        PackageStateLoading = 2,
        PackageStateUnloading = 3,
    };

    CPackage(CResourceManager& manager, const IdString& profile, const CPathString& path);
    virtual ~CPackage();
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    // Reads and checks a package file, then unmaps it until the package is loaded.
    Result Open(const CPathString& path);
    // Checks the package lying in memory and makes it Opened.
    Result LoadHeader(const fs::CFileData& mapping);
    // The blocks of a delivered asset of a Loaded package, as views into the mapping.
    Result GetAssetData(const IdString& assetId, std::unique_ptr<CAssetData>& out);
    // Applies at once to an Opened package, otherwise when the next unload ends.
    Result ChangeProfile(const IdString& profile);

    // Loads count against unloads; only the unload that brings the count to 0 takes assets out.
    Result Load(bool asynchronous);
    Result Unload(bool forced, bool asynchronous);
    // One asset of an asynchronous load or unload.
    void Update();
    // Completes a pending asynchronous unload, then a pending asynchronous load.
    void FinishLoading();

    // The package id; empty before a header was accepted.
    const IdString& GetId() const { return m_Id; }
    EState GetState() const { return m_State; }
    uint32_t GetLoadCount() const { return m_LoadCount; }
    const IdString& GetProfile() const { return m_Profile; }
    bool IsMapped() const { return m_Mapping.data != nullptr; }

private:
    // The checked header: everything outside the asset records.
    struct SHeader
    {
        IdString id;
        uint32_t descBase = 0;
        uint32_t dataBase = 0;
        uint32_t assetCount = 0;
        std::vector<IdString> profiles;
        std::vector<std::pair<IdString, IdString>> aliases; // alias -> target
    };

    // An asset by value: what its descriptor named when it was taken, and whether its factory took it.
    struct SEntry
    {
        IdString id;
        IdString type;
        bool delivered = false;
    };

    // The header of a package read from source (empty for a memory block), named in its log lines.
    Result CheckHeader(const misc::CByteView& bytes, const CPathString& source, SHeader& out) const;
    // LoadHeader for a package read from source; the source is kept when the header is accepted.
    Result AcceptHeader(const fs::CFileData& mapping, const CPathString& source);
    // Damaged-field line (level 3) naming the package, and ResRefused.
    static Result Damaged(const std::string& package, const std::string& field);
    // The index of the profile record for a profile name; none when the package has no record.
    static bool FindProfileRecord(const SHeader& header, const IdString& profile, size_t& index);
    void SelectProfileRecord();
    bool Map();
    void Unmap();
    // Reads asset index's head and blocks from the selected record; false (logged) when they do not lie
    // in the mapping.
    bool ReadAsset(size_t index, SAssetDescHead& head, uint64_t& descOffset,
                   std::unique_ptr<CAssetData>& data) const;
    void PrefetchAsset(size_t index);
    void ReleaseAsset(size_t index);
    void LoadStep();
    void UnloadStep();
    misc::CByteView Bytes() const { return {m_Mapping.data, m_Mapping.size}; }
    std::string Label() const;

    CResourceManager& m_Manager;
    fs::CFileData m_Mapping; // the package's bytes; empty while a file-backed package is unmapped
    uint64_t m_RecordOffset = 0;
    CPathString m_Path;
    bool m_HasDescription = false;
    SHeader m_Header;
    IdString m_Id;
    std::vector<SEntry> m_Entries;
    IdString m_Profile;
    IdString m_PendingProfile;
    uint32_t m_LoadCount = 0;
    EState m_State = PackageStateNotOpened;
    size_t m_NextIndex = 0;
    size_t m_Cursor = 0; // entry of the next step; m_Entries.size() is the end
};

} // namespace vx::res
