#pragma once

#include "vx/fs/FileAccessProxy.h"

namespace vx::fs
{

// A mobile package of the given kind (0 application package, 1 main and 2 patch expansion file). The file
// manager has no such packages on this platform, so these providers find nothing.
class CFapAndroid : public CFileAccessProxy
{
public:
    CFapAndroid(int32_t number, int32_t packageKind) : CFileAccessProxy(number), m_PackageKind(packageKind) {}

    bool Exists(const CPathString& path) override;
    bool Read(const CPathString& path, CFileData& out) override;
    void List(std::vector<CFileEntry>& out, const CPathString& folder, const CPathString& mask,
              bool recursive) override;

private:
    int32_t m_PackageKind;
};

} // namespace vx::fs
