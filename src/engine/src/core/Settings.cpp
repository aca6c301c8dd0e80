#include "vx/core/Settings.h"

#include "vx/core/SettingsArenaAllocator.h"

#include "vx/misc/AsciiCase.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

namespace vx::core
{
namespace
{
constexpr std::string_view s_NamedObject = "named_object";
constexpr std::string_view s_NameAttribute = "name";

// One reading: the allocator of the tree's arena, the group made for each open element (null for a
// named_object) and the interned name of each open named_object, indexed by depth.
struct SLoadContext
{
    CSettings* root = nullptr;
    CSettingsArenaAllocator<CSettingsGroup> allocator;
    CSettingsGroup* groups[misc::XmlStackDepth] = {};
    CSettingsKey names[misc::XmlStackDepth];
};

SLoadContext& Of(void* context)
{
    return *static_cast<SLoadContext*>(context);
}
} // namespace

bool CSettings::OnXmlElement(void* context, misc::XmlElement* stack, int depth)
{
    SLoadContext& load = Of(context);
    const std::string_view tag = stack[depth].Name();
    if (misc::EqualsIgnoringAsciiCase(tag, s_NamedObject))
    {
        load.groups[depth] = nullptr;
        load.names[depth] = InternKey(g_EmptyId);
        return true;
    }

    auto group =
        std::allocate_shared<CSettingsGroup>(load.allocator, IdString(tag), load.allocator.Arena().get());
    load.groups[depth] = group.get();
    if (depth == 0 || load.groups[depth - 1])
    {
        (depth == 0 ? *load.root : *load.groups[depth - 1]).AddChild(InternKey(g_EmptyId), group);
        return true;
    }
    // Below a named_object: recorded under its name in the nearest enclosing group, else the root.
    CSettingsGroup* parent = load.root;
    for (int d = depth - 2; d >= 0; --d)
    {
        if (load.groups[d])
        {
            parent = load.groups[d];
            break;
        }
    }
    parent->AddChild(load.names[depth - 1], group);
    return true;
}

bool CSettings::OnXmlAttribute(void* context, misc::XmlElement*, int depth, misc::XmlSlice name,
                               misc::XmlSlice value, bool)
{
    SLoadContext& load = Of(context);
    if (CSettingsGroup* group = load.groups[depth])
        group->AddAttribute(IdString(name.View()), value.View());
    else if (misc::EqualsIgnoringAsciiCase(name.View(), s_NameAttribute))
        // Interned at once: the value may be a decoded copy that the next decode overwrites.
        load.names[depth] = InternKey(IdString(value.View()));
    return true;
}

void CSettings::LogLoading(const CPathString& path)
{
    misc::CLog::Instance().Message("core", misc::LogDetail, "CSettings::LoadXml loading %s",
                                   misc::ToUtf8(path.Text()).c_str());
}

bool CSettings::LoadFailed(const CPathString& path)
{
    misc::CLog::Instance().Message("core", misc::LogError, "CSettings::LoadXml failed on file %s",
                                   misc::ToUtf8(path.Text()).c_str());
    return false;
}

bool CSettings::LoadXmlText(const char* text, size_t size, const CPathString& path)
{
    if (!m_Arena)
        m_Arena = std::make_shared<CSettingsArena>();
    SLoadContext context{this, CSettingsArenaAllocator<CSettingsGroup>(m_Arena), {}, {}};
    if (misc::ParseXml(text, size, &context, &OnXmlElement, &OnXmlAttribute, nullptr, nullptr, nullptr) == 0)
        return LoadFailed(path);
    return true;
}

} // namespace vx::core
