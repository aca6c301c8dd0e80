#pragma once

#include "vx/fs/FileData.h"
#include "vx/misc/String.h"
#include "vx/res/XmlProfile.h"

#include <memory>
#include <vector>

namespace vx::res
{

// The project's asset profiles file ("project/assetprofiles.xml", root "Profiles"): the profile to use
// when the application names none.
class CProjectProfiles
{
public:
    class CProjectProfilesImpl;

    // Read through the resource environment on first use, kept for the rest of the run.
    static const CProjectProfiles& Instance();

    // Bound from the file's data; null when the file could not be read. A file that does not bind still
    // counts as read.
    explicit CProjectProfiles(const fs::CFileData* file);
    ~CProjectProfiles();
    CProjectProfiles(CProjectProfiles&&) noexcept;

    bool WasFileRead() const { return m_FileRead; }
    const IdString& GetCurrentProfile() const;
    const std::vector<std::unique_ptr<CXmlProfile>>& GetProfiles() const;

    // The requested profile unless it is empty or "__default_profile"; else the file's current profile
    // when the file was read; else the application's default.
    IdString ChooseProfile(const IdString& requested, const IdString& applicationDefault) const;

private:
    std::unique_ptr<CProjectProfilesImpl> m_Impl;
    bool m_FileRead = false;
};

} // namespace vx::res
