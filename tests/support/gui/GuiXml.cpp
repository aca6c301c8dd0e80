/*
 * Parses inline XML into two settings trees, one for the element and one for its templates, and
 * loads widgets from their first children. The trees belong to the CGuiXml object, so references
 * to them end with it.
 */
#include "support/gui/GuiXml.h"

#include "vx/gui/EngineWidgets.h"

#include <gtest/gtest.h>

namespace vx::test
{
namespace
{

void Parse(core::CSettings& settings, const std::string& element, const char16_t* name)
{
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>)" + element;
    EXPECT_TRUE(settings.LoadXmlText(text.data(), text.size(), CPathString(name))) << element;
    // A fatal assertion leaves only this function; the constructor carries on.
    ASSERT_NE(settings.FirstChild(), nullptr) << element;
}

} // namespace

CGuiXml::CGuiXml(const std::string& element, const std::string& templates)
{
    gui::RegisterEngineWidgets();
    Parse(m_Element, element, u"gui.xml");
    Parse(m_Templates, templates, u"templates.xml");
}

misc::CPtr<gui::CWidget> CGuiXml::Load() const
{
    misc::CPtr<gui::CWidget> widget = new gui::CWidget();
    widget->LoadFromXml(Element(), Templates());
    return widget;
}

misc::CPtr<gui::CWidget> LoadWidget(const std::string& element)
{
    return CGuiXml(element).Load();
}

} // namespace vx::test
