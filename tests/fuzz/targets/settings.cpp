// A settings tree loaded from any bytes, then every getter asked of every attribute of every group.
#include "FuzzTarget.h"

#include "vx/core/Settings.h"
#include "vx/core/SettingsGroup.h"

namespace
{

// Handles a group's own attributes before its children, so the recursion goes as deep as the
// loaded tree is nested.
void ReadEverything(const vx::core::CSettingsGroup& group)
{
    for (const vx::core::SettingsAttribute& attribute : group.Attributes())
    {
        // The key is rebuilt from the attribute's text, so the getters look it up by name, and
        // each value is requested as every type, whatever it holds.
        const vx::IdString key(attribute.key.Text());
        (void)group.GetWString(key);
        (void)group.GetAttributeInt(key);
        (void)group.GetUnsigned(key);
        (void)group.GetFloat(key);
        (void)group.GetBool(key);
        (void)group.GetColor(key);
        (void)group.GetFloatVector(key);
        (void)group.GetIntVector(key);
        (void)group.GetAttributeId(key);
    }
    for (const vx::core::CSettingsGroup::Ptr& child : group.Children())
        ReadEverything(*child);
    (void)group.FindNamedChild(vx::IdString("name"), true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vx::core::CSettings settings;
    // No result is checked here: the walk covers whatever tree the settings hold afterwards.
    settings.LoadXmlText(reinterpret_cast<const char*>(data), size, vx::CPathString(u"fuzz.xml"));
    ReadEverything(settings);
    return 0;
}
