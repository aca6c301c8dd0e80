#pragma once

#include "vx/fs/FileAccessProxy.h"

namespace vx::fs
{

class CGamePackManager;

// Provider 2: the entries of the mapped game packs (reads are views into the mapping, kind 3).
class CFapGamePackManager : public CFileAccessProxy
{
public:
    CFapGamePackManager(int32_t number, CGamePackManager& packs) : CFileAccessProxy(number), m_Packs(packs) {}

    bool Exists(const CPathString& path) override;
    bool Read(const CPathString& path, CFileData& out) override;
    void List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
              bool recursive) override;

private:
    CGamePackManager& m_Packs;
};

} // namespace vx::fs
