#pragma once

#include "vx/misc/String.h"
#include "vx/res/FileRecord.h"
#include "vx/res/ResultCodes.h"

#include <map>

namespace vx::res
{

// Asset id -> data block that the map owns: each block is freed by its kind when its entry goes (a view
// into a package is left alone). The files, clips and alpha-mask factories keep their data in one.
class CFileDataMap
{
public:
    CFileDataMap() = default;
    ~CFileDataMap() { ReleaseAll(); }
    CFileDataMap(const CFileDataMap&) = delete;
    CFileDataMap& operator=(const CFileDataMap&) = delete;

    // Takes ownership of the record's block; the id must not be present yet.
    void Insert(const IdString& assetId, const CFileRecord& record);
    const CFileRecord* Find(const IdString& assetId) const;
    bool Contains(const IdString& assetId) const { return m_Records.count(assetId) != 0; }
    // The entries in id order.
    const std::map<IdString, CFileRecord, StringLess>& GetRecords() const { return m_Records; }

    // ResNotFound for an absent id; otherwise frees the block and erases the entry.
    Result Release(const IdString& assetId);
    // Always ResOk.
    Result ReleaseAll();

private:
    std::map<IdString, CFileRecord, StringLess> m_Records;
};

} // namespace vx::res
