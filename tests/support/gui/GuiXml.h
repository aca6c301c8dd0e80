#pragma once

#include "vx/core/Settings.h"
#include "vx/gui/Widget.h"
#include "vx/misc/Ptr.h"

#include <string>

namespace vx::test
{

// GUI elements written inline in a test, read into a settings tree as GUI assets are (the XML declaration
// is added). The engine's widget kinds are registered, so that child elements become widgets.
class CGuiXml
{
public:
    // One element with its children, and the templates document.
    explicit CGuiXml(const std::string& element, const std::string& templates = "<GUITemplates/>");

    const core::CSettingsGroup& Element() const { return *m_Element.FirstChild(); }
    const core::CSettingsGroup& Templates() const { return *m_Templates.FirstChild(); }

    // A plain widget loaded from the element.
    misc::CPtr<gui::CWidget> Load() const;

private:
    core::CSettings m_Element;
    core::CSettings m_Templates;
};

// A plain widget loaded from an inline element.
misc::CPtr<gui::CWidget> LoadWidget(const std::string& element);

} // namespace vx::test
