#pragma once

#include "vx/res/ResourceEnvironment.h"

namespace vx::res
{

// The resource environment of the running game: files through the process-wide file-access providers,
// the default profile from the application information.
class CProvidersEnvironment final : public IResourceEnvironment
{
public:
    bool ReadFile(const CPathString& path, fs::CFileData& out) override;
    void ReleaseFileData(fs::CFileData& data) override;
    std::vector<CPathString> FindFiles(const CPathString& folder, std::u16string_view mask) override;
    IdString GetDefaultResourceProfile() override;
};

} // namespace vx::res
