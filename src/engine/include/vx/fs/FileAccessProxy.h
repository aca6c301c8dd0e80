#pragma once

#include "vx/fs/FileData.h"
#include "vx/fs/FileEntry.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <vector>

namespace vx::fs
{

// One place that relative data paths can be resolved in: a folder, the game packs, a mobile package.
class CFileAccessProxy
{
public:
    explicit CFileAccessProxy(int32_t number) : m_Number(number) {}
    virtual ~CFileAccessProxy() = default;

    virtual bool Exists(const CPathString& path) = 0;
    virtual bool Read(const CPathString& path, CFileData& out) = 0;
    // Appends the files (never folders) below `folder` matching `mask`.
    virtual void List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
                      bool recursive) = 0;

    // The provider's number, which listed entries carry as their location.
    int32_t GetNumber() const { return m_Number; }

private:
    int32_t m_Number;
};

} // namespace vx::fs
