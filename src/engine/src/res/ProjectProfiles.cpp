/*
 * Reads the project's profile file once, on first use, and chooses the profile the resource system
 * runs with. Instance gets the file from the resource environment and the constructor binds its
 * XML to the implementation object. ChooseProfile then weighs the caller's request against the
 * file and the application's default.
 */
#include "vx/res/ProjectProfiles.h"

#include "vx/res/ResourceEnvironment.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/XmlBinding.h"

namespace vx::res
{

// The bound root: "current_profile" and the "profile" children.
class CProjectProfiles::CProjectProfilesImpl final : public CXmlSelfLoadedData
{
public:
    bool OnChildElement(misc::XmlElement* stack, int depth, SXmlBinding& binding) override
    {
        if (stack[depth].Name() != "profile")
            return true;
        // Each profile is allocated on its own, so the address given to the binding stays valid
        // when a later child makes the vector grow.
        m_Profiles.push_back(std::make_unique<CXmlProfile>());
        binding.object = m_Profiles.back().get();
        binding.name = IdString("profile");
        return true;
    }

    bool OnAttribute(misc::XmlElement*, int, std::string_view name, std::string_view value, bool) override
    {
        if (name == "current_profile")
            m_CurrentProfile = ReadIdAttribute(value);
        return true;
    }

    IdString m_CurrentProfile;
    std::vector<std::unique_ptr<CXmlProfile>> m_Profiles;
};

const CProjectProfiles& CProjectProfiles::Instance()
{
    // The environment in force at the first call decides the content; setting another one later
    // does not reread the file.
    static const CProjectProfiles s_Instance = []
    {
        IResourceEnvironment& environment = GetResourceEnvironment();
        fs::CFileData file;
        if (!environment.ReadFile(CPathString(AssetProfilesFile), file))
            return CProjectProfiles(nullptr);
        // Built before the release below, because the constructor parses a view straight into the
        // file's bytes.
        CProjectProfiles profiles(&file);
        environment.ReleaseFileData(file);
        return profiles;
    }();
    return s_Instance;
}

CProjectProfiles::CProjectProfiles(const fs::CFileData* file)
    : m_Impl(std::make_unique<CProjectProfilesImpl>()), m_FileRead(file != nullptr)
{
    if (file)
    {
        const std::string_view xml(reinterpret_cast<const char*>(file->data), file->size);
        LoadXmlObject(*m_Impl, IdString("Profiles"), xml);
    }
}

CProjectProfiles::~CProjectProfiles() = default;
CProjectProfiles::CProjectProfiles(CProjectProfiles&&) noexcept = default;

const IdString& CProjectProfiles::GetCurrentProfile() const
{
    return m_Impl->m_CurrentProfile;
}

const std::vector<std::unique_ptr<CXmlProfile>>& CProjectProfiles::GetProfiles() const
{
    return m_Impl->m_Profiles;
}

IdString CProjectProfiles::ChooseProfile(const IdString& requested, const IdString& applicationDefault) const
{
    // A named request wins without being looked up in the list. An empty one, or the default name,
    // falls to the file's current profile, and the application's default counts only when no file
    // was read.
    if (!requested.IsEmpty() && !(requested == DefaultProfileName))
        return requested;
    return m_FileRead ? GetCurrentProfile() : applicationDefault;
}

} // namespace vx::res
