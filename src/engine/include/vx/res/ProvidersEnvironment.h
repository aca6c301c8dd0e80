#pragma once

#include "vx/res/ResourceEnvironment.h"

namespace vx::fs
{
class CFileAccessProviders;
}

namespace vx::res
{

// The resource environment of the running game: files through the file-access providers, the default
// profile from the application.
class CProvidersEnvironment final : public IResourceEnvironment
{
public:
    CProvidersEnvironment(const fs::CFileAccessProviders& providers, const IdString& defaultProfile)
        : m_Providers(providers), m_DefaultProfile(defaultProfile)
    {
    }

    bool ReadFile(const CPathString& path, fs::CFileData& out) override;
    void ReleaseFileData(fs::CFileData& data) override;
    std::vector<CPathString> FindFiles(const CPathString& folder, std::u16string_view mask) override;
    IdString GetDefaultResourceProfile() override { return m_DefaultProfile; }

private:
    const fs::CFileAccessProviders& m_Providers;
    IdString m_DefaultProfile;
};

} // namespace vx::res
