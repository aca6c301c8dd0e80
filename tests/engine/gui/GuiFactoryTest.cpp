/*
 * Tests the factory that stores GUI assets and builds widgets from them. An asset is offered as
 * two XML blocks, GUI elements and templates; the factory checks them, indexes the elements by id,
 * and later answers lookups or loads widgets and windows from that index. The fixture publishes
 * its own factory through the global pointer, which widget code uses to find elements by id. The
 * last two tests need no factory and exercise the template and named-group searches directly on
 * parsed XML.
 */
#include "vx/gui/GuiFactory.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/EngineWidgets.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::test
{
namespace
{

using gui::CGuiFactory;

// The default second block. Its template id "t" is also used to show that template ids cannot be
// loaded as elements.
const std::string s_Templates = R"(<GUITemplates><window_template id="t"/></GUITemplates>)";

class guiGuiFactory : public testing::Test
{
protected:
    // LoadFromTemplate is given no factory, so the global must point at this one before a test
    // loads a widget.
    guiGuiFactory() { g_GuiFactory = &m_Factory; }
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the factory still exists.
    ~guiGuiFactory() override { g_GuiFactory = nullptr; }

    // Returns the factory's verdict instead of checking it, so each test can assert the result it
    // needs before going on.
    res::Result Offer(const char* id, const std::string& gui, const std::string& templates = s_Templates)
    {
        return OfferGuiAsset(m_Factory, id, gui, templates);
    }

    // The "note" attribute of an indexed element, or "none".
    std::string Indexed(const char* elementId) const
    {
        const CGuiFactory::SAsset* asset = m_Factory.FindAssetWithElement(IdString(elementId));
        if (!asset)
            return "none";
        // at() throws if the asset that was found has no entry for the id, so a lookup that
        // disagrees with the index fails the test loudly.
        return asset->m_Elements.at(IdString(elementId))->GetAttribute(IdString("note"));
    }

    CResourceManagerScope m_Manager;
    CGuiFactory m_Factory;
};

TEST_F(guiGuiFactory, GroupsAreIndexedThroughAndElementsInsideElementsAreNot)
{
    // The ids cover four places: directly under the root, inside a window, two groups deep, and
    // used twice.
    ASSERT_EQ(Offer("gui", R"(<GUI>
        <window id="top" note="top"><label_widget id="inner" note="inner"/></window>
        <gui_group id="g"><gui_group><window id="deep" note="deep"/></gui_group></gui_group>
        <window id="twice" note="first"/>
        <widget id="twice" note="second"/>
    </GUI>)"),
              res::ResOk);
    EXPECT_EQ(Indexed("top"), "top");
    EXPECT_EQ(Indexed("deep"), "deep");
    EXPECT_EQ(Indexed("inner"), "none");
    // A group is only passed through: its contents are indexed, its own id is not.
    EXPECT_EQ(Indexed("g"), "none");
    EXPECT_EQ(Indexed("twice"), "second"); // the later one

    // Unlike the index, this search reaches elements nested in other elements, and it matches on
    // element name as well as id.
    const core::CSettingsGroup* inner = m_Factory.FindGuiGroup(IdString("gui"), IdString("label_widget"), "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetAttribute(IdString("note")), "inner");
    // Asking for a window skips the later widget with the same id, so the first note comes back
    // here although the index holds the second.
    EXPECT_EQ(m_Factory.FindGuiGroup(IdString("gui"), IdString("window"), "twice")->GetAttribute(IdString("note")),
              "first");
    // Two kinds of failure are told apart: a known asset without a match gives the shared empty
    // group, an unknown asset gives null.
    EXPECT_EQ(m_Factory.FindGuiGroup(IdString("gui"), IdString("window"), "inner"), &core::g_EmptySettingsGroup);
    EXPECT_EQ(m_Factory.FindGuiGroup(IdString("other"), IdString("window"), "top"), nullptr);
}

struct SNewResourceCase
{
    const char* name;
    std::string gui;
    std::string templates;
    IdString type;
    res::Result result;
    const char* logged; // a line expected in the log, or empty
};

TEST_F(guiGuiFactory, NewAssetsAreCheckedBeforeTheyAreStored)
{
    // Templates may sit in either block and a GUI element is optional, but an asset with no
    // templates at all is not accepted. A parse error in either block refuses the whole asset.
    const SNewResourceCase cases[] = {
        {"templates in block 0", R"(<GUITemplates><label_template id="first"/></GUITemplates>)",
         R"(<GUITemplates><label_template id="second"/></GUITemplates>)", res::AssetTypeGui, res::ResOk, ""},
        {"templates in block 1", "<GUI/>", s_Templates, res::AssetTypeGui, res::ResOk, ""},
        {"no templates", "<GUI/>", "<Other/>", res::AssetTypeGui, res::ResNotFound, ""},
        {"XML error in block 1", "<GUI/>", "<GUITemplates><oops</GUITemplates>", res::AssetTypeGui, res::ResRefused, ""},
        {"XML error in block 0", "<GUI><oops</GUI>", s_Templates, res::AssetTypeGui, res::ResRefused, ""},
        {"wrong type", "<GUI/>", s_Templates, res::AssetTypeImage, res::ResNotFound,
         "CCGuiFactory::OnNewResource called with invalid asset: asset"},
        {"no GUI element", s_Templates, "", res::AssetTypeGui, res::ResOk, ""},
    };
    for (const SNewResourceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps messages of earlier cases out of the count.
        CLogCapture log;
        EXPECT_EQ(OfferGuiAsset(m_Factory, "asset", c.gui, c.templates, c.type), c.result);
        // The asset must be present exactly when the result was ResOk, so a rejected one leaves
        // nothing behind.
        EXPECT_EQ(m_Factory.HasResource(IdString("asset")), c.result == res::ResOk);
        if (*c.logged)
        {
            EXPECT_EQ(log.CountContaining(c.logged), 1u);
        }
        // Every case reuses the id "asset". Without the release, the one after a success would be
        // turned away as a duplicate.
        m_Factory.ReleaseAll();
    }

    ASSERT_EQ(Offer("asset", R"(<GUITemplates><label_template id="first"/></GUITemplates>)",
                    R"(<GUITemplates><label_template id="second"/></GUITemplates>)"),
              res::ResOk);
    const core::CSettingsGroup* templates = m_Factory.GetTemplates(IdString("asset"));
    ASSERT_NE(templates, nullptr);
    // Both blocks carry templates here, and the ones in block 0 are used.
    EXPECT_NE(templates->FindChildByAttribute(IdString("label_template"), IdString("id"), "first", false), nullptr);
}

TEST_F(guiGuiFactory, ADuplicateIsRefusedBeforeItsTypeIsLookedAt)
{
    ASSERT_EQ(Offer("gui", R"(<GUI><window id="a" note="kept"/></GUI>)"), res::ResOk);
    CLogCapture log;
    // The offer is wrong in two ways, a taken id and a wrong type. Getting ResAlreadyPresent with
    // no type message shows that the id is checked first.
    EXPECT_EQ(OfferGuiAsset(m_Factory, "gui", "<GUI/>", s_Templates, res::AssetTypeImage), res::ResAlreadyPresent);
    EXPECT_EQ(log.CountContaining("invalid asset"), 0u);
    EXPECT_EQ(Indexed("a"), "kept");

    EXPECT_EQ(m_Factory.ReleaseResource(IdString("gui")), res::ResOk);
    // Releasing is not repeatable: the second call finds nothing and says so.
    EXPECT_EQ(m_Factory.ReleaseResource(IdString("gui")), res::ResNotFound);
    EXPECT_EQ(m_Factory.GetRoot(IdString("gui")), nullptr);
}

TEST_F(guiGuiFactory, AnIdTooLongForAnIdentifierIsLoggedAndNotIndexed)
{
    // The two lengths sit on either side of the limit: 87 characters are still indexed, 88 are
    // not. The overlong id costs only its own entry, as the asset is stored and the window after
    // it stays reachable.
    const std::string longId(88, 'w');
    const std::string cut(87, 'w');
    CLogCapture log;
    ASSERT_EQ(Offer("gui", "<GUI><window id=\"" + longId + "\"/><window id=\"" + cut + "\" note=\"short\"/></GUI>"),
              res::ResOk);
    EXPECT_EQ(log.CountContaining("is too long"), 1u);
    EXPECT_EQ(Indexed(cut.c_str()), "short");
}

TEST_F(guiGuiFactory, ElementsAreLoadedFromTheFirstAssetThatHasThem)
{
    gui::RegisterEngineWidgets();
    // Offered first on purpose. The widget ends up with x = 1 from a_gui, so the asset that counts
    // as first is not simply the one offered first.
    ASSERT_EQ(Offer("b_gui", R"(<GUI><box_widget id="panel" x="2"/></GUI>)"), res::ResOk);
    ASSERT_EQ(Offer("a_gui", R"(<GUI><box_widget id="panel" x="1"/></GUI>)"), res::ResOk);
    gui::CWidget widget;
    EXPECT_TRUE(widget.LoadFromTemplate(IdString("panel")));
    EXPECT_EQ(widget.GetPosition().X, 1.0f);
    EXPECT_FALSE(widget.LoadFromTemplate(IdString("missing")));
    // Templates are not elements.
    EXPECT_FALSE(widget.LoadFromTemplate(IdString("t")));
}

TEST_F(guiGuiFactory, LoadWindowBuildsTheWindowFromItsElement)
{
    ASSERT_EQ(Offer("gui", R"(<GUI><gui_group id="dialogs">
        <window id="dialog" window_template="t" x="12"><label_widget id="title" text="Hello"/></window>
    </gui_group></GUI>)"),
              res::ResOk);
    // Must precede LoadWindow, which has to turn the label_widget element into a CLabelWidget.
    gui::RegisterEngineWidgets();
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    EXPECT_TRUE(m_Factory.LoadWindow(IdString("dialog"), window.Get()));
    EXPECT_EQ(window->GetPosition().X, 12.0f);
    const misc::CPtr<gui::CWidget> title = window->FindChild(IdString("title"), true);
    ASSERT_TRUE(title);
    EXPECT_EQ(dynamic_cast<gui::CLabelWidget&>(*title).GetText(), u"Hello");
    // The window has a background although template "t" carries nothing but its id.
    EXPECT_TRUE(window->GetBackground());
    // The title lies inside the window element, so it is not indexed and cannot be loaded by
    // itself. A null window is likewise answered with false.
    EXPECT_FALSE(m_Factory.LoadWindow(IdString("title"), window.Get()));
    EXPECT_FALSE(m_Factory.LoadWindow(IdString("dialog"), nullptr));

    std::vector<IdString> dependencies;
    EXPECT_EQ(m_Factory.CollectDependencies(dependencies, IdString("gui")), res::ResOk);
    // An empty id and an unknown id give different errors, ResNotLoaded and ResFailed.
    EXPECT_EQ(m_Factory.CollectDependencies(dependencies, IdString()), res::ResNotLoaded);
    EXPECT_EQ(m_Factory.CollectDependencies(dependencies, IdString("absent")), res::ResFailed);
}

TEST(guiTemplates, OnlyADirectChildOfTheNameAndIdMatches)
{
    const CGuiXml xml("<label_widget/>", R"(<GUITemplates>
        <button_template id="b" note="button"/>
        <label_template id="l" note="label"/>
        <label_template note="no id"/>
        <label_template id="" note="empty id"/>
        <window_template id="w"><label_template id="nested" note="nested"/></window_template>
    </GUITemplates>)");
    struct SCase
    {
        const char* element;
        const char* note; // of the template found; empty: the shared empty group
    };
    // "b" exists under another element name and "nested" lies one level too deep, so neither
    // matches. An element without the attribute gets the template noted "empty id", not the
    // earlier one noted "no id".
    const SCase cases[] = {
        {R"(<label_widget label_template="l"/>)", "label"},
        {R"(<label_widget label_template="b"/>)", ""},
        {R"(<label_widget label_template="nested"/>)", ""},
        {R"(<label_widget label_template="missing"/>)", ""},
        {R"(<label_widget/>)", "empty id"},
    };
    for (const SCase& c : cases)
    {
        const CGuiXml element(c.element);
        const core::CSettingsGroup& found = gui::FindTemplate(xml.Templates(), IdString("label_template"), element.Element());
        if (*c.note)
            EXPECT_EQ(found.GetAttribute(IdString("note")), c.note) << c.element;
        else
            EXPECT_EQ(&found, &core::g_EmptySettingsGroup) << c.element;
    }
}

TEST(guiTemplates, NamedChildrenAreFoundByTheirRecordedName)
{
    // Two insets groups compete: the one wrapped in the named_object has left 3, the bare sibling
    // has 9. The result 3 shows that the wrapper's name decides, not the element's own name.
    const CGuiXml xml(R"(<window_template><named_object name="insets"><insets left="3"/></named_object><insets left="9"/></window_template>)");
    EXPECT_EQ(gui::FindNamedGroup(xml.Element(), IdString("insets")).GetAttribute(IdString("left")), "3");
    EXPECT_EQ(&gui::FindNamedGroup(xml.Element(), IdString("other")), &core::g_EmptySettingsGroup);
}

} // namespace
} // namespace vx::test
