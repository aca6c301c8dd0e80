#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vx
{

// The file-access provider that resolves a relative path.
enum PathLocation : int32_t
{
    LocationUnspecified = 0, // searched through the default providers; also absolute paths
    LocationWorkingDir = 1,
    LocationGamePacks = 2,
    LocationUserData = 3,
    LocationCommonData = 4,
    LocationSecondary = 5,
    LocationMobilePackage = 6, // the mobile kinds are inert on this platform
    LocationMobileMainExpansion = 7,
    LocationMobilePatchExpansion = 8,
};

// A wide path ('/' or '\' as separators) with the location that resolves it.
class CPathString
{
public:
    CPathString() = default;
    CPathString(std::u16string text, int32_t location = LocationUnspecified)
        : m_Text(std::move(text)), m_Location(location)
    {
    }
    CPathString(const char16_t* text, int32_t location = LocationUnspecified)
        : m_Text(text), m_Location(location)
    {
    }

    const std::u16string& Text() const { return m_Text; }
    const char16_t* CStr() const { return m_Text.c_str(); }
    bool IsEmpty() const { return m_Text.empty(); }
    int32_t Location() const { return m_Location; }
    void SetLocation(int32_t location) { m_Location = location; }

    // This path with one trailing separator removed, then "/" unless the path is empty, then `part`;
    // the location stays this path's.
    CPathString Join(std::u16string_view part) const;

    friend bool operator==(const CPathString&, const CPathString&) = default;

private:
    std::u16string m_Text;
    int32_t m_Location = LocationUnspecified;
};

namespace misc
{
// The part after the last '/' or '\' (the whole text when there is none), at location 0.
CPathString GetFileName(std::u16string_view path);
} // namespace misc

} // namespace vx
