#include "vx/res/ResourceEnvironment.h"

namespace vx::res
{

namespace
{

class CEmptyEnvironment final : public IResourceEnvironment
{
public:
    bool ReadFile(const CPathString&, fs::CFileData&) override { return false; }
    void ReleaseFileData(fs::CFileData& data) override { data = fs::CFileData(); }
    std::vector<CPathString> FindFiles(const CPathString&, std::u16string_view) override { return {}; }
    IdString GetDefaultResourceProfile() override { return {}; }
};

CEmptyEnvironment s_EmptyEnvironment;
IResourceEnvironment* s_Environment = &s_EmptyEnvironment;

} // namespace

IResourceEnvironment& GetResourceEnvironment()
{
    return *s_Environment;
}

void SetResourceEnvironment(IResourceEnvironment* environment)
{
    s_Environment = environment ? environment : &s_EmptyEnvironment;
}

} // namespace vx::res
