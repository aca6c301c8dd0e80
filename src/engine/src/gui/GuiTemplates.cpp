/*
 * Looks up the shared settings that widgets read their appearance from. An element names its
 * template through an attribute, and the template with that id is searched for in the templates
 * group. A failed lookup gives the shared empty group instead of null, so calls can be chained
 * without checks.
 */
#include "vx/gui/GuiTemplates.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/factories/FontsFactory.h"

namespace vx::gui
{
namespace
{

const IdString s_IdKey("id");
const IdString s_FontKey("font");
const IdString s_LeftKey("left");
const IdString s_RightKey("right");
const IdString s_TopKey("top");
const IdString s_BottomKey("bottom");

} // namespace

// The template's name doubles as the attribute name: an element with label_template="big" gets the
// label_template whose id is "big".
const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& templates, const IdString& templateName,
                                         const core::CSettingsGroup& element)
{
    return FindTemplate(templates, templateName, templateName, element);
}

const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& templates, const IdString& templateName,
                                         const IdString& attribute, const core::CSettingsGroup& element)
{
    const core::CSettingsGroup* found =
        templates.FindChildByAttribute(templateName, s_IdKey, element.GetAttribute(attribute), false);
    return found ? *found : core::g_EmptySettingsGroup;
}

const core::CSettingsGroup& FindNamedGroup(const core::CSettingsGroup& group, const IdString& name)
{
    const core::CSettingsGroup* found = group.FindNamedChild(name, false);
    return found ? *found : core::g_EmptySettingsGroup;
}

CInsets ReadInsets(const core::CSettingsGroup& insets)
{
    // The order follows CInsets: left, right, top, bottom.
    return {insets.GetFloat(s_LeftKey), insets.GetFloat(s_RightKey), insets.GetFloat(s_TopKey),
            insets.GetFloat(s_BottomKey)};
}

// Null if the look names no font or no fonts factory exists, so callers must check.
graphics::CFont* ReadFont(const core::CSettingsGroup& look)
{
    const IdString font = look.GetAttributeId(s_FontKey);
    return font.IsEmpty() || !g_FontsFactory ? nullptr : g_FontsFactory->GetFont(font);
}

} // namespace vx::gui
