#pragma once

#include "vx/gui/Insets.h"
#include "vx/misc/String.h"

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::graphics
{
class CFont;
}

namespace vx::gui
{

// The template an element names: the first direct child of `templates` with the element name
// `templateName` whose "id" equals the element's attribute of that same name (an absent attribute reads
// as the empty text). The shared empty group when none matches, so every key then takes its default.
const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& templates, const IdString& templateName,
                                         const core::CSettingsGroup& element);
// The same with the id in the element's attribute `attribute`, for kinds that name their template otherwise.
const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& templates, const IdString& templateName,
                                         const IdString& attribute, const core::CSettingsGroup& element);

// The child recorded under the name by a "named_object" element; the shared empty group without one.
const core::CSettingsGroup& FindNamedGroup(const core::CSettingsGroup& group, const IdString& name);

// The "left", "right", "top" and "bottom" of an insets element; each 0 when absent, empty or not a number.
CInsets ReadInsets(const core::CSettingsGroup& insets);
// The font a look names in its "font"; null for none or without a fonts factory.
graphics::CFont* ReadFont(const core::CSettingsGroup& look);

} // namespace vx::gui
