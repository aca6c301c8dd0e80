#pragma once

#include "vx/fs/FileData.h"
#include "vx/fs/FileEntry.h"
#include "vx/fs/GamePackIndex.h"
#include "vx/fs/GamePackView.h"
#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace vx::fs
{

// Name of a game-pack entry and the key of its lookups: UTF-16, capacity 112.
using GamePackName = String<char16_t, CGamePackView::NameCapacity>;

// One ".pack" archive: checked when opened, mapped read-only while its entries are in use.
class CGamePack
{
public:
    CGamePack() = default;
    ~CGamePack();
    CGamePack(const CGamePack&) = delete;
    CGamePack& operator=(const CGamePack&) = delete;

    // Maps the file, checks its header, table and names, records path and id, unmaps. False (logged) for a
    // file that is not a valid pack or whose name does not fit an id.
    bool Open(const CPathString& path);
    // Maps the pack at the opened path and checks it again (the file may have changed); true when mapped.
    bool Map();
    void Unmap();
    bool IsMapped() const { return m_Data.data != nullptr; }

    // The entry whose name equals `name` with 'A'-'Z' lowered; none when unmapped, absent or its data lies
    // outside the file. Allocates nothing.
    std::optional<uint32_t> FindEntry(const GamePackName& name) const;
    // A view (kind 3) of a mapped entry's bytes, valid while the pack stays mapped.
    CFileData GetEntryData(uint32_t entry) const;
    // Entries whose names match `mask` ('*' one or more characters, '?' one; case-sensitive), in table
    // order, each with location 0 and flags 0.
    std::vector<CFileEntry> List(const GamePackName& mask) const;
    // Entries below `folder` ("" and "." are the top) matching `mask`; without `recursive` only those
    // directly in `folder`.
    std::vector<CFileEntry> FindFiles(const GamePackName& folder, const GamePackName& mask,
                                      bool recursive) const;

    // Ids of the packages registered from this pack, oldest first.
    void PushPackageId(const IdString& id) { m_PackageIds.push_back(id); }
    bool PopPackageId(IdString& id);

    // The file name of `path` as an id; none when it has 88 or more characters (logged).
    static std::optional<IdString> MakeId(const CPathString& path);

    const IdString& GetId() const { return m_Id; }
    const CGamePackView& GetView() const { return m_View; }

private:
    // Maps `path` and validates it into m_Data and m_View; logs and unmaps on failure.
    bool MapChecked(const CPathString& path);
    // List with a mask that may be longer than a name ('\' already turned into '/').
    std::vector<CFileEntry> ListMatching(std::u16string_view mask) const;

    IdString m_Id;
    CPathString m_Path;
    CFileData m_Data;
    std::deque<IdString> m_PackageIds;
    CGamePackView m_View;
    CGamePackIndex m_Index;
};

} // namespace vx::fs
