#pragma once

#include "vx/fs/FileAccessProxy.h"

namespace vx::fs
{

// A provider over a folder on disk: every path is joined to the root and handed to the file manager, so
// reads are read-only mappings (kind 2).
class CFapFileManager : public CFileAccessProxy
{
public:
    CFapFileManager(int32_t number, CPathString root) : CFileAccessProxy(number), m_Root(std::move(root)) {}

    bool Exists(const CPathString& path) override;
    bool Read(const CPathString& path, CFileData& out) override;
    void List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
              bool recursive) override;

private:
    CPathString m_Root;
};

} // namespace vx::fs
